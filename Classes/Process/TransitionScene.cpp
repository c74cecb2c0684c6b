/*
 * Leads out of a finished battle. layer() reads the layout, and the load hook paints the battle's
 * background, shows a spinner and schedules transToNext once. That step copies what it needs from
 * the shared Battle record, resets it, and then switches scene through switchTo or sends a
 * request, depending on the battle type. Battle and Player are singletons, so their state must
 * still describe the battle when the wait ends.
 */
#include "Process/TransitionScene.h"

#include "Network/AppConnect.h"
#include "Network/AppServerBattle.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaNew.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/SFBScene.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueWarLayer.h"
#include "System/Player/Player.h"
#include "System/UgCity/UgCityInfo.h"
#include "engine/Director.h"

namespace {
constexpr const char* kLayoutFile = "Transition.ccbi";
constexpr const char* kLoaderName = "TransitionScene";
constexpr size_t kUgCityEntranceSlot = 2;

// The new scene is built and put in place between stopProcess and resumeProcess. If build() gives
// null the current scene stays, and processing is still resumed.
void switchTo(engine::Scene* (*build)()) {
    AppConnect::stopProcess();
    if (engine::Scene* next = build()) engine::Director::getInstance()->replaceScene(next);
    AppConnect::resumeProcess();
}
}  // namespace

engine::Scene* TransitionScene::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    TransitionScene* content = layer();
    if (!content) return nullptr;
    content->m_sceneBuilt = true;
    content->setKeypadEnabled(true);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(content);
    return scene;
}

TransitionScene* TransitionScene::layer() {
    engine::LoaderLibrary::shared()->registerLoader<TransitionScene>(kLoaderName);
    return dynamic_cast<TransitionScene*>(engine::LayoutReader::read(kLayoutFile));
}

void TransitionScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second pass would schedule transToNext again.
    if (m_didLoad) return;
    m_didLoad = true;
    Battle* battle = Battle::getInstance();
    if (Player::getInstance()->gameState == kGameStateBattle && !battle->background.empty()) {
        // The background is found by position, so it must stay the layout's first child. If the
        // cast fails, the layout keeps its own picture.
        auto* background = childrenCount() > 0 ? dynamic_cast<SpriteFrameHelpers*>(childAt(0)) : nullptr;
        if (background) background->setDisplayFrame(battle->background.c_str(), battle->backgroundSheet.c_str(), true);
    }
    displayLoading(0, true, engine::Point(getContentSize().width / 2, getContentSize().height / 2));
    TouchSwitch::setAcceptTouch(this, false, true);
    scheduleOnce(&TransitionScene::transToNext, kWait);
}

void TransitionScene::transToNext(float) {
    if (Player::getInstance()->gameState != kGameStateBattle) return;
    Battle* battle = Battle::getInstance();
    const E_BattleState state = battle->state;
    if (state == kBattleStateLeave) {
        battle->reset();
        switchTo(&HometownScene::scene);
        return;
    }
    if (state != kBattleStateClose) return;
    // Both values are copied before reset(), so the choice below does not depend on what the reset
    // leaves in the record.
    const bool firstWon = battle->firstWon != 0;
    const int type = battle->battleType;
    battle->reset();
    Player* player = Player::getInstance();
    switch (type) {
        case kBattleTypeCampaign:
            if (!firstWon) Campaign::getInstance()->storedAdvance = false;
            switchTo(&CampaignScene::scene);
            break;
        case kBattleTypeAgainst: BattleRequests::get()->sendAggressionList(0); break;
        case kBattleTypeSpirit:
        case kBattleTypeMine: {
            // Spirit and mine battles return to the same place: the kind, area and page that
            // AreaNew still holds.
            AreaNew* area = AreaNew::getInstance();
            BattleRequests::get()->sendMineInfo(area->kind, area->area, area->page);
            break;
        }
        case kBattleTypeSFB: switchTo(&SFBScene::scene); break;
        case kBattleTypeMFB: BattleRequests::get()->sendMFBList(); break;
        case kBattleTypeLeagueWar:
            switchTo(&LeagueWarLayer::scene);
            // Sent after switchTo, when processing has already been resumed.
            BattleRequests::get()->sendLeagueWarMineInfo();
            break;
        case kBattleTypeArena:
            // Set before switchTo, because HometownScene::scene runs inside that call and the
            // field must be in place by then. The world boss case relies on the same order.
            player->jumpBuildingType = kBuildingTypeArena;
            switchTo(&HometownScene::scene);
            break;
        case kBattleTypeWorldBoss:
            player->jumpBuildingType = kBuildingTypeBossWorld;
            switchTo(&HometownScene::scene);
            break;
        case kBattleTypeUgCity:
            BattleRequests::get()->sendUgCityEnter(UgCityInfo::getInstance()->slots[kUgCityEntranceSlot]);
            break;
        default: switchTo(&HometownScene::scene); break;
    }
}
