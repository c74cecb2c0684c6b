/*
 * Builds the rival scene from its layout and fills its rows from the rival list that AreaNew
 * holds. The layout reader hands over nodes and buttons by name, and layoutDidLoad then draws the
 * rank, the cost and the rows. loadAreaData keeps a copy of each shown rival in m_rows under the
 * index of its row, and onCityInfo later reads the tapped rival back from there. Handlers that
 * open a pop-up or leave the scene switch off its touches first, and the next refresh request goes
 * out through BattleRequests.
 */
#include "System/Area/AreaNewScene.h"

#include "Common/CommonDefine.h"
#include "Common/MainUINewLayer.h"
#include "Common/Tips.h"
#include "Config/HeroTables.h"
#include "Config/WorldTables.h"
#include "Network/AppServerBattle.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaLayer.h"
#include "System/Area/AreaNew.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/Rank/RankLayer.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

namespace {
constexpr float kLoading = 10.f;
constexpr float kTutorialDelay = 0.3f;
constexpr float kIgnoreOff = 0.5f;
constexpr int kZRank = 0;

// The cast gives null both for a missing node and for one that is not a label, so callers can pass
// the result of nthChild without checking it.
void setText(engine::Node* node, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(node)) l->setString(text);
}
// Looks up by position among the children, not by tag. That matters because loadAreaData
// overwrites the tags of row children with ids and levels.
engine::Node* nthChild(engine::Node* node, size_t i) {
    return node && i < node->getChildren().size() ? node->childAt(i) : nullptr;
}
}  // namespace

// A colour index of -1 means grey here, and any other index goes on to hatredNameColor. Without
// the table only the sign counts: hatred -5 gives -1 and so grey, while hatred 7 gives index 0.
engine::Color3B rivalNameColor(int hatred) {
    ConfigHatred* table = ConfigHatred::getInstance();
    const int color = table ? table->getNameColor(hatred) : (hatred < 0 ? -1 : 0);
    if (color == -1) return engine::Color3B{166, 166, 166};
    return hatredNameColor(color);
}

engine::Scene* AreaNewScene::scene() {
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    // Both loaders have to be registered before the read, since the layout creates its nodes
    // through them.
    library->registerLoader<AreaNewScene>(kLoaderName);
    library->registerLoader<MainUINewLayer>(MainUINewLayer::kLoaderName);
    engine::Scene* scene = engine::Scene::create();
    // If the layout cannot be read as an AreaNewScene, the caller gets an empty scene, not null.
    if (auto* layer = dynamic_cast<AreaNewScene*>(engine::LayoutReader::read(kLayoutFile))) {
        layer->setKeypadEnabled(true);
        scene->addChild(layer);
    }
    return scene;
}

AreaNewScene* AreaNewScene::create() { return engine::createAutoreleased<AreaNewScene>(); }

bool AreaNewScene::init() {
    if (!PlatformLayer::init()) return false;
    // The tables the rows and the pop-up read, at hand before the layout loads.
    (void)ConfigRank::getInstance();
    (void)ConfigHatred::getInstance();
    (void)ConfigHeros::getInstance();
    engine::LoaderLibrary::shared()->registerLoader<MainUINewLayer>(MainUINewLayer::kLoaderName);
    Player::getInstance()->setGameState(kGameStateArea);
    setTouchEnabled(true);
    return true;
}

namespace {

// One table serves both the binding by name and the report of missing members in layoutDidLoad, so
// a new layout field has to be added here.
const S_Member<AreaNewScene> kMembers[] = {
    MEMBERS(AreaNewScene, ttfGold, ttfRankName, ttfFeats, sprFeats)
};

}  // namespace

bool AreaNewScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler AreaNewScene::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(AreaNewScene, onClose, onCityInfo, onRefresh, onTip)});
}

void AreaNewScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second load callback would refill the rows and schedule the two timers again.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "AreaNewScene");
    Player* p = Player::getInstance();
    setFeats(p->militaryRank);
    showCost();
    loadAreaData(AreaNew::getInstance()->getListItem());
    // The step waits 0.3 seconds and turns touches on before the tutorial check runs.
    if (p->needTutorial(kTutorialStep) > 0)
        scheduleOnce("area-new-tutorial", [this](float) {
            TouchSwitch::setAcceptTouch(this, true, true);
            Player::getInstance()->checkForTutorial(this, {kTutorialStep});
        }, kTutorialDelay);
    // onClose turns interaction off before it replaces a scene; this turns it on again half a
    // second after the new layout has loaded. The callback captures nothing, so it does not depend
    // on the layer.
    scheduleOnce("area-new-ignore-off", [](float) { PlatformServices::ignorInteractionEvents(false, 0, false); },
                 kIgnoreOff);
}

void AreaNewScene::showCost() { setText(ttfGold, std::to_string(AreaNew::getInstance()->refreshCost)); }

// The rank name belongs to the given rank, but the bar and the figures look at the next one. With
// a merit of 120 and a next rank that needs 500, the label reads "120/500"; without the rank table
// the second figure is 0 and the bar keeps its scale.
void AreaNewScene::setFeats(int rank) {
    ConfigRank* ranks = ConfigRank::getInstance();
    const int merit = Player::getInstance()->legion;
    if (sprFeats && ranks) sprFeats->setScaleX(ranks->getNextRank(merit, rank + 1));
    if (ttfFeats) {
        setText(ttfFeats, std::to_string(merit) + "/" + std::to_string(ranks ? ranks->getRankNeedValue(rank + 1) : 0));
        if (auto* effects = dynamic_cast<LabelEffects*>(ttfFeats)) effects->setBorder(true);
    }
    if (const RankItem* row = ranks ? ranks->getItem(rank) : nullptr) setText(ttfRankName, row->rankName);
}

