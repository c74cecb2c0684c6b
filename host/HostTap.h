#pragma once
// The host's tap mode (--tap LIST): once the home city has drawn its building list, taps the listed
// sites one every 3 s, each scrolled into view and tapped inside its outline where no lower site
// takes the tap, or collects a house's income coin ("coin" + the house's build id). A panel a tap
// opens is closed again 2 s later. "ui:SELECTOR" presses the home HUD's or its menu bar's button of
// that selector. Logs each tap, the panels added (class, tag) and the floating
// tips shown; requests, replies and scene changes are logged by the road's tracing.
#include <string>
#include <vector>

struct S_HostTap {
    int siteTag = 0;      // 101 to 124, or 0 for a coin
    int coinBuildId = 0;  // 2 to 11 for a coin
    std::string call;      // "call:NAME": a screen operation (HostCallTap.h)
    std::string selector;  // "ui:NAME": a HUD or menu-bar button, e.g. "onSpeedUp"
    bool operator==(const S_HostTap&) const = default;
};

// "118,112,coin2,104,ui:onSpeedUp,call:onWorldMap" into its taps; false (nothing stored) when an
// item is neither a site tag, "coin" with a house's build id, "ui:" with a selector name, nor
// "call:" with a known call.
bool parseTapList(const std::string& text, std::vector<S_HostTap>& out);
void startTaps(const std::vector<S_HostTap>& taps);
// Called once per frame.
void traceTaps();
