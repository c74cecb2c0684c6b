#include "HostTap.h"

#include "HostCallTap.h"
#include "HostPanels.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "Platform/ButtonTouchRule.h"
#include "Platform/FloatingTip.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/NodeHelpers.h"
#include "Platform/ShownNodes.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"

namespace {

// The least time between two items: a few frames for what the item started (a request on its way,
// a panel added). Beyond it the next item waits on events: no loading indicator, no panel of the
// road still moving, the button to press shown and past its cool-down.
constexpr double kTapInterval = 0.2;
// An item waits while a request's loading indicator is shown, at most this long (the indicator's own
// time-out is shorter).
constexpr double kLongestWait = 15.0;
// A button to press may take this long to be shown before it is logged as not shown.
constexpr double kLongestButtonWait = 5.0;
// After the last item the road gives what it brings (a scene change, a reply's panel) at least this
// long, then waits as between items.
constexpr double kLastItemSettles = 1.0;
constexpr int kTouchId = 7;
constexpr int kDragMoves = 10;
// A button a scroll view clips away gets at most this many drags to come into view.
constexpr int kMostDragsIntoView = 8;

struct S_TapState {
    std::vector<S_HostTap> taps;
    size_t next = 0;
    double nextAt = -1;  // monotonic seconds of the next item; -1 until the list is drawn
    double waitedFrom = -1;  // when the next item began to wait for a loading indicator
    bool done = false;
    engine::Ref<engine::Node> home;                 // the home layer whose children are watched
    std::vector<engine::Ref<engine::Node>> panels;  // its children seen on the previous frame
    engine::Ref<engine::Node> screen;               // the screen shown in place of the home city
    std::set<engine::Node*> tips;                   // the tips seen on the previous frame
    std::map<engine::Node*, S_PanelReading> readings;  // what each open panel showed at the last step
    std::set<engine::Node*> opened;                     // the panels that came while the road ran
    engine::Node* button = nullptr;  // the next item's button on the previous frame, and where it was
    engine::Point buttonAt;
};

S_TapState& state() {
    static S_TapState s;
    return s;
}

double now() { return engine::Clock::monotonic(); }

HometownScene* homeLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<HometownScene*>(scene->getChildren().front());
}

HometownLayer* cityMap(HometownScene* home) {
    return home ? dynamic_cast<HometownLayer*>(NodeHelpers::getChildByTag(home, HometownLayer::kTag, true)) : nullptr;
}

// Scrolls so that the world point lies in the middle of the window; answers the point's new place.
engine::Point scrollToMiddle(HometownScene* home, engine::Node* node, const engine::Point& local) {
    const engine::Point world = node->convertToWorldSpace(local);
    if (home->svHometown) {
        const engine::Point offset = home->svHometown->getContentOffset();
        const float width = engine::Director::getInstance()->getWinSize().width;
        home->moveSvPos(engine::Point(offset.x - (world.x - width * 0.5f), offset.y));
    }
    return node->convertToWorldSpace(local);
}

engine::Point raw(const engine::Point& design) {
    return engine::Director::getInstance()->getView()->designToRaw(design);
}

// A finger down at `from`, moved to `to` in steps (none for a tap), lifted there; one that holds
// still a moment before it lifts leaves a list standing where it was drawn to, with no glide. A
// touch no handler takes is logged as a miss.
void touch(const engine::Point& from, const engine::Point& to, int moves, bool hold = false) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(kTouchId, raw(from));
    if (touches->claimersOf(kTouchId).empty()) {
        touches->touchCancelled(kTouchId, raw(from));
        engine::log("tap: nothing at (%.0f, %.0f)", from.x, from.y);
        return;
    }
    for (int i = 1; i <= moves; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        touches->touchMoved(kTouchId, raw(from + (to - from) * f));
    }
    if (hold) touches->touchMoved(kTouchId, raw(to));
    touches->touchEnded(kTouchId, raw(to));
}

void tapAt(const engine::Point& at) { touch(at, at, 0); }

// The button's touches are on and it is past the cool-down of its last press.
bool takesTouch(engine::Control* button) {
    auto* rule = dynamic_cast<ButtonTouchRule*>(button);
    return button->isAcceptTouch() && !(rule && rule->isCoolingDown());
}

