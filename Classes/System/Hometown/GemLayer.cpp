/*
 * Runs the gem workshop panel, switches between composing and socketing, and sends the compose
 * requests. A double tap in the gem bag stores the gem id here, clears the old slot icons and
 * fills the slots anew; a single compose goes out only once that has succeeded. Quick compose
 * skips the slots and works from the bag cell last tapped that held a gem. The bag and the hero
 * panel are looked up by tag on each use and may be null.
 */
#include "System/Hometown/GemLayer.h"

#include <algorithm>

#include "Config/ItemTables.h"
#include "Network/AppServerUpgrades.h"
#include "Platform/FloatingTip.h"
#include "System/Hometown/GemPacketLayer.h"
#include "System/Hometown/GemWarriorInfoLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "engine/Director.h"

namespace {
engine::Node* nthChild(engine::Node* node, size_t index) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    return index < children.size() ? children[index] : nullptr;
}
void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}
}  // namespace

GemLayer* GemLayer::layer() {
    // The two sub-layouts get their classes from loaders registered before the read.
    engine::LoaderLibrary::shared()->registerLoader<GemWarriorInfoLayer>("GemWarriorInfoLayer");
    engine::LoaderLibrary::shared()->registerLoader<GemPacketLayer>("GemPacketLayer");
    return readPanel<GemLayer>("GemLayer", "ProcessingGem.ccbi");
}

std::vector<BuildingPanel::Member> GemLayer::members() {
    return {{"silverCostLabel", &silverCostLabel},
            {"compoudGemBtn", &compoudGemBtn},
            {"settingGemBtn", &settingGemBtn},
            {"svwarrList", &svwarrList},
            {"nodeItem", &nodeItem}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> GemLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},
            {"onCompoud", [this] { onCompoud(); }},
            {"onQuickCompoud", [this] { onQuickCompoud(); }},
            {"onSettingGem", [this] { onSettingGem(); }},
            {"onCompoudGem", [this] { onCompoudGem(); }}};
}

void GemLayer::setUp() {
    setText(silverCostLabel, panelText("%i", 0));
    // The compose tab counts as the open one at the start, so its own button stays disabled until
    // onSettingGem turns to the other tab.
    setEnabled(compoudGemBtn, false);
    switchTouches(compoudGemBtn, false);
    show(nodeItem, false);
    Player::getInstance()->checkForTutorial(this, {580});
}

GemPacketLayer* GemLayer::packet() { return dynamic_cast<GemPacketLayer*>(getChildByTag(kTagBag)); }

GemWarriorInfoLayer* GemLayer::heroPanel() {
    engine::Node* socket = getChildByTag(kTagSocket);
    return socket ? dynamic_cast<GemWarriorInfoLayer*>(socket->getChildByTag(kTagHeroPanel)) : nullptr;
}

engine::Node* GemLayer::composeSlot(int tag) {
    engine::Node* compose = getChildByTag(kTagCompose);
    return compose ? compose->getChildByTag(tag) : nullptr;
}

// Fills the source slots (tags 10 to 13) and the result slot (14), then sets ready. With fewer
// than four gems, or when toid leads to no gem of the table, it shows a tip and leaves ready
// false, which blocks onCompoud.
void GemLayer::prepareGems(int gemId, int count) {
    ready = false;
    if (count < 4) {
        FloatingTip::flyTip(this, "宝石数量不足4个,不能合成", 20);
        return;
    }
    ConfigGem* table = ConfigGem::getInstance();
    GemItem* gem = table ? table->getGemItem(gemId) : nullptr;
    GemItem* next = gem && table ? table->getGemItem(gem->toid) : nullptr;
    if (!next) {
        FloatingTip::flyTip(this, "宝石不能合成", 20);
        return;
    }
    // Past the check above count is at least 4, so a count of 7 still fills just four slots.
    const int n = std::min(count, 4);
    for (int i = 0; i < n; ++i) {
        engine::Node* icon = nthChild(composeSlot(kFirstSourceSlot + i), 1);
        setFrame(icon, gem->icon, gem->plist);
        show(icon, true);
    }
    if (n == 4) {
        engine::Node* icon = nthChild(composeSlot(kResultSlot), 1);
        setFrame(icon, next->icon, next->plist);
        show(icon, true);
        ready = true;
    }
    setText(silverCostLabel, panelText("%i", gem->silver));
}

void GemLayer::resetGemsRound() {
    // The icons are hidden only while ready is set, so this has to run before prepareGems, which
    // clears the flag first.
    if (!ready) return;
    for (int tag = kFirstSourceSlot; tag <= kResultSlot; ++tag) show(nthChild(composeSlot(tag), 1), false);
    ready = false;
}

void GemLayer::onClose() {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // The handlers are removed before closePanel, while the child panels can still be found by
    // tag.
    if (GemWarriorInfoLayer* h = heroPanel()) touches->removeHandler(h);
    if (GemPacketLayer* b = packet()) touches->removeHandler(b);
    touches->removeHandler(this);
    closePanel();
}

void GemLayer::onCompoud() {
    if (!ready) return;
    UpgradesRequests::get()->sendProcessGem(selectedGemId, 0);
}

void GemLayer::onQuickCompoud() {
    // Taken from the bag cell and not from selectedGemId, so a single tap on a gem is enough here.
    // A toid of 0 means there is no next kind.
    GemItem* gem = Player::getInstance()->getGemItemAtIndex(currentCell);
    if (!gem || gem->toid == 0) {
        FloatingTip::flyTip(this, "暂时无法一键合成", 20);
        return;
    }
    resetGemsRound();
    UpgradesRequests::get()->sendProcessGem(gem->id, 1);
    ready = false;
    displayLoading(kLoadingSeconds, true, engine::Point());
}

void GemLayer::onSettingGem() {
    show(getChildByTag(kTagCompose), false);
    show(getChildByTag(kTagSocket), true);
    setEnabled(settingGemBtn, false);
    switchTouches(settingGemBtn, false);
    setEnabled(compoudGemBtn, true);
    switchTouches(compoudGemBtn, true);
    if (GemWarriorInfoLayer* h = heroPanel()) h->loadWarriorListData();
    // switchPanel is a toggle, so calling it again in set mode would leave that mode; onCompoudGem
    // checks setMode for this reason.
    if (GemPacketLayer* b = packet()) b->switchPanel();
}

void GemLayer::onCompoudGem() {
    if (GemPacketLayer* b = packet(); b && b->setMode) b->switchPanel();
    show(getChildByTag(kTagCompose), true);
    show(getChildByTag(kTagSocket), false);
    setEnabled(compoudGemBtn, false);
    switchTouches(compoudGemBtn, false);
    setEnabled(settingGemBtn, true);
    switchTouches(settingGemBtn, true);
}
