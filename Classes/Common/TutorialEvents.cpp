/*
 * Carries out the event number of a tutorial row: it presses a control on an open panel, changes
 * the scene or sends a request. TutorialLayer calls run after a tap inside the step's rectangle,
 * handing over its own copy of the row. The panel is either the overlay's host, recognised by a
 * cast, or is looked up by its tag. A true result means the overlay was closed or given its next
 * step here. False leaves that to the caller, which goes on to nextId as long as the overlay still
 * has a parent.
 */
#include "Common/TutorialEvents.h"

#include <algorithm>

#include "Common/MainUINewLayer.h"
#include "Common/TutorialLayer.h"
#include "Common/UnlockLayer.h"
#include "Config/ItemTables.h"
#include "Network/AppServerCampaign.h"
#include "Network/AppServerUpgrades.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/SpiritLayer.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Battle/BattleScene.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignMap.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Campaign/LevelDetailNew.h"
#include "System/Embattle/EmbattleLayer.h"
#include "System/Hometown/AlchemyLayer.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/MarketLayer.h"
#include "System/Hometown/PubLayer.h"
#include "System/Hometown/SmeltLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Mission/MissionLayer.h"
#include "System/Package/PackageLayer.h"
#include "System/Player/Player.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "System/WorldMap/WorldMapInfoLayer.h"
#include "System/WorldMap/WorldMapScene.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"