void tapSite(HometownScene* home, HometownLayer* map, int tag) {
    engine::Node* site = map ? map->getChildByTag(tag) : nullptr;
    engine::Node* sprite = site ? site->getChildByTag(tag) : nullptr;
    if (!sprite) {
        engine::log("tap: site %d is not on the map", tag);
        return;
    }
    scrollToMiddle(home, sprite, engine::Point(sprite->getContentSize().width * 0.5f, 0));
    engine::Point at;
    if (!map->tapPointOf(tag, at)) {
        engine::log("tap: site %d takes no tap", tag);
        return;
    }
    engine::log("tap: site %d at (%.0f, %.0f)", tag, at.x, at.y);
    tapAt(at);
}

// The picture of the income coin over a house, when the coin is shown.
engine::Node* coinPicture(HometownLayer* map, int buildId) {
    engine::Node* site = map ? map->getChildByTag(HometownLayer::getBuildingTag(buildId)) : nullptr;
    engine::Node* coin = site ? site->childAt(4) : nullptr;
    engine::Node* picture = coin ? coin->childAt(0) : nullptr;
    return picture && coin->isVisible() ? picture : nullptr;
}

void tapCoin(HometownScene* home, HometownLayer* map, int buildId) {
    engine::Node* picture = coinPicture(map, buildId);
    if (!picture) {
        engine::log("tap: no coin on house %d", buildId);
        return;
    }
    const engine::Size& size = picture->getContentSize();
    const engine::Point at = scrollToMiddle(home, picture, engine::Point(size.width * 0.5f, size.height * 0.5f));
    engine::log("tap: coin of house %d at (%.0f, %.0f)", buildId, at.x, at.y);
    tapAt(at);
}

// A button that a scroll view clips away is drawn into view, as a finger drags the list; true once
// it is shown.
bool dragIntoView(engine::Control* away, const std::string& what) {
    engine::Point from, to;
    for (int drags = 0; away && drags < kMostDragsIntoView && ShownNodes::dragIntoView(away, from, to); ++drags) {
        engine::log("press: %s scrolled away, drag: (%.0f, %.0f) to (%.0f, %.0f)", what.c_str(), from.x, from.y, to.x,
                    to.y);
        touch(from, to, kDragMoves, true);
        if (ShownNodes::isShown(away)) return true;
    }
    return false;
}

void press(const std::string& selector) {
    engine::Control* button = ShownNodes::shownControl(selector);
    if (!button) {
        engine::Control* away = ShownNodes::scrolledAwayControl(selector);
        if (dragIntoView(away, selector)) button = away;
    }
    if (!button) {
        engine::log("press: %s not shown", selector.c_str());
        return;
    }
    const engine::Point at = ShownNodes::centreOf(button);
    engine::log("press: %s at (%.0f, %.0f)", selector.c_str(), at.x, at.y);
    tapAt(at);
}

}  // namespace

bool readyForTap(engine::Control* button, const std::string& what) {
    if (button && ShownNodes::isScrolledAway(button)) dragIntoView(button, what);
    return button && ShownNodes::isShown(button) && takesTouch(button);
}

void tapButton(engine::Control* button) { tapAt(ShownNodes::centreOf(button)); }

