// Replies and pushes of the campaigns and their stages: they fill the campaign, battle-result and
// player models and refresh or open the campaign screens.
#include <string>

#include "Common/MainUINewLayer.h"
#include "Common/TipsSmall.h"
#include "Config/ItemTables.h"
#include "Network/AppClientCampaign.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Campaign/CampaignMessages.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignMap.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Campaign/LevelDetailNew.h"
#include "System/Campaign/MopupRewardLayer.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/League/LeagueLayer.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

// Each row binds a message type and its number to a handler. 41007 and 41012 carry the same
// message type and end in the same handler, so a change to onMopupRewardResponse affects both. The
// level-detail row goes through addWithLayer because its handler takes a layer as a second
// argument.
void registerCampaignResponses(ResponseTable& t) {
    t.add<PacketCampList, 41001, &CampaignResponses::onCampaignListResponse>();
    t.add<PacketCampAll, 41010, &CampaignResponses::onCampAllResponse>();
    t.add<PacketLevelList, 41002, &CampaignResponses::onLevelListResponse>();
    t.addWithLayer<PacketLevelDetail, 41005, &CampaignResponses::onLevelDetailResponse>();
    t.add<PacketLevelClear, 41004, &CampaignResponses::onLevelClearResponse>();
    t.add<PacketLBResult, 41003, &CampaignResponses::onLBResultResponse>();
    t.add<PacketLBInfo, 41006, &CampaignResponses::onLBInfoResponse>();
    t.add<PacketBattleReward, 41013, &CampaignResponses::onBattleRewardResponse>();
    t.add<PacketHpLess, 41008, &CampaignResponses::onHpLessResponse>();
    t.add<PacketMopupReward, 41007, &CampaignResponses::onMopupRewardResponse>();
    t.add<PacketMopupReward, 41012, &CampaignResponses::onMopupRewardResponse>();
    t.add<PacketUpdateCamp, 41011, &CampaignResponses::onUpdateCampResponse>();
    t.add<PacketUpdateCampLevel, 41009, &CampaignResponses::onUpdateCampLevelResponse>();
    t.add<PacketStrategyList, 42401, &CampaignResponses::onStrategyListResponse>();
}

namespace {

// Looked up among the player's buildings when an hp-less reply comes in: with this building a
// TipsSmall opens, without it a short red text flies by.
constexpr int kMarketBuildId = 15;
constexpr int kZPopup = 99;

bool inCampaign() { return Player::getInstance()->gameState == kGameStateCampaign; }

// The scene change to the campaign scene: the current screen's touch handlers go, dispatch pauses
// around the switch.
void openCampaignScene() {
    engine::Director::getInstance()->getTouchDispatcher()->removeAllHandlers();
    response::replaceScene(CampaignScene::scene());
}

// Builds the tip in up to three parts: the heading, one line of figures and a line for each item.
// Figures of zero or less are left out. Experience 50, silver 200 and nothing else give "领取成功",
// then "经验+50  银币+200", each closed by a line break.
std::string clearRewardText(const S_LevelClearResult& r) {
    std::string text = "领取成功\n";
    bool gained = false;
    if (r.experience >= 1) {
        text += "经验+" + std::to_string(r.experience);
        gained = true;
    }
    if (r.silver > 0) {
        text += "  银币+" + std::to_string(r.silver);
        gained = true;
    }
    if (r.reputation > 0) {
        text += "  声望+" + std::to_string(r.reputation);
        gained = true;
    }
    // Merit closes the figures line itself. Without merit, the break is added just when an earlier
    // figure was written, so a reward of items alone gets no blank line after the heading.
    if (r.merit > 0)
        text += "  功勋+" + std::to_string(r.merit) + "\n";
    else if (gained)
        text += "\n";
    // item[0] is the item id and item[1] the amount. Ids of zero or less count as empty slots, and
    // an id the item table doesn't know is skipped, so neither leaves a nameless line in the tip.
    for (const auto& item : r.items) {
        if (item[0] <= 0) continue;
        const S_ItemInfo info = ConfigAll::getItemInfo(item[0]);
        if (!info.valid) continue;
        text += "获得 " + info.name + "+" + std::to_string(item[1]) + "\n";
    }
    return text;
}

}  // namespace

