/*
 * Shows the player's house and sends its upgrade request. The figures come from two sources:
 * HouseInfo holds the level, cost and time, while the ConfigHouse rows for this level and the next
 * give the outputs. fillLabels() joins them and serves both the first display and later refreshes.
 */
#include "System/Hometown/HouseLayer.h"

#include "Common/CommonDefine.h"
#include "Config/CityTables.h"
#include "Network/AppServerHometown.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Scene.h"

HouseLayer* HouseLayer::create() { return engine::createAutoreleased<HouseLayer>(); }

HouseLayer* HouseLayer::layer() { return readPanel<HouseLayer>("HouseLayer", "Build-house.ccbi"); }

engine::Scene* HouseLayer::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* s = engine::Scene::create();
    if (HouseLayer* l = layer()) {
        // Set after layer() returns, because setUp() writes false into the same field.
        l->isScene = true;
        l->setKeypadEnabled(true);
        s->addChild(l);
    }
    return s;
}

// Pairs each layout name with the address of its pointer, so the names must match those in the
// layout.
std::vector<BuildingPanel::Member> HouseLayer::members() {
    return {{"ttfLevel", &ttfLevel},           {"ttfcurOutput", &ttfcurOutput}, {"ttfnowOutput", &ttfnowOutput},
            {"ttfnextOutput", &ttfnextOutput}, {"ttfcostSilver", &ttfcostSilver}, {"ttfSilver", &ttfSilver},
            {"ttfTime", &ttfTime}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> HouseLayer::selectors() {
    return {{"onClose", [this] { onClose(); }}, {"onUpgrade", [this] { onUpgrade(); }}};
}

void HouseLayer::setUp() {
    isScene = false;
    switchTouches(sceneLayer(), false);
    placeAbove();
    fillLabels();
}

// Makes its checks before the first write, so the labels are never left half filled. At the last
// level there is no next row, and it returns false.
bool HouseLayer::fillLabels() {
    HouseInfo* m = HouseInfo::getInstance();
    ConfigHouse* table = ConfigHouse::getInstance();
    if (!m || !table) return false;
    const HouseItem* next = table->getItem(m->level + 1);
    if (!next || !ttfLevel || !ttfcurOutput || !ttfnowOutput || !ttfnextOutput || !ttfcostSilver || !ttfSilver || !ttfTime)
        return false;
    const Player* p = Player::getInstance();
    // Level 0 has no current row: the current figures are shown as zero and only row 1 is read.
    if (m->level > 0) {
        const HouseItem* cur = table->getItem(m->level);
        if (!cur) return false;
        setNumber(ttfLevel, m->level);
        // Both figures are from the current row: 100 and 2000 would read "100/2000".
        setText(ttfcurOutput, panelText("%i/%i", cur->autoOutput, cur->maxAutoOutput));
        setNumber(ttfnowOutput, cur->maxAutoOutput);
        setNumber(ttfnextOutput, next->maxAutoOutput);
    } else {
        setText(ttfLevel, "0");
        setText(ttfcurOutput, "0/0");
        setText(ttfnowOutput, "0");
        setNumber(ttfnextOutput, next->output);
    }
    setNumber(ttfcostSilver, m->upgradeCost);
    setNumber(ttfSilver, p->silver);
    setText(ttfTime, ctimeString(m->upgradeTime, true));
    return true;
}

// The level pulses whether or not the labels could be refilled.
void HouseLayer::upDateInfo(float) {
    fillLabels();
    Building::updateScaleAction(ttfLevel);
}

// Writes the silver alone, so it needs no table row and works at the last level too.
void HouseLayer::updateSilverCoin() { setNumber(ttfSilver, Player::getInstance()->silver); }

void HouseLayer::onUpgrade() {
    HouseInfo* m = HouseInfo::getInstance();
    // Nothing blocks a second press: each one is a request.
    HometownRequests::get()->sendBuildOrUp(m->ownerId, m->buildId, kBuildingTypeHouse);
}

void HouseLayer::onClose() { closePanel(); }