namespace {

void runItem(const S_HostTap& item) {
    HometownScene* home = homeLayer();
    if (!item.call.empty()) {
        runHostCall(item.call);
    } else if (!item.selector.empty()) {
        press(item.selector);
    } else if (item.drag) {
        const engine::Point from(item.from[0], item.from[1]), to(item.to[0], item.to[1]);
        engine::log("drag: (%.0f, %.0f) to (%.0f, %.0f)", from.x, from.y, to.x, to.y);
        touch(from, to, kDragMoves);
    } else if (!home) {
        engine::log("tap: the home city is not shown");
    } else if (item.siteTag) {
        tapSite(home, cityMap(home), item.siteTag);
    } else {
        tapCoin(home, cityMap(home), item.coinBuildId);
    }
}

// The closing line of a panel or screen: what it showed at the last step before it went (or, for one
// the road leaves open, at its end).
void logClosed(engine::Node* panel, const char* how = "closed") {
    S_TapState& s = state();
    const S_PanelReading& r = s.readings[panel];
    engine::log("panel: %s: opened, showed \"%s\" and %s, %s", engine::className(panel).c_str(), r.title.c_str(),
                r.figure.empty() ? "no figure" : r.figure.c_str(), how);
    s.readings.erase(panel);
}

// The panels that came onto the home layer since the last frame and those that went; a screen of its
// own (the campaign, the world map) counts as a panel from its first frame to the home city's return.
void logPanels(HometownScene* home) {
    S_TapState& s = state();
    std::vector<engine::Ref<engine::Node>> seen;
    // Panels join the home layer; a few dialogs join the HUD inside it.
    engine::Node* hud = home ? home->getChildByTag(kTagHomeUINewLayer) : nullptr;
    for (engine::Node* layer : {static_cast<engine::Node*>(home), hud})
        if (layer)
            for (engine::Node* child : layer->getChildren())
                if (child->getTag() != kTagLoadingSpinner && child->getTag() != kTagFlyTip) seen.emplace_back(child);
    const bool sameHome = s.home.get() == home;
    auto holds = [](const std::vector<engine::Ref<engine::Node>>& list, engine::Node* n) {
        return std::any_of(list.begin(), list.end(), [n](const engine::Ref<engine::Node>& r) { return r.get() == n; });
    };
    if (sameHome && home) {
        for (const auto& old : s.panels)
            if (!holds(seen, old.get())) {
                s.opened.erase(old.get());
                engine::log("panel: closed %d", old->getTag());
                logClosed(old.get());
            }
        for (const auto& now : seen)
            if (!holds(s.panels, now.get())) {
                engine::log("panel: %s %d", engine::className(now.get()).c_str(), now->getTag());
                s.opened.insert(now.get());
            }
    }
    if (!sameHome)
        for (const auto& old : s.panels) {
            s.readings.erase(old.get());
            s.opened.erase(old.get());
        }
    engine::Node* screen = nullptr;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene(); scene && !home)
        screen = scene->getChildren().empty() ? nullptr : scene->getChildren().front();
    if (s.nextAt >= 0 && screen != s.screen.get()) {
        if (s.screen) logClosed(s.screen.get());
        if (screen) engine::log("panel: %s %d", engine::className(screen).c_str(), screen->getTag());
    }
    s.screen = screen;
    s.home = home;
    s.panels = std::move(seen);
}

// What each open panel and screen shows now, kept for its closing line.
void readPanels() {
    S_TapState& s = state();
    for (const auto& panel : s.panels) s.readings[panel.get()] = readPanel(panel.get());
    if (s.screen) s.readings[s.screen.get()] = readPanel(s.screen.get());
}

// A request's loading indicator shown anywhere on the running screen.
bool loadingShown(engine::Node* root) {
    if (!root) return false;
    for (engine::Node* child : root->getChildren()) {
        if (child->getTag() == kTagLoadingSpinner && child->isVisible()) return true;
        if (loadingShown(child)) return true;
    }
    return false;
}

// The node or one of its children (a dialog a panel opens over itself) runs an action; a floating
// tip flying over it or a loading indicator turning does not count (the indicator is waited on by
// itself).
bool moving(engine::Node* node) {
    if (node->numberOfRunningActions() > 0) return true;
    for (engine::Node* child : node->getChildren())
        if (child->getTag() != kTagFlyTip && child->getTag() != kTagLoadingSpinner && child->numberOfRunningActions() > 0)
            return true;
    return false;
}

// A panel or screen the road opened is still sliding in or out, or a dialog over it.
bool panelMoving() {
    S_TapState& s = state();
    for (const auto& panel : s.panels)
        if (s.opened.count(panel.get()) && moving(panel.get())) return true;
    return s.screen && moving(s.screen.get());
}

// The home city is shown but not yet ready for a finger (its entry requests still on their way).
bool homeComing() {
    HometownScene* home = homeLayer();
    return home && !home->ready;
}

// The next item's button (or coin) is not there to take a touch yet: not shown, still moving (a panel or a
// list gliding in: it must stand where it was on the frame before), its touches still off (a panel
// switches them on when its reply is in) or cooling down from a press.
bool buttonComing(const S_HostTap& item) {
    S_TapState& s = state();
    // A house's coin comes with the reply about its income.
    if (item.coinBuildId) return !coinPicture(cityMap(homeLayer()), item.coinBuildId);
    if (item.selector.empty()) return false;
    engine::Control* button = ShownNodes::shownControl(item.selector);
    if (!button) return true;
    const engine::Point at = ShownNodes::centreOf(button);
    const bool still = button == s.button && at.x == s.buttonAt.x && at.y == s.buttonAt.y;
    s.button = button;
    s.buttonAt = at;
    return !still || !takesTouch(button);
}

