#include "HostTap.h"

#include "HostCallTap.h"

#include <set>
#include <sstream>

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Platform/FloatingTip.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "Common/MainUINewLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"

namespace {

constexpr double kTapInterval = 3.0;
constexpr double kPanelLife = 2.0;
constexpr int kTouchId = 7;

struct S_TapState {
    std::vector<S_HostTap> taps;
    size_t next = 0;
    double nextAt = -1;  // monotonic seconds of the next tap; -1 until the list is drawn
    std::set<engine::Node*> children;  // the home layer's children before the last tap
    engine::Ref<engine::Node> panel;
    double panelCloseAt = 0;
    std::set<engine::Node*> tips;  // the tips seen on the previous frame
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

void touchAt(const engine::Point& world) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Point raw = director->getView()->designToRaw(world);
    director->getTouchDispatcher()->touchBegan(kTouchId, raw);
    director->getTouchDispatcher()->touchEnded(kTouchId, raw);
}

// Presses the HUD's button of the selector, else the menu bar's.
void pressSelector(HometownScene* home, const std::string& selector) {
    auto* hud = dynamic_cast<HomeUINewLayer*>(home->getChildByTag(kTagHomeUINewLayer));
    engine::ControlHandler press = hud ? hud->resolveSelector(selector) : engine::ControlHandler();
    if (!press && hud) {
        if (auto* bar = dynamic_cast<MainUINewLayer*>(hud->getChildByTag(kTagMainUINewLayer)))
            press = bar->resolveSelector(selector);
    }
    if (!press) {
        engine::log("tap: no button %s", selector.c_str());
        return;
    }
    engine::log("tap: ui %s", selector.c_str());
    press(hud, 0);
}

void tapOnce(HometownScene* home, HometownLayer* map, const S_HostTap& tap) {
    S_TapState& s = state();
    s.children.clear();
    for (engine::Node* child : home->getChildren()) s.children.insert(child);
    if (!tap.call.empty()) {
        runHostCall(tap.call);
        return;
    }
    if (!tap.selector.empty()) {
        pressSelector(home, tap.selector);
        return;
    }
    if (tap.siteTag) {
        engine::Node* site = map->getChildByTag(tap.siteTag);
        engine::Node* sprite = site ? site->getChildByTag(tap.siteTag) : nullptr;
        if (!sprite) {
            engine::log("tap: site %d is not on the map", tap.siteTag);
            return;
        }
        scrollToMiddle(home, sprite, engine::Point(sprite->getContentSize().width * 0.5f, 0));
        engine::Point at;
        if (!map->tapPointOf(tap.siteTag, at)) {
            engine::log("tap: site %d takes no tap", tap.siteTag);
            return;
        }
        engine::log("tap: site %d at (%.0f, %.0f)", tap.siteTag, at.x, at.y);
        touchAt(at);
        return;
    }
    engine::Node* site = map->getChildByTag(HometownLayer::getBuildingTag(tap.coinBuildId));
    engine::Node* coin = site ? site->childAt(4) : nullptr;
    engine::Node* picture = coin ? coin->childAt(0) : nullptr;
    if (!picture || !coin->isVisible()) {
        engine::log("tap: no coin on house %d", tap.coinBuildId);
        return;
    }
    const engine::Size& size = picture->getContentSize();
    const engine::Point at = scrollToMiddle(home, picture, engine::Point(size.width * 0.5f, size.height * 0.5f));
    engine::log("tap: coin of house %d at (%.0f, %.0f)", tap.coinBuildId, at.x, at.y);
    touchAt(at);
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

}  // namespace

bool parseTapList(const std::string& text, std::vector<S_HostTap>& out) {
    std::vector<S_HostTap> taps;
    std::stringstream items(text);
    std::string item;
    auto number = [](const std::string& digits, int& value) {
        if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        value = std::stoi(digits);
        return true;
    };
    while (std::getline(items, item, ',')) {
        S_HostTap tap;
        int value = 0;
        if (item.rfind("call:", 0) == 0) {
            if (!isHostCall(item.substr(5))) return false;
            tap.call = item.substr(5);
        } else if (item.rfind("ui:", 0) == 0) {
            const std::string name = item.substr(3);
            if (name.empty() || name.size() > 40 ||
                name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos)
                return false;
            tap.selector = name;
        } else if (item.rfind("coin", 0) == 0) {
            if (!number(item.substr(4), value) || value < 2 || value > 11) return false;
            tap.coinBuildId = value;
        } else {
            if (!number(item, value) || value < 101 || value > 124) return false;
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
    HometownScene* home = homeLayer();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) logNewTips(scene);
    if (!home) return;
    auto* map = dynamic_cast<HometownLayer*>(NodeHelpers::getChildByTag(home, HometownLayer::kTag, true));
    if (!map) return;
    const double t = now();
    if (s.nextAt < 0) {
        if (!BuildingListInfo::getInstance()->listShown) return;
        s.nextAt = t + kTapInterval;
    }
    // A panel the last tap opened: log it once, close it 2 s later.
    if (!s.panel) {
        for (engine::Node* child : home->getChildren()) {
            if (s.next == 0) break;  // nothing tapped yet
            if (s.children.count(child) || child->getTag() == kTagLoadingSpinner || child->getTag() == kTagFlyTip) continue;
            s.panel = child;
            s.panelCloseAt = t + kPanelLife;
            engine::log("panel: %s %d", engine::className(child).c_str(), child->getTag());
            break;
        }
    } else if (t >= s.panelCloseAt) {
        engine::log("panel: closed %d", s.panel->getTag());
        s.panel->removeFromParent();
        s.panel = nullptr;
        home->awaitingReply = false;
        home->hideLoading(0);
        TouchSwitch::setAcceptTouch(home, true, true);
    }
    if (s.next >= s.taps.size() || t < s.nextAt) return;
    if (s.panel) return;  // the next tap waits for the panel to close
    // Touches back for the next tap, as the closed panel or an answered request leave them.
    home->awaitingReply = false;
    home->hideLoading(0);
    TouchSwitch::setAcceptTouch(home, true, true);
    tapOnce(home, map, s.taps[s.next++]);
    s.nextAt = t + kTapInterval;
}
