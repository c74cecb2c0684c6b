/*
 * Fills the panel's labels from the quarry model, the config table and the player's silver by
 * polling. The setUp method starts a repeating refresh, upDateInfo copies the current values into
 * the labels on each run, and onClose stops the refresh before closing the panel.
 */
#include "System/Hometown/QuarryLayer.h"

#include "Common/CommonDefine.h"
#include "Config/CityTables.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Scene.h"

QuarryLayer* QuarryLayer::create() { return engine::createAutoreleased<QuarryLayer>(); }

QuarryLayer* QuarryLayer::layer() { return readPanel<QuarryLayer>("QuarryLayer", "Build-spirit.ccbi"); }

engine::Scene* QuarryLayer::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* s = engine::Scene::create();
    // Without a layer the scene is still returned, only empty, so callers get a scene either way.
    if (QuarryLayer* l = layer()) {
        l->isScene = true;
        l->setKeypadEnabled(true);
        s->addChild(l);
    }
    return s;
}

std::vector<BuildingPanel::Member> QuarryLayer::members() {
    return {{"ttfLevel", &ttfLevel},   {"ttfOutput", &ttfOutput},         {"ttfNowOp", &ttfNowOp},
            {"ttfNextOp", &ttfNextOp}, {"ttfCostSilver", &ttfCostSilver}, {"ttfSilver", &ttfSilver},
            {"ttfTime", &ttfTime},     {"btnUpgrade", &btnUpgrade}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> QuarryLayer::selectors() {
    return {{"onClose", [this] { onClose(); }}, {"onUpgrade", [this] { onUpgrade(); }}};
}

void QuarryLayer::setUp() {
    isScene = false;
    switchTouches(sceneLayer(), false);
    placeAbove();
    // The interval is in seconds, so the labels follow the model about five times a second and no
    // other method has to push changes.
    schedule(&QuarryLayer::upDateInfo, 0.2f);
}

void QuarryLayer::upDateInfo(float) {
    QuarryInfo* m = QuarryInfo::getInstance();
    ConfigQuarry* table = ConfigQuarry::getInstance();
    if (!m || !table) return;
    const QuarryItem* cur = table->getItem(m->level);
    const QuarryItem* next = table->getItem(m->level + 1);
    // Both rows are needed to compare outputs: level 4 reads rows 4 and 5. If either is missing,
    // the labels keep their last text.
    if (!cur || !next) return;
    setNumber(ttfLevel, m->level);
    setNumber(ttfCostSilver, m->upgradeCost);
    setNumber(ttfSilver, Player::getInstance()->silver);
    setText(ttfTime, ctimeString(cur->time, true));
    setNumber(ttfOutput, cur->reiki);
    setNumber(ttfNowOp, cur->reiki);
    setNumber(ttfNextOp, next->reiki);
    Building::updateScaleAction(ttfLevel);
}

void QuarryLayer::onClose() {
    // The refresh stops before the panel goes.
    unschedule(&QuarryLayer::upDateInfo);
    closePanel();
}