void logNewTips(engine::Node* root) {
    S_TapState& s = state();
    std::set<engine::Node*> seen;
    std::vector<engine::Node*> stack{root};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        for (engine::Node* child : n->getChildren()) stack.push_back(child);
        if (n->getTag() != kTagFlyTip) continue;
        seen.insert(n);
        std::string text;
        if (!s.tips.count(n) && n->nodeText(text)) engine::log("tip: %s", text.c_str());
    }
    s.tips = std::move(seen);
}

bool isName(const std::string& name) {
    return !name.empty() && name.size() <= 40 &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos;
}

// A design coordinate of a drag: digits only, at most 4 of them.
bool coordinate(const std::string& digits, float& value) {
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    value = static_cast<float>(std::stoi(digits));
    return true;
}

}  // namespace

bool parseTapList(const std::string& text, std::vector<S_HostTap>& out) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) items.push_back(item);
    auto number = [](const std::string& digits, int& value) {
        if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        value = std::stoi(digits);
        return true;
    };
    std::vector<S_HostTap> taps;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& it = items[i];
        S_HostTap tap;
        int value = 0;
        if (it.rfind("call:", 0) == 0) {
            if (!isHostCall(it.substr(5))) return false;
            tap.call = it.substr(5);
        } else if (it.rfind("press:", 0) == 0) {
            if (!isName(it.substr(6))) return false;
            tap.selector = it.substr(6);
        } else if (it.rfind("drag:", 0) == 0) {
            // The drag's four coordinates are this item and the next three.
            if (i + 3 >= items.size()) return false;
            tap.drag = true;
            if (!coordinate(it.substr(5), tap.from[0]) || !coordinate(items[i + 1], tap.from[1]) ||
                !coordinate(items[i + 2], tap.to[0]) || !coordinate(items[i + 3], tap.to[1]))
                return false;
            i += 3;
        } else if (it.rfind("coin", 0) == 0) {
            if (!number(it.substr(4), value) || value < 2 || value > 11) return false;
            tap.coinBuildId = value;
        } else {
            if (!number(it, value) || value < 101 || value > 124) return false;
            tap.siteTag = value;
        }
        taps.push_back(tap);
    }
    if (taps.empty()) return false;
    out = std::move(taps);
    return true;
}

void startTaps(const std::vector<S_HostTap>& taps) {
    state() = S_TapState{};
    state().taps = taps;
}

void traceTaps() {
    S_TapState& s = state();
    if (s.taps.empty()) return;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) logNewTips(scene);
    HometownScene* home = homeLayer();
    logPanels(home);
    const double t = now();
    if (s.nextAt < 0) {
        // The first item waits for the home city's building list.
        if (!cityMap(home) || !BuildingListInfo::getInstance()->listShown) return;
        s.nextAt = t + kTapInterval;
    }
    if (s.done || t < s.nextAt) return;
    // The item before is still waiting for its reply or its panel still moves, or the button to press
    // is not shown yet (a panel still sliding in, a slow frame): the finger waits too (bounded).
    const bool coming = s.next < s.taps.size() && buttonComing(s.taps[s.next]);
    if (coming || homeComing() || panelMoving() || loadingShown(engine::Director::getInstance()->getRunningScene())) {
        if (s.waitedFrom < 0) s.waitedFrom = t;
        if (t - s.waitedFrom < (coming ? kLongestButtonWait : kLongestWait)) return;
    }
    s.waitedFrom = -1;
    readPanels();
    if (s.next >= s.taps.size()) {
        s.done = true;
        for (const auto& panel : s.panels)
            if (s.opened.count(panel.get())) logClosed(panel.get(), "open at the road's end");
        if (s.screen) logClosed(s.screen.get(), "open at the road's end");
        engine::log("tap: the road is done");
        return;
    }
    runItem(s.taps[s.next++]);
    s.nextAt = t + (s.next < s.taps.size() ? kTapInterval : kLastItemSettles);
}

bool tapRoadDone() { return state().done; }
