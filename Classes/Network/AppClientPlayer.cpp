// Player-state pushes, opened functions, tutorial progress, country, activities and anti-addiction.
#include "Common/TipsSmall.h"
#include "Common/MainUINewLayer.h"
#include "Network/AppClientPlayer.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerMission.h"
#include "Network/AppServerPlayer.h"
#include "Network/ClientSession.h"
#include "Common/TutorialLayer.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Common/UnlockInfo.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Addiction/AddictionMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/HouseLayer.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Hometown/MarketLayer.h"
#include "System/Hometown/PubLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Trading/ShopLayer.h"
#include "Common/TextPattern.h"
#include "System/Reward/GiftFirstLayer.h"
#include "System/VIP/IAPLayer.h"
#include "System/VIP/VipLayer.h"
#include "System/Countries/CountriesLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/NoticeLayer.h"
#include "System/League/LeagueLayer.h"
#include "System/Player/Player.h"
#include "System/Player/PlayerInfoLayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"

namespace {

// Takes in pushed player state by writing Player first and then refreshing whichever screen is on
// top. The central path is onInfoChangeResponse, which compares the old rank with the new one
// before storing the figures and then updates the first matching panel. Newly opened functions can
// also rebuild the home scene, while during a battle they only change the battle type.
// Anti-addiction works as a small loop: an undo push asks for a new check, whose reply sets the
// flag in Player.
constexpr int kTagCityMap = 1009;
// A step number with special meaning: in the tutorial list it switches tutorials off instead of
// naming a step.
constexpr int kTutorialsOffStep = 999;

// Loading counts as battle, so neither phase is interrupted by a scene change or a warning dialog.
bool inBattle(E_GameState state) { return state == kGameStateBattleLoading || state == kGameStateBattle; }

std::string text(const char* t) { return PlatformServices::localizedString(t); }

// Addresses a label by its position among the children. A missing node, an index past the end or a
// child that is not a label is skipped silently, so a changed child order shows up as missing or
// misplaced text.
void setLabel(engine::Node* node, size_t index, const std::string& value) {
    if (!node || index >= node->childrenCount()) return;
    if (auto* label = dynamic_cast<engine::TextLabel*>(node->getChildren()[index])) label->setString(value);
}

// The VIP panel on top: its gold and level, a new VIP check, and the gold of a recharge panel it holds.
void refreshVipPanel(VipLayer* vip) {
    // Reads the gold and VIP level from Player, so the new figures must be stored before this is
    // called.
    Player* p = Player::getInstance();
    if (vip->ttfGold) vip->ttfGold->setString(std::to_string(p->gold));
    if (vip->ttfisVip) vip->ttfisVip->setString(fillIntPattern(text("VIP等级: %d"), {p->vip[0]}));
    MissionRequests::get()->sendVipCheck();
    // The recharge panel is a child of the VIP panel, so it is not the top layer itself and has to
    // be refreshed from here.
    if (auto* recharge = dynamic_cast<IAPLayer*>(vip->getChildByTag(kTagIAPLayer))) {
        if (recharge->ttfGold) recharge->ttfGold->setString(std::to_string(p->gold));
    }
}

}  // namespace

