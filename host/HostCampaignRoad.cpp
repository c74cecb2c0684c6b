#include "HostCampaignRoad.h"

#include <string>
#include <typeinfo>

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Platform/NodeHelpers.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Campaign/CampaignMap.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Campaign/LevelDetailNew.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

enum E_CampaignStep {
    kStepOff,
    kStepWaitHome,
    kStepWaitMap,
    kStepWaitList,
    kStepWaitDetail,
    kStepWaitResult,
    kStepWaitListBack,
    kStepDone,
};

E_CampaignStep g_step = kStepOff;
const engine::Node* g_lastLayer = nullptr;
std::string g_lastLayerName;

engine::Node* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->childrenCount() > 0 ? scene->childAt(0) : nullptr;
}

std::string layerName(engine::Node* layer) {
    if (dynamic_cast<CampaignScene*>(layer)) return "CampaignScene";
    if (!layer) return "none";
    // The type's name without its length prefix.
    std::string name = typeid(*layer).name();
    const size_t letters = name.find_first_not_of("0123456789");
    return letters == std::string::npos ? name : name.substr(letters);
}

void press(engine::Button* button, const char* what) {
    engine::log("road: campaign: tap %s", what);
    button->sendActionsForControlEvents(engine::kControlEventTouchUpInside);
}

// The list is in place and takes touches: its slide has ended.
bool listReady(LevelChoose* list) {
    return list && list->isVisible() && list->isAcceptTouch() && list->getPosition() == engine::Point(0, 0) &&
           list->gridContainer() && list->gridContainer()->childrenCount() > 0;
}

BattleOverLayer* findResult(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* result = dynamic_cast<BattleOverLayer*>(node)) return result;
    for (engine::Node* child : node->getChildren())
        if (BattleOverLayer* result = findResult(child)) return result;
    return nullptr;
}

}  // namespace

void startCampaignRoad() { g_step = kStepWaitHome; }

void traceCampaignRoad() {
    if (g_step == kStepOff || g_step == kStepDone) return;
    engine::Node* layer = runningLayer();
    if (layer != g_lastLayer) {
        g_lastLayer = layer;
        const std::string name = layerName(layer);
        if (name != g_lastLayerName) engine::log("road: campaign: scene %s", name.c_str());
        g_lastLayerName = name;
    }
    auto* scene = dynamic_cast<CampaignScene*>(layer);
    switch (g_step) {
        case kStepWaitHome:
            if (Player::getInstance()->gameState == kGameStateHometown && AppConnect::client()->online) {
                engine::log("road: campaign: asking for the campaigns");
                AppConnect::server()->sendCampAll();
                g_step = kStepWaitMap;
            }
            break;
        case kStepWaitMap:
            if (scene && scene->isAcceptTouch() && scene->getMap()) {
                if (auto* button = dynamic_cast<engine::Button*>(scene->getMap()->getChildByTag(1))) {
                    press(button, "campaign 1");
                    g_step = kStepWaitList;
                }
            }
            break;
        case kStepWaitList: {
            LevelChoose* list = scene ? scene->getLevelChoose() : nullptr;
            if (!listReady(list)) break;
            for (engine::Node* cell : list->gridContainer()->getChildren()) {
                auto* button = dynamic_cast<engine::Button*>(cell->getChildByTag(cell->getTag()));
                if (button && button->isEnabled()) {
                    press(button, ("stage " + std::to_string(cell->getTag())).c_str());
                    g_step = kStepWaitDetail;
                    break;
                }
            }
            break;
        }
        case kStepWaitDetail: {
            LevelChoose* list = scene ? scene->getLevelChoose() : nullptr;
            auto* detail = list ? dynamic_cast<LevelDetailNew*>(NodeHelpers::getChildByTag(list, kTagLevelDetailNew, true))
                                : nullptr;
            if (detail && detail->isVisible() && detail->stageId > 0 && detail->getPosition() == engine::Point(0, 0) &&
                detail->btnBattle && detail->btnBattle->isVisible()) {
                engine::log("road: campaign: detail of stage %d", detail->stageId);
                press(detail->btnBattle, "battle");
                g_step = kStepWaitResult;
            }
            break;
        }
        case kStepWaitResult:
            // The result panel's close ends the battle the way its close button does.
            if (findResult(layer)) {
                engine::log("road: campaign: close the result");
                Battle::getInstance()->changeState(kBattleStateClose, nullptr);
                g_step = kStepWaitListBack;
            }
            break;
        case kStepWaitListBack:
            if (scene && listReady(scene->getLevelChoose())) {
                engine::log("road: campaign: stage list of campaign %d back", scene->getLevelChoose()->campaignId());
                g_step = kStepDone;
            }
            break;
        default:
            break;
    }
}
