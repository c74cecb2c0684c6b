/*
 * Shows the alliance war's rules in a sliding panel, with three silver figures and a scrolling
 * text. The figures are set from outside through setSilverFigures, while the text comes from the
 * rule table and is laid out by showRuleText once display has given the slide-in time to finish.
 * The scroll content is built anew on each showing and placed so that the text begins at its top.
 */
#include "System/League/LeagueWarRuleLayer.h"

#include "Config/LeagueTables.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformServices.h"
#include "engine/Action.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

constexpr const char* kLoaderName = "LeagueWarRuleLayer";
constexpr const char* kLayoutFile = "Tips01-unionwar.ccbi";
constexpr const char* kMeasureFont = "Helvetica";

}  // namespace

LeagueWarRuleLayer* LeagueWarRuleLayer::create() { return engine::createAutoreleased<LeagueWarRuleLayer>(); }

LeagueWarRuleLayer* LeagueWarRuleLayer::layer() { return readPanel<LeagueWarRuleLayer>(kLoaderName, kLayoutFile); }

engine::Scene* LeagueWarRuleLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    LeagueWarRuleLayer* panel = layer();
    if (scene && panel) {
        // The mark is set before the panel joins the scene, so it already holds when the scene
        // takes the panel in.
        panel->isScene = true;
        scene->addChild(panel);
    }
    return scene;
}

std::vector<BuildingPanel::Member> LeagueWarRuleLayer::members() {
    return {{"smallMineSilverLabel", &smallMineSilverLabel},
            {"midMineSilverLabel", &midMineSilverLabel},
            {"bigMineSilverLabel", &bigMineSilverLabel},
            {"sprContent", &sprContent},
            {"svDes", &svDes}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> LeagueWarRuleLayer::selectors() {
    return {{"onClose", [this] { onClose(); }}};
}

void LeagueWarRuleLayer::setUp() {
    placeAbove();
    setTouchEnabled(true);
}

void LeagueWarRuleLayer::display(bool show) {
    BuildingPanel::display(show);
    // The text waits for kSlideInTime, so measuring and building the label do not fall into the
    // slide. Sliding out schedules nothing.
    if (show)
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kSlideInTime), engine::CallFunc::create([this](engine::Node*) { showRuleText(); })}));
}

// The arguments share one type, so a swapped order would compile and show wrong yields.
void LeagueWarRuleLayer::setSilverFigures(int small, int middle, int big) {
    setNumber(smallMineSilverLabel, small);
    setNumber(midMineSilverLabel, middle);
    setNumber(bigMineSilverLabel, big);
}

void LeagueWarRuleLayer::showRuleText() {
    auto* view = dynamic_cast<engine::ScrollView*>(svDes);
    // Without a scroll view there is nowhere to put the text, and the panel keeps just its
    // figures.
    if (!view) return;
    ConfigLWRule* rules = ConfigLWRule::getInstance();
    const std::string text = rules ? rules->getRuleText() : std::string();
    const engine::Size size = view->getViewSize();
    // The measuring size is 24, or 12 with retina resources, and is separate from the label's own
    // size of 20.
    const float measureSize = PlatformServices::resourceRetina() ? kMeasureSize / 2 : kMeasureSize;
    float h = PlatformServices::labelDimHeight(text, kMeasureFont, measureSize, size.width);
    // Written as a negation so that a height that is not a number becomes 0 along with negative
    // ones.
    if (!(h > 0)) h = 0;
    LabelEffects* label = LabelEffects::create(text, "", kTextSize);
    if (!label) return;
    label->setDimensions({size.width, h});
    label->setHorizontalAlignment(engine::kTextAlignLeft);
    label->setVerticalAlignment(engine::kTextAlignTop);
    label->setContentSize({size.width, h});
    label->setAnchorPoint({0, 0});
    // The container is at least as tall as the view. For a view of 300, a text of 500 gives 500,
    // and a text of 100 gives 300.
    const float height = h > size.height ? h : size.height;
    engine::Node* container = engine::Node::create();
    container->setContentSize({size.width, height});
    container->setAnchorPoint({0, 0});
    // Positions count from the lower left corner, so a short text is lifted to the top: 300 - 100
    // puts it at 200, while a text that fills the container sits at 0.
    label->setPosition({0, height - h});
    container->addChild(label);
    view->setContainer(container);
    // Lines up the tops of container and view: a container of 500 in a view of 300 starts at -200,
    // so the first lines are visible and the rest is reached by scrolling.
    container->setPosition({0, size.height - height});
    view->updateInset();
}

void LeagueWarRuleLayer::onClose() { display(false); }