// The player model is filled before openCampaignScene builds the scene, so the new list is already
// in place when the scene is created.
void CampaignResponses::onCampaignListResponse(PacketCampList* m) {
    Player* p = Player::getInstance();
    p->campaignCount = static_cast<int32_t>(m->entries.size());
    p->setCampaignData(m->entries.data(), static_cast<int>(m->entries.size()));
    openCampaignScene();
}

// Same order as the campaign list: data first, then the scene. Here the number of records comes
// from the message's own count, not from the size of the container.
void CampaignResponses::onCampAllResponse(PacketCampAll* m) {
    Campaign::getInstance()->setCampData(m->records.data(), m->count);
    openCampaignScene();
}

// A late reply is dropped once the player has left the campaign state, and also when no stage list
// is open; nothing is kept in a model for later.
void CampaignResponses::onLevelListResponse(PacketLevelList* m) {
    if (!inCampaign()) return;
    if (LevelChoose* list = response::searched<LevelChoose>(kTagLevelChoose))
        list->initWithCampaign(m->campaignId, m->flag ? 1 : 0, m->third, m->stages);
}

// The layer is the stage list to refill; null takes the running layer's.
void CampaignResponses::onLevelDetailResponse(PacketLevelDetail* m, engine::Node* layer) {
    if (!inCampaign()) return;
    LevelChoose* list = layer ? dynamic_cast<LevelChoose*>(layer) : response::searched<LevelChoose>(kTagLevelChoose);
    // Stored before the check for the list, so the strength is updated even when there is no stage
    // list or detail panel to show it.
    BattleLBInfo::getInstance()->ownStrength = m->values[8];
    if (!list) return;
    // dynamic_cast turns null into null, so a missing child and a child of another type both end
    // at the check below.
    auto* detail = dynamic_cast<LevelDetailNew*>(NodeHelpers::getChildByTag(list, kTagLevelDetailNew, true));
    if (!detail) return;
    // Set ahead of initWithLevel, so the three figures are there when it lays out the panel. The
    // message must hold at least twelve values, as index 11 is read below.
    detail->mopupRuns = m->values[3];
    detail->mopupSeconds = m->values[4];
    detail->staminaCost = m->values[2];
    detail->initWithLevel(m->values[1], m->values[6], m->values[7], m->values[8], m->values[11], m->rewardCount,
                          m->rewards.data(), m->values[5] == 2);
}

// Works in three independent steps: the tip flies over whatever layer is running, the campaign
// screen is tidied if it is showing, and the campaign model is updated in any case.
void CampaignResponses::onLevelClearResponse(PacketLevelClear* m) {
    if (engine::Node* layer = response::runningLayer())
        FloatingTip::flyTip(layer, clearRewardText(m->result), engine::Color3B{0, 255, 0}, 20.f);
    if (inCampaign()) {
        // Each widget is checked before use, because the stage list or the map may be absent while
        // the scene itself is running.
        if (CampaignScene* scene = response::running<CampaignScene>()) {
            scene->hideLoading(0);
            if (LevelChoose* list = scene->getLevelChoose())
                if (engine::Button* claim = list->getBtnClear()) claim->setEnabled(false);
            if (engine::ScrollView* map = scene->getSvMap())
                if (engine::Node* container = map->getContainer())
                    if (engine::Node* marker = container->getChildByTag(CampaignMap::kMarkerBase + m->campaignId)) {
                        // Actions stop before the marker is hidden, so a running animation can't
                        // go on changing a marker that should stay out of sight.
                        marker->stopAllActions();
                        marker->setVisible(false);
                    }
        }
    }
    // Goes through the same model call as onUpdateCampResponse, with 2 as the open state and 1 as
    // the reward state.
    Campaign::getInstance()->updateCampaign(m->campaignId, 2, 1);
}

// Keeps the heroes' results and the items in the shared BattleLBInfo, which onLBInfoResponse also
// fills; neither handler clears the other's fields.
void CampaignResponses::onLBResultResponse(PacketLBResult* m) {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    info->heroResults = m->heroes;
    info->items = m->items;
    info->resultBlockKind = 0;
}