void registerPlayerResponses(ResponseTable& t) {
    t.add<PacketInfoChange, 40003, &PlayerResponses::onInfoChangeResponse>();
    t.add<PacketPowerTime, 40010, &PlayerResponses::onPowerTimeResponse>();
    t.add<PacketPlayerForce, 40011, &PlayerResponses::onPlayerForceResponse>();
    t.add<PacketOpenedFunc, 40006, &PlayerResponses::onOpenedFuncResponse>();
    t.add<PacketOFuncList, 40007, &PlayerResponses::onOFuncListResponse>();
    t.add<PacketTutorial, 40005, &PlayerResponses::onTutorialListResponse>();
    t.add<PacketCountry, 40009, &PlayerResponses::onChooseCountryResponse>();
    t.add<PacketCountryInfo, 40008, &PlayerResponses::onCountryInfoResponse>();
    t.add<PacketActivity, 40012, &PlayerResponses::onActivityResponse>();
    t.add<PacketActivityList, 40013, &PlayerResponses::onActivityListResponse>();
    t.add<PacketActivityReward, 40014, &PlayerResponses::onActivityRewardResponse>();
    // Codes 43401 and 43403 share one message class, but its value is read differently: as an
    // on/off flag in the first handler, as hours online in the second.
    t.add<PacketAddictionCheck, 43401, &PlayerResponses::onAddictionCheckResponse>();
    t.add<PacketAddictionCheck, 43403, &PlayerResponses::onAddictionWarningResponse>();
    t.add<PacketAddictionUndo, 43402, &PlayerResponses::onAddictionUndoResponse>();
}

void PlayerResponses::onInfoChangeResponse(PacketInfoChange* m) {
    Player* p = Player::getInstance();
    // Must run before the new figures are stored, since it needs the old rank. Going from rank 3
    // to 4 announces 4; an equal or lower rank announces nothing. While the stored level is 0 no
    // rise is announced.
    if (m->militaryRank > p->militaryRank && p->level != 0) {
        p->rankUpFlag = 1;
        // The second argument tells unlockRank whether the city map is open. Without the map, a
        // running battle also gets its type changed before the unlock.
        if (response::findSearched(kTagCityMap)) {
            UnlockInfo::getInstance()->unlockRank(m->militaryRank, true);
        } else {
            if (inBattle(p->gameState)) Battle::getInstance()->battleType = kBattleTypeReplay;
            UnlockInfo::getInstance()->unlockRank(m->militaryRank, false);
        }
    }
    p->militaryRank = m->militaryRank;
    p->stamina = m->stamina;
    p->staminaCap = m->staminaCap;
    // From here to the recharge total and honor, all figures are stored before any panel is
    // touched, because the refresh calls below pass none of them along.
    response::takePurses(p, m);
    p->vip[0] = m->vipLevel;
    p->level = static_cast<int16_t>(m->level);
    p->heroSeats = m->heroSeats;
    p->rechargedTotal = m->rechargedTotal;
    p->honor = m->honor;

    if (auto* hud = response::direct<HomeUINewLayer>(kTagHomeUINewLayer)) hud->updateInfo();

    // The open panel on top (a dialog inside it, like the not-enough-silver panel, does not count),
    // the first that matches.
    engine::Node* top = response::topLayer(false);
    // Each match returns, so at most one of these panels is refreshed and the building panels
    // below are then not considered.
    if (auto* profile = dynamic_cast<PlayerInfoLayer*>(top)) {
        profile->updateDatas();
        return;
    }
    if (auto* vip = dynamic_cast<VipLayer*>(top)) {
        refreshVipPanel(vip);
        return;
    }
    if (auto* gift = dynamic_cast<GiftFirstLayer*>(top)) {
        gift->updateInfo(false);
        // The figures alone do not settle the gift panel, so a new gift check goes out with every
        // such push.
        HomeRequests::get()->sendGiftCheck(0, 1);
        return;
    }
    if (auto* adventure = dynamic_cast<AdventureLayer*>(top)) {
        if (adventure->getTtfGold()) adventure->getTtfGold()->setString(std::to_string(p->gold));
        return;
    }
    if (auto* shop = dynamic_cast<ShopLayer*>(top)) {
        shop->updatePlayerInfo();
        return;
    }
    // While the not-enough-silver panel is open, the building panel beneath shows the new figures.
    if (!p->lackPanelOpen || !top) return;
    // Each building panel has its own refresh call, and at most one branch runs. The college and
    // the forge need two calls, one for their state and one for the silver.
    if (auto* city = dynamic_cast<CityLayer*>(top)) {
        city->upDateRankData();
    } else if (auto* pub = dynamic_cast<PubLayer*>(top)) {
        pub->updateSilverCoin();
    } else if (auto* house = dynamic_cast<HouseLayer*>(top)) {
        house->upDateInfo(0);
    } else if (auto* training = dynamic_cast<TrainingLayer*>(top)) {
        training->updateStateInfo();
    } else if (auto* lab = dynamic_cast<LabLayer*>(top)) {
        lab->upDateInfo(0);
    } else if (auto* market = dynamic_cast<MarketLayer*>(top)) {
        market->upDateInfo(0);
    } else if (auto* college = dynamic_cast<CollegeLayer*>(top)) {
        college->updateStateData(0);
        college->updateSilverCoin();
    } else if (auto* forge = dynamic_cast<ForgeLayer*>(top)) {
        forge->updateStateData(0);
        forge->updateSilverCoin();
    } else if (auto* stones = dynamic_cast<MagicStoneLayer*>(top)) {
        stones->updateStateInfo();
    }
}