namespace tutorialevents {
namespace {

constexpr int kTagBattleOver = 1004;
constexpr float kTipSize = 18.f;
constexpr float kCheckDelay = 0.3f;
// Must stay above kCheckDelay: the touches come back only after the screen has been asked for its
// next step.
constexpr float kTouchesBack = 0.5f;
const engine::Color3B kRed{255, 0, 0};

int gameState() { return Player::getInstance()->gameState; }

// Every use of this lookup and of direct below tests the result for null before pressing anything.
template <class T>
T* searched(int tag) {
    return response::searched<T>(tag);
}
template <class T>
T* direct(int tag) {
    return response::direct<T>(tag);
}

// The tutorial checks of the screens a step leads back to.
void homeCheck() {
    // Tested first, so the events can call this after closing a panel on whatever screen is
    // showing; outside the home city it has no effect.
    if (gameState() != kGameStateHometown) return;
    if (auto* home = response::running<HometownScene>()) home->checkTutorial(0);
}
// For panels that may be closed over the home city or over the campaign, here those of events 18
// and 42. In other states no check runs.
void homeOrCampaignCheck() {
    if (gameState() == kGameStateHometown) homeCheck();
    else if (gameState() == kGameStateCampaign)
        if (auto* campaign = response::running<CampaignScene>()) campaign->checkTutorial(0);
}

// Calls setShineFunc(-1, 0) on the bar before handing it out, so each event that presses a bar
// button does this first. The result may be null.
MainUINewLayer* menuBar() {
    auto* bar = searched<MainUINewLayer>(kTagMainUINewLayer);
    if (bar) bar->setShineFunc(-1, 0);
    return bar;
}
// The counterpart of menuBar for the HUD, used by events 2, 33, 53 and 54, with the same reset and
// the same possible null.
HomeUINewLayer* hud() {
    auto* h = searched<HomeUINewLayer>(kTagHomeUINewLayer);
    if (h) h->setShineFunc(-1, 0);
    return h;
}

// Event 0: the screen's own check a moment later, with touches held off meanwhile.
void delayedCheck() {
    // Captured by value in the check below, so the callback acts for the screen that asked. If
    // another scene runs by then, the null tests in the callback skip the check.
    const int state = gameState();
    if (state != kGameStateHometown && state != kGameStateCampaign) return;
    // Stands after the state test on purpose: a return once the touches are off would leave them
    // off, since only the second timer below turns them on again.
    PlatformServices::ignorInteractionEvents(true, 0, false);
    response::scheduleOnRunningLayer("tutorialCheck", kCheckDelay, [state] {
        if (state == kGameStateHometown) {
            if (auto* home = response::running<HometownScene>()) home->checkTutorial(0);
        } else if (auto* campaign = response::running<CampaignScene>()) {
            campaign->checkTutorial(0);
        }
    });
    response::scheduleOnRunningLayer("tutorialTouches", kTouchesBack,
                                     [] { PlatformServices::ignorInteractionEvents(false, 0, false); });
}

// Event 2: to the campaign, or the HUD's battle button.
void toCampaign(const ItemTutorial& r) {
    // A positive param1 goes to the campaign directly and is stored together with param2; zero or
    // less just presses the HUD's battle button.
    if (r.param1 > 0) {
        Campaign* campaign = Campaign::getInstance();
        campaign->storeCampLevel(r.param1, r.param2, false, false);
        // With an empty campaign list the scene is not changed here: the list is requested and the
        // target stored above stays in Campaign.
        if (campaign->campaignListCount == 0) {
            CampaignRequests::get()->sendCampAll();
            return;
        }
        if (auto* home = response::running<HometownScene>()) home->removeTouchTarget();
        response::replaceScene(CampaignScene::scene());
        return;
    }
    if (HomeUINewLayer* h = hud()) h->onBattle();
}

// Event 29: back to the home city from wherever the step is.
void toHome() {
    // The way home depends on the state. A battle is left through its own state change, so the
    // early return keeps the scene replacement below from running as well. In the home city there
    // is nothing to do, and from elsewhere the scene is replaced.
    const int state = gameState();
    if (state == kGameStateBattle) {
        if (auto* battle = response::running<BattleScene>()) battle->cleanup();
        Battle::getInstance()->changeState(kBattleStateLeave, nullptr);
        return;
    }
    if (state == kGameStateHometown) return;
    PlatformServices::ignorInteractionEvents(true, 0, false);
    response::replaceScene(HometownScene::scene());
}

void openCampaignOnMap(int campaign) {
    auto* scene = response::running<CampaignScene>();
    // A null is carried along from scene to view to container, so the single test below covers all
    // three.
    engine::ScrollView* view = scene ? scene->getSvMap() : nullptr;
    engine::Node* container = view ? view->getContainer() : nullptr;
    if (!container) return;
    for (engine::Node* child : container->getChildren())
        if (auto* map = dynamic_cast<CampaignMap*>(child)) {
            // The loop ends with the first CampaignMap, so the child list is not walked any
            // further after the map has reacted.
            map->openCampaingn(campaign);
            return;
        }
}

// Event 56: the bag's gem into the compose slots.
void prepareGem(GemLayer* gems, int slot) {
    // The slot is an index into the player's gems and may hold none, and the config may not know
    // the gem's id. Both are tested before the panel is touched, so a refusal leaves its selection
    // as it was.
    GemItem* gem = Player::getInstance()->getGemItemAtIndex(slot);
    ConfigGem* table = ConfigGem::getInstance();
    if (!gem || !table || !table->getGemItem(gem->id)) return;
    gems->setCurrGridIndex(slot);
    gems->setSelecetedGemId(gem->id);
    gems->resetGemsRound();
    // At most four gems go in: a stack of 7 gives min(7, 4) = 4, a stack of 2 gives 2.
    gems->prepareGems(gem->id, std::min(gem->count, 4));
}

// Receives events 7 to 14 only, one for each building, so a new building needs a case here and
// another in run.
void cityMap(int event) {
    auto* city = searched<HometownLayer>(HometownLayer::kTag);
    if (!city) return;
    city->stopFadeAction();
    switch (event) {
        case 7: city->onCity(); break;
        case 8: city->onTraining(); break;
        case 9: city->onForging(); break;
        case 10: city->onPub(); break;
        case 11: city->onAlchemy(); break;
        case 12: city->onMarket(); break;
        case 13: city->onCollege(); break;
        case 14: city->onInstitute(); break;
        default: break;
    }
}

}  // namespace

bool run(TutorialLayer* overlay, const ItemTutorial& r) {
    // Read before the switch, because an overlay that has been closed has no parent and host()
    // would then return null.
    engine::Node* parent = overlay->host();
    switch (r.event) {
        case 0: delayedCheck(); break;
        // Returns true even when nextId has no row: setTutorialId closes the overlay in that case,
        // so the tap is over either way.
        case 1: overlay->setTutorialId(static_cast<short>(r.nextId)); return true;
        case 2:
            // The row is the caller's copy, so toCampaign can still read its parameters after the
            // overlay has closed.
            overlay->onClose();
            toCampaign(r);
            return true;
        case 3: case 4: case 5: case 39:
            overlay->onClose();
            // The last branch of this chain belongs to event 39. The overlay has already closed,
            // so it goes away even when no bar is found.
            if (MainUINewLayer* bar = menuBar()) {
                if (r.event == 3) bar->onWorldMap();
                else if (r.event == 4) bar->onArea(nullptr, 0);
                else if (r.event == 5) bar->onSpirit();
                else bar->onPackage(nullptr, 0);
            }
            return true;
        case 6:
            // Unlike events 3, 4, 5 and 39 this one leaves the overlay open, and the caller moves
            // it on to nextId.
            if (MainUINewLayer* bar = menuBar()) bar->onFormation(nullptr, 0);
            break;
        case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: cityMap(r.event); break;
        case 15:
            // The host's touches go off, children included, before the two requests are sent, so
            // the player cannot press anything there while they are under way.
            if (parent) TouchSwitch::setAcceptTouch(parent, false, true);
            Campaign::getInstance()->storeCampLevel(r.param1, 0, false, false);
            CampaignRequests::get()->sendStrategyList(6, r.param2);
            CampaignRequests::get()->sendLevelDetail(r.param1, r.param2);
            break;
        case 16:
            if (auto* stages = dynamic_cast<LevelChoose*>(parent)) {
                // The close comes before the check: the scene is asked for its next step once the
                // panel, with this overlay on it, is out of the way. Events 17, 18, 35, 37, 42,
                // 43, 47, 59 and 62 keep the same order.
                stages->onClose(nullptr, 0);
                if (auto* campaign = response::running<CampaignScene>()) campaign->checkTutorial(0);
            }
            break;
        case 17:
            if (auto* pub = dynamic_cast<PubLayer*>(parent)) {
                pub->onClose();
                homeCheck();
            }
            break;
        case 18:
            if (auto* formation = dynamic_cast<EmbattleLayer*>(parent)) {
                formation->onClose(nullptr, 0);
                homeOrCampaignCheck();
            }
            break;
        case 19:
            if (auto* info = searched<WorldMapInfoLayer>(kTagWorldMapInfoLayer)) {
                // A disabled button would refuse a real tap too, so the player gets a red tip
                // instead of the move. The step advances in both cases, because run returns false.
                if (info->btnMove && !info->btnMove->isEnabled())
                    FloatingTip::flyTip(response::runningLayer(), PlatformServices::localizedString("迁移条件不满足"),
                                        kRed, kTipSize);
                else
                    info->onMove(nullptr, 0);
            }
            break;
        // No action of its own: returning false is enough to take the tutorial to nextId.
        case 20: break;
        case 21: case 64:
            if (auto* hall = dynamic_cast<CityLayer*>(parent)) hall->upGrade();
            break;
        case 22:
            if (auto* hall = dynamic_cast<CityLayer*>(parent)) hall->toLevyUI();
            break;
        case 23:
            if (auto* training = dynamic_cast<TrainingLayer*>(parent)) training->onTraining();
            break;
        case 24:
            if (auto* forge = dynamic_cast<ForgeLayer*>(parent)) forge->onStrengthen();
            break;
        case 25:
            if (auto* alchemy = dynamic_cast<AlchemyLayer*>(parent)) alchemy->toReiki();
            break;
        case 26:
            if (auto* market = dynamic_cast<MarketLayer*>(parent)) market->onBusiness();
            break;
        case 27:
            if (auto* college = dynamic_cast<CollegeLayer*>(parent)) college->onLearnSkills();
            break;
        case 28:
            if (auto* lab = dynamic_cast<LabLayer*>(parent)) lab->onLab();
            break;
        case 29:
            // Closes first, since toHome may replace the scene the overlay sits in.
            overlay->onClose();
            toHome();
            return true;
        case 30:
            if (auto* detail = dynamic_cast<LevelDetailNew*>(parent)) detail->onBattle(nullptr, 0);
            break;
        case 31:
            if (auto* pub = dynamic_cast<PubLayer*>(parent)) pub->onEnlist();
            break;
        case 32:
            WorldMapRequests::get()->sendWorldMapInfo(r.param1);
            break;
        case 33:
            if (HomeUINewLayer* h = hud()) h->onMission();
            break;
        case 34:
            if (auto* veins = dynamic_cast<SpiritLayer*>(parent)) veins->onMine(nullptr, 0);
            break;
        case 35:
            if (auto* hall = dynamic_cast<CityLayer*>(parent)) {
                hall->onClose();
                homeCheck();
            }
            break;
        case 36:
            if (auto* missions = dynamic_cast<MissionLayer*>(parent)) missions->onReward();
            break;
        case 37:
            if (auto* missions = dynamic_cast<MissionLayer*>(parent)) {
                missions->onClose();
                homeCheck();
            }
            break;
        case 38:
            if (auto* hall = dynamic_cast<CityLayer*>(parent)) hall->onLevy();
            break;
        case 40:
            if (auto* result = direct<BattleOverLayer>(kTagBattleOver)) result->onClose2(nullptr, 0);
            break;
        case 41:
            // The overlay is closed or given its next step before the map opens the campaign.
            // Returning true then keeps the caller from advancing a second time.
            if (r.nextId < 1) overlay->onClose();
            else overlay->setTutorialId(static_cast<short>(r.nextId));
            openCampaignOnMap(r.param1);
            return true;
        case 42:
            if (auto* heroes = direct<WarriorInfoLayer>(kTagWarriorInfoLayer)) {
                heroes->onClose();
                homeOrCampaignCheck();
            }
            break;
        case 43:
            // Looked up by tag, where event 23 casts the host, so the overlay need not sit on the
            // training panel for this event to work.
            if (auto* training = direct<TrainingLayer>(kTagTrainingLayer)) {
                training->onClose();
                homeCheck();
            }
            break;
        case 44:
            if (auto* bag = searched<PackageLayer>(kTagPackageLayer)) bag->onUse();
            break;
        case 45:
            if (auto* forge = direct<ForgeLayer>(kTagForgeLayer)) forge->selectEquipment(r.param1);
            break;
        case 46:
            if (auto* forge = direct<ForgeLayer>(kTagForgeLayer)) forge->onBeginStrengthen(nullptr);
            break;
        case 47:
            if (auto* forge = direct<ForgeLayer>(kTagForgeLayer)) {
                forge->onClose();
                homeCheck();
            }
            break;
        case 48:
            // No tutorial check follows this close, unlike the closes of the home panels; what
            // comes next is left to the caller and nextId.
            if (auto* info = searched<WorldMapInfoLayer>(kTagWorldMapInfoLayer)) info->onClose(nullptr, 0);
            break;
        case 49:
            if (auto* heroes = direct<WarriorInfoLayer>(kTagWarriorInfoLayer)) heroes->setCurrWarrior(r.param1);
            break;
        case 50:
            if (auto* training = direct<TrainingLayer>(kTagTrainingLayer)) training->onBeginTraining();
            break;
        case 51:
            if (auto* bag = searched<PackageLayer>(kTagPackageLayer)) bag->onQuickEquip();
            break;
        case 52:
            if (auto* notice = searched<UnlockLayer>(kTagUnlockLayer)) notice->onGoTo(nullptr, 0);
            break;
        case 53:
            if (HomeUINewLayer* h = hud()) h->onPK();
            break;
        case 54:
            if (HomeUINewLayer* h = hud()) h->onMine();
            break;
        case 55:
            // Presses the same thing as event 49; only the lookup differs, searched here and
            // direct there.
            if (auto* heroes = searched<WarriorInfoLayer>(kTagWarriorInfoLayer)) heroes->setCurrWarrior(r.param1);
            break;
        case 56:
            if (auto* gems = direct<GemLayer>(kTagGemLayer)) prepareGem(gems, r.param1);
            break;
        case 57:
            if (auto* gems = direct<GemLayer>(kTagGemLayer))
                UpgradesRequests::get()->sendProcessGem(gems->selectedGemId, 0);
            break;
        case 58:
            if (auto* gems = direct<GemLayer>(kTagGemLayer)) gems->onSettingGem();
            break;
        case 59:
            if (auto* gems = direct<GemLayer>(kTagGemLayer)) {
                gems->onClose();
                homeCheck();
            }
            break;
        case 60:
            if (auto* smelt = direct<SmeltLayer>(kTagSmeltLayer)) smelt->setCurrTab(1);
            break;
        case 61:
            if (auto* smelt = direct<SmeltLayer>(kTagSmeltLayer)) smelt->onSynthetic();
            break;
        case 62:
            if (auto* smelt = direct<SmeltLayer>(kTagSmeltLayer)) {
                smelt->onClose();
                homeCheck();
            }
            break;
        case 63:
            if (auto* hall = dynamic_cast<CityLayer*>(parent)) hall->toStateUI();
            break;
        // An unknown number behaves like event 20: nothing is pressed and the tutorial still moves
        // on.
        default: break;
    }
    return false;
}

}  // namespace tutorialevents
