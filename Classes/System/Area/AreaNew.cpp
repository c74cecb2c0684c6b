/*
 * Holds the state of the area and mine screens and decides when each is shown. Mine notices wait
 * in m_tips and appear one at a time: tipShown blocks a second dialog until delMapMineTip or
 * clearMineTips resets it. A notice that cannot be shown at once stays stored, and a later add or
 * delete tries again with the first entry. The two view methods refresh their scene if it is
 * already running and otherwise switch to a new one.
 */
#include "System/Area/AreaNew.h"

#include "Common/CommonDefine.h"
#include "Common/MainUINewLayer.h"
#include "Common/TipsSmall.h"
#include "Network/AppConnect.h"
#include "Network/ResponseHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaNewScene.h"
#include "System/Area/MineScene.h"
#include "System/Area/MineUILayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

namespace {

constexpr int kZNotice = 11;

// The index is a position among the children, not a tag. A position out of range or a child that
// is no label is ignored.
void setChildText(engine::Node* node, size_t index, const std::string& text) {
    if (!node || index >= node->getChildren().size()) return;
    if (auto* label = dynamic_cast<engine::TextLabel*>(node->childAt(index))) label->setString(text);
}

// Replaces only the first placeholder, by plain text search, so a percent sign inside a player's
// name is harmless. A translation without the placeholder is returned whole and the value dropped.
std::string printed(const char* format, const std::string& value) {
    const std::string f = PlatformServices::localizedString(format);
    const size_t at = f.find("%s");
    return at == std::string::npos ? f : f.substr(0, at) + value + f.substr(at + 2);
}

std::string printed(const char* format, int value) {
    const std::string f = PlatformServices::localizedString(format);
    const size_t at = f.find("%d");
    return at == std::string::npos ? f : f.substr(0, at) + std::to_string(value) + f.substr(at + 2);
}

// The screen a notice may go on: the top layer, or the running layer under one of the menu bars.
engine::Node* noticeHost() {
    engine::Node* top = response::topLayer(true);
    // A null top layer fails all three casts and is returned as null, so the caller has to check
    // the host.
    if (dynamic_cast<MineUILayer*>(top) || dynamic_cast<HomeUINewLayer*>(top) || dynamic_cast<MainUINewLayer*>(top))
        top = response::runningLayer();
    return top;
}

// Stop and resume must stay paired around the change of scene; the resume stands outside the
// condition so that it also runs when build returns null.
void switchTo(engine::Scene* (*build)()) {
    engine::Director::getInstance()->getTouchDispatcher()->removeAllHandlers();
    AppConnect::stopProcess();
    if (engine::Scene* scene = build()) engine::Director::getInstance()->replaceScene(scene);
    AppConnect::resumeProcess();
}

}  // namespace

bool AreaNew::init() {
    refreshCost = rivalId = mineId = kind = page = area = pageCount = slotCount = 0;
    tipShown = false;
    m_rivals.clear();
    m_places.clear();
    m_tips.clear();
    return true;
}

// Returns a copy, or a default record for an id that is not positive or not stored. Only a hit
// moves mineId, so a failed lookup keeps the previous selection.
S_MineInfoItem AreaNew::getCurrMineInfo(int32_t placeId) {
    if (placeId <= 0) return {};
    const auto it = m_places.find(placeId);
    if (it == m_places.end()) return {};
    mineId = placeId;
    return it->second;
}

const S_MineTip* AreaNew::getCurrMineTip() const { return m_tips.empty() ? nullptr : &m_tips.begin()->second; }

void AreaNew::addMapMineTip(const S_MineTip& tip) {
    // A second notice with the same key overwrites the first instead of queueing behind it.
    m_tips[tip.key] = tip;
    if (!tipShown) showFirstTip();
}

void AreaNew::delMapMineTip(int32_t key) {
    m_tips.erase(key);
    // Cleared even if the key was not stored, so the next waiting notice can open.
    tipShown = false;
    showFirstTip();
}

void AreaNew::clearMineTips() {
    m_tips.clear();
    tipShown = false;
}

void AreaNew::showFirstTip() {
    // Passes a copy, which stays valid even if m_tips changes while the dialog is being built.
    if (const S_MineTip* first = getCurrMineTip()) displayMineTip(S_MineTip(*first));
}

void AreaNew::displayMineTip(const S_MineTip& tip) {
    const int state = Player::getInstance()->gameState;
    if (state == kGameStateBattleLoading || state == kGameStateBattle) return;
    engine::Node* host = noticeHost();
    if (!response::admitsPopup(host)) return;
    const bool taken = !tip.takerName.empty();
    // The lambda captures locals by reference, so it may run only during this call and must not be
    // kept.
    TipsSmall* dialog = presentTipsSmall(host, kZNotice, [&](TipsSmall* d) {
        d->tipValue = tip.key;
        engine::Node* node = d->displayNodeWithTag(taken ? kTipSmallMineTaken : kTipSmallMineHarvested);
        if (taken) d->tipArg1 = tip.kind;
        if (tip.kind != 2 && tip.kind != 3) return;  // other kinds keep the layout's texts
        setChildText(node, 4, printed("开采总时间: %s", ctimeString(tip.miningSeconds, true)));
        const bool silver = tip.kind == 2;
        if (taken)
            setChildText(node, 3, printed(silver ? "您的银矿被 %s 占领" : "您的药田被 %s 占领", tip.takerName));
        else
            setChildText(node, 3, PlatformServices::localizedString(silver ? "您的银矿已收获" : "您的药田已收获"));
        setChildText(node, 5, printed(silver ? "总收获银币: %d" : "总收获药田: %d", tip.total));
    });
    // Set only once a dialog exists; the early returns above leave it false, which keeps the
    // notice eligible for another try.
    if (dialog) tipShown = true;
}

void AreaNew::viewAreaList() {
    if (auto* scene = response::running<AreaNewScene>()) {
        scene->showCost();
        scene->loadAreaData(m_rivals);
        return;
    }
    switchTo(&AreaNewScene::scene);
}

void AreaNew::viewMineList() {
    if (auto* scene = response::running<MineScene>()) {
        scene->loadMineList();
        return;
    }
    switchTo(&MineScene::scene);
}