void PlayerResponses::onPowerTimeResponse(PacketPowerTime* m) {
    Player* p = Player::getInstance();
    p->stamina = m->stamina;
    // Kept in Player as well as passed to the open profile, so the countdown is not lost when the
    // profile is closed.
    p->staminaSeconds = m->seconds;
    if (auto* profile = response::searched<PlayerInfoLayer>(kTagPlayerInfoLayer)) profile->updateNextTime(m->seconds);
}

void PlayerResponses::onPlayerForceResponse(PacketPlayerForce* m) {
    Player* p = Player::getInstance();
    // Stored in every game state; only the HUD update is limited to the home town.
    p->force = m->force;
    if (p->gameState == kGameStateHometown) {
        if (auto* hud = response::searched<HomeUINewLayer>(kTagHomeUINewLayer)) hud->setForce(m->force);
    }
}

void PlayerResponses::onOpenedFuncResponse(PacketOpenedFunc* m) {
    Player* p = Player::getInstance();
    for (auto& slot : m->functionIds) {
        // A zero ends the list. Slots holding 12, 15, 0 unlock 12 and 15 and stop there.
        if (slot == 0) break;
        p->appendOpenFunc(slot);
        UnlockInfo::getInstance()->unlockFunction(slot, false);
        // Cleared after use, so a later run over the same message does not unlock the function
        // again.
        slot = 0;
    }
    // During a battle the scene stays and only the battle type changes. Past the loading state the
    // home scene is replaced, so that it is built with the new functions already in Player.
    if (inBattle(p->gameState)) {
        Battle::getInstance()->battleType = kBattleTypeReplay;
    } else if (p->gameState > kGameStateLoading) {
        // Touch handlers go before the scene does, so no touch reaches layers that are being
        // replaced.
        engine::Director::getInstance()->getTouchDispatcher()->removeAllHandlers();
        response::replaceScene(HometownScene::scene());
    }
}

void PlayerResponses::onOFuncListResponse(PacketOFuncList* m) {
    Player* p = Player::getInstance();
    // Only records the functions: unlike the push for newly opened ones, it announces nothing and
    // leaves the scene alone.
    for (int32_t id : m->functionIds) p->appendOpenFunc(id);
}

void PlayerResponses::onTutorialListResponse(PacketTutorial* m) {
    TutorialLayer::debugTutorial();
    if (m->steps.empty()) return;
    Player* p = Player::getInstance();
    for (int32_t step : m->steps) {
        // Steps before the marker are kept and those after it ignored. A list of 3, 999, 5 appends
        // 3, turns tutorials off and returns without running the detection.
        if (step == kTutorialsOffStep) {
            p->tutorialsOn = 0;
            return;
        }
        p->appendTutorial(step);
    }
    // Runs once, after all steps are in, so it sees the complete list. An empty list does not get
    // this far.
    p->detectionTutorial();
}

void PlayerResponses::onChooseCountryResponse(PacketCountry* m) { Player::getInstance()->countryId = m->countryId; }

