#pragma once
// The host's tap mode (--tap LIST): once the home city has drawn its building list, the host touches
// the screen for each listed item through the engine's touch dispatcher as a finger would, at least
// 0.2 s after the one before and once no request's loading indicator is shown, no panel the road
// opened still moves and the button it presses (or the coin it touches) is shown, standing still,
// taking touches and past its cool-down (each wait bounded; the last item is given at least 1 s to
// settle), and the run ends when the list is done:
//   101 to 124     the site, scrolled into view and touched inside its outline where no lower site
//                  takes the touch;
//   coinN          the income coin of the house with build id N;
//   press:SELECTOR the shown button bound to SELECTOR on the topmost panel or dialog, at its centre
//                  (one that a list clips away is first dragged into the list's view by a finger
//                  that holds still before it lifts, "press: SELECTOR scrolled away, drag: ...");
//   drag:X1,Y1,X2,Y2  a finger drawn from one design point to the other;
//   call:NAME      a screen operation no button carries (HostCallTap.h).
// Nothing else is done for the game: no touch is switched on and no panel is removed; a panel is
// closed by pressing its close button. A touch that reaches no handler is logged as "tap: nothing at
// (x, y)", a button that is not shown as "press: SELECTOR not shown", and the run goes on. The panels
// that come and go on the home layer and the floating tips are logged, and as a panel closes, what it
// showed at the last step ("panel: CityLayer: opened, showed "TITLE" and FIGURE, closed"; what the
// road leaves open is said so when it is done); requests,
// replies and scene changes are logged by the road's tracing.
#include <string>
#include <vector>

namespace engine {
class Control;
}

struct S_HostTap {
    int siteTag = 0;       // 101 to 124
    int coinBuildId = 0;   // 2 to 11 for a coin
    std::string call;      // "call:NAME"
    std::string selector;  // "press:NAME", e.g. "onSpeedUp"
    bool drag = false;     // "drag:X1,Y1,X2,Y2"
    float from[2] = {0, 0};
    float to[2] = {0, 0};
    bool operator==(const S_HostTap&) const = default;
};

// "118,press:onAvoid,press:onClose,coin2,drag:480,100,480,400,call:onWorldMap" into its items;
// false (nothing stored) when an item is none of the above.
bool parseTapList(const std::string& text, std::vector<S_HostTap>& out);
void startTaps(const std::vector<S_HostTap>& taps);
// Called once per frame.
void traceTaps();
// The button is shown, its touches are on and it is past the cool-down of its last press; one that a
// list clips away is first dragged into view, as press: does (logged under `what`).
bool readyForTap(engine::Control* button, const std::string& what);
// A finger's tap at the button's on-screen centre, as press: makes it.
void tapButton(engine::Control* button);
// True once every item has run and the last one has settled ("tap: the road is done").
bool tapRoadDone();