void CampaignResponses::onLBInfoResponse(PacketLBInfo* m) {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    info->resultKind = m->resultKind;
    info->resultFigures[0] = m->first;
    info->resultFigures[1] = m->second;
    info->resultFigures[2] = m->third;
    info->resultFigures[3] = m->fourth;
    info->pictureIndex = m->picture;
    info->firstStrength = m->firstStrength;
    info->secondStrength = m->secondStrength;
    // Comes after the figures are stored, so they are complete when the state changes. From here
    // inCampaign() is false, and stage-list and level-detail replies are ignored until the state
    // returns to the campaign.
    Player::getInstance()->setGameState(kGameStateBattleLoading);
    Battle::getInstance()->awaitingRecord = true;
}

// Remembers the campaign whose clear reward is pending. An id of zero or less leaves an earlier
// pending one untouched.
void CampaignResponses::onBattleRewardResponse(PacketBattleReward* m) {
    if (m->campaignId > 0) BattleLBInfo::getInstance()->pendingClearReward = m->campaignId;
}

void CampaignResponses::onHpLessResponse(PacketHpLess* m) {
    engine::Node* top = response::popupHost();
    if (!top) return;
    // The loading sign goes first, so it is gone whichever of the two notices follows, or if no
    // TipsSmall can be made.
    response::hideLoading(top, 0);
    if (BuildingListInfo::getInstance()->findBuilding(kMarketBuildId)) {
        TipsSmall* tips = TipsSmall::layer();
        if (!tips) return;
        // The type and the three arguments, campaign, stage and forced flag, are set before the
        // tip joins the scene.
        tips->setTipType(kTipSmallHpLess);
        tips->tipArg1 = m->campaignId;
        tips->tipArg2 = m->stageId;
        tips->tipArg3 = m->forced;
        // Touch on the host is switched off before the tip becomes its child, so this call can't
        // reach the tip.
        TouchSwitch::setAcceptTouch(top, false, true);
        top->addChild(tips);
        return;
    }
    if (engine::Node* layer = response::runningLayer())
        FloatingTip::flyTip(layer, "气血不足", engine::Color3B{255, 0, 0}, 20.f);
}

// Shows the rewards in the hometown and campaign states. A panel already open is refilled in
// place, so repeated replies don't stack panels.
void CampaignResponses::onMopupRewardResponse(PacketMopupReward* m) {
    const E_GameState state = Player::getInstance()->gameState;
    if (state != kGameStateHometown && state != kGameStateCampaign) return;
    // An unused first slot is taken to mean that there is no reward to show, and the later slots
    // aren't looked at.
    if (!m->slots[0].used()) return;
    if (MopupRewardLayer* shown = response::searched<MopupRewardLayer>(kTagMopupRewardLayer)) {
        shown->updateReward(m->slots.data(), m->number);
        return;
    }
    engine::Node* top = response::popupHost();
    if (!response::admitsPopup(top)) return;
    MopupRewardLayer* panel = MopupRewardLayer::layer();
    if (!panel) return;
    // The tag is what the search above goes by to find this panel when the next reply comes. The
    // rewards are filled in before the panel is added, so it never appears empty.
    panel->setTag(kTagMopupRewardLayer);
    panel->updateReward(m->slots.data(), m->number);
    TouchSwitch::setAcceptTouch(top, false, true);
    top->addChild(panel, kZPopup, kTagMopupRewardLayer);
}

// Changes the model alone; no open screen is refreshed from here.
void CampaignResponses::onUpdateCampResponse(PacketUpdateCamp* m) {
    Campaign::getInstance()->updateCampaign(m->campaignId, m->openState, m->rewardState);
}

void CampaignResponses::onUpdateCampLevelResponse(PacketUpdateCampLevel* m) {
    Campaign::getInstance()->updateCampLevel(m->campaignId, m->stageId, m->state);
}

void CampaignResponses::onStrategyListResponse(PacketStrategyList* m) {
    Campaign::getInstance()->setStrategy(m->count, m->strategies.data());
}