// The cast is there only because the lookup by tag is not const. The tag of a row equals its index
// in m_rows.
engine::Node* AreaNewScene::row(int i) const { return const_cast<AreaNewScene*>(this)->getChildByTag(i); }

void AreaNewScene::loadAreaData(const std::vector<S_AggressionItem>& rivals) {
    // All rows are emptied and hidden first, so a list shorter than the last one leaves no old
    // rival on screen or in m_rows.
    for (int i = 0; i < kRows; ++i) {
        m_rows[static_cast<size_t>(i)] = {};
        if (engine::Node* r = row(i)) r->setVisible(false);
    }
    const int ownAlliance = Player::getInstance()->allianceId;
    int next = 0;
    for (const S_AggressionItem& rival : rivals) {
        // A skipped entry uses up no row: ids 5, 0 and 9 put 5 in row 0 and 9 in row 1.
        if (rival.rivalId <= 0) continue;
        if (next >= kRows) break;
        engine::Node* r = row(next);
        if (!r) break;  // more rivals than rows in the layout
        // The copy is stored only once the row is known to exist, which keeps m_rows and the
        // visible rows in step.
        m_rows[static_cast<size_t>(next++)] = rival;
        r->setVisible(true);
        if (engine::Node* button = nthChild(r, kChildButton)) button->setTag(rival.rivalId);
        if (engine::Node* hero = nthChild(r, kChildHero)) {
            hero->setTag(rival.heroId);
            ConfigHeros* heroes = ConfigHeros::getInstance();
            if (auto* head = dynamic_cast<SpriteFrameHelpers*>(hero); head && heroes)
                head->setDisplayFrame(heroes->getHeroSmall(rival.heroId).c_str(), "", false);
        }
        if (engine::Node* name = nthChild(r, kChildName)) {
            name->setTag(rival.level);
            setText(name, rival.name);
            name->setColor(rivalNameColor(rival.hatred));
        }
        if (engine::Node* alliance = nthChild(r, kChildAlliance)) {
            setText(alliance, rival.allianceName);
            const bool own = rival.allianceId == ownAlliance;
            alliance->setColor(own ? engine::Color3B{0, 255, 0} : engine::Color3B{255, 255, 255});
        }
    }
    // Ends the indicator that onRefresh may have started, also when the list was empty.
    hideLoading(0);
}

// Finds the row by comparing the button's parent with each row node, so the button must be a
// direct child of its row. The rival comes from m_rows and not from AreaNew, whose list may
// contain skipped entries and so be numbered differently.
void AreaNewScene::onCityInfo(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    engine::Node* r = button ? button->getParent() : nullptr;
    int index = -1;
    for (int i = 0; i < kRows && index < 0; ++i)
        if (row(i) == r) index = i;
    if (index < 0) return;
    const S_AggressionItem rival = m_rows[static_cast<size_t>(index)];
    if (rival.rivalId <= 0) return;
    TouchSwitch::setAcceptTouch(this, false, true);
    AreaNew::getInstance()->rivalId = rival.rivalId;
    Tips* tips = Tips::layer();
    if (!tips) return;
    tips->targetId = rival.rivalId;
    tips->viewTipsNode(kTipsNodeRival);
    tips->setTag(kTagTips);
    // The same constant selects the view and is the tag of its node. The fields inside are then
    // found by child position, so reordering them in the layout would put values in the wrong
    // labels.
    engine::Node* node = tips->getChildByTag(kTipsNodeRival);
    ConfigHeros* heroes = ConfigHeros::getInstance();
    if (auto* head = dynamic_cast<SpriteFrameHelpers*>(nthChild(node, 2)); head && heroes)
        head->setDisplayFrame(heroes->getHeroSmall(rival.heroId).c_str(), "", false);
    setText(nthChild(node, 4), rival.name);
    setText(nthChild(node, 6), std::to_string(rival.level));
    setText(nthChild(node, 8), std::to_string(rival.hatred));
    setText(nthChild(node, 10), std::to_string(rival.hatred));
    if (engine::Node* running = response::runningLayer()) running->addChild(tips);
}

void AreaNewScene::onRefresh(engine::Object*, unsigned) {
    // Only a refresh the player can pay for waits for its answer behind the indicator.
    const auto gold = static_cast<uint32_t>(Player::getInstance()->gold);
    if (gold > static_cast<uint32_t>(AreaNew::getInstance()->refreshCost)) displayLoading(kLoading, true, engine::Point());
    // Sent whatever the gold is; the comparison above decides only about the indicator.
    BattleRequests::get()->sendAggressionList(1);
}

void AreaNewScene::onTip(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, true);
    if (RankLayer* rank = RankLayer::layer()) addChild(rank, kZRank, kTagRankLayer);
}

void AreaNewScene::onClose(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, true);
    // Interaction goes off before the scene is replaced, so no further tap reaches this scene
    // during the change.
    PlatformServices::ignorInteractionEvents(true, 0, false);
    response::replaceScene(HometownScene::scene());
}

void AreaNewScene::onLoadingTimeout(float elapsed) {
    // Only a positive time means that the wait ran out; then touches come back on so that the
    // player can try again.
    if (elapsed <= 0) return;
    TouchSwitch::setAcceptTouch(this, true, true);
    FloatingTip::flyTip(this, PlatformServices::localizedString("请检查网络，稍后再试"), engine::Color3B{255, 0, 0}, 20.f);
}