void PlayerResponses::onCountryInfoResponse(PacketCountryInfo* m) {
    // The list is not stored in Player; with the panel closed it is dropped.
    if (auto* panel = response::searched<CountriesLayer>(kTagCountriesLayer)) panel->countryInfo(m->countries);
}

void PlayerResponses::onActivityResponse(PacketActivity* m) {
    Player* p = Player::getInstance();
    // Reduced to 0 or 1, so any nonzero flag from the server counts as on.
    p->activityButtonFlag = m->flag ? 1 : 0;
    p->activityText = m->text;
}

void PlayerResponses::onActivityListResponse(PacketActivityList* m) {
    Player* p = Player::getInstance();
    // Stored before the panel is created, and also when there is no screen to show it on.
    p->setNotice(m->noticeId, m->count(), m->notices.data());
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    // Releases the home scene's wait for this reply; other running layers have no such flag here.
    if (auto* home = dynamic_cast<HometownScene*>(layer)) home->awaitingReply = false;
    response::hideLoading(layer, 0);
    // With notices, the panel opens and the touches of the layer are left as they are. Without
    // any, no panel will give them back, so they are turned on here.
    if (m->count() > 0) {
        if (NoticeLayer* panel = NoticeLayer::layer()) layer->addChild(panel, 11, kTagNoticeLayer);
    } else {
        TouchSwitch::setAcceptTouch(layer, true, true);
        FloatingTip::flyTip(layer, text("活动筹划中，敬请期待"), 20.f);
    }
}

void PlayerResponses::onActivityRewardResponse(PacketActivityReward*) {
    if (engine::Node* layer = response::runningLayer()) FloatingTip::flyTip(layer, text("领取成功"), 20.f);
}

void PlayerResponses::onAddictionCheckResponse(PacketAddictionCheck* m) {
    // Only the value 1 turns the restriction on; every other value clears it.
    Player::getInstance()->antiAddiction = m->value == 1 ? 1 : 0;
}

void PlayerResponses::onAddictionWarningResponse(PacketAddictionCheck* m) {
    if (inBattle(Player::getInstance()->gameState)) return;
    engine::Node* layer = response::topLayer(true);
    // The HUD layers are bars, not panels, so the running layer takes the dialog in their place.
    if (dynamic_cast<MainUINewLayer*>(layer) || dynamic_cast<HomeUINewLayer*>(layer)) layer = response::runningLayer();
    // A layer that accepts no touches gets no warning, which keeps the dialog from appearing over
    // one that is switched off. The league screen is left out too.
    if (!layer || !layer->isAcceptTouch() || dynamic_cast<LeagueLayer*>(layer)) return;
    // Copied out so that the callback holds a plain number and does not depend on the message
    // object.
    const int hours = m->value;
    presentTipsSmall(layer, 11, [hours](TipsSmall* dialog) {
        engine::Node* node = dialog->displayNodeWithTag(kTipSmallAddiction);
        // The higher limit is tested first, otherwise 5 hours would match the lower one. 6 hours
        // gives the text for zero gains, 4 hours the one for halved gains, and 2 hours leaves the
        // dialog's own texts.
        if (hours >= 5) {
            setLabel(node, 4, text("游戏在线时长超过5小时"));
            setLabel(node, 6, text("游戏收益(经验,金钱)将为零"));
        } else if (hours >= 3) {
            setLabel(node, 4, text("游戏在线时长超过3小时"));
            setLabel(node, 6, text("游戏收益(经验,金钱)将减半"));
        }
    });
}

void PlayerResponses::onAddictionUndoResponse(PacketAddictionUndo*) {
    sessionOf(*this).logLine("onAddictionUndoResponse");
    // The flag in Player is not cleared here; it changes when the answer to this check reaches
    // onAddictionCheckResponse.
    PlayerRequests::get()->sendAddictionCheck();
}
