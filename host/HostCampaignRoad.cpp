/*
 * Walks a fixed chain of steps through the campaign and then the elite dungeon, one poll per
 * frame. g_step is the only progress kept: each poll looks up the running layer afresh, checks
 * that the screen the step needs is ready, acts, and moves on only when the action was taken.
 * Otherwise the same step is tried again on the next frame, without a time limit. The campaign
 * steps are handled in traceCampaignRoad, which hands the elite ones to traceEliteRoad; both share
 * the list, detail and result helpers.
 */
#include "HostCampaignRoad.h"

#include "HostTap.h"

#include <string>
#include <typeinfo>

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Platform/NodeHelpers.h"
#include "Platform/ShownNodes.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Campaign/CampaignMap.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Campaign/LevelDetailNew.h"
#include "System/Campaign/SFBDetailLayer.h"
#include "System/Campaign/SFBListLayer.h"
#include "System/Campaign/SFBScene.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

// Each waiting step names the screen it needs before it acts. Off and Done are both idle.
enum E_CampaignStep {
    kStepOff,
    kStepWaitHome,
    kStepWaitMap,
    kStepWaitList,
    kStepWaitDetail,
    kStepWaitResult,
    kStepWaitListBack,
    kStepWaitElite,
    kStepWaitEliteList,
    kStepWaitEliteDetail,
    kStepWaitEliteResult,
    kStepWaitEliteBack,
    kStepDone,
};

E_CampaignStep g_step = kStepOff;
// Only compared, never dereferenced, so it may outlive the layer it points to.
const engine::Node* g_lastLayer = nullptr;
std::string g_lastLayerName;

engine::Node* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->childrenCount() > 0 ? scene->childAt(0) : nullptr;
}

// For other layers the name comes from typeid: "11BattleScene" becomes "BattleScene".
std::string layerName(engine::Node* layer) {
    if (dynamic_cast<CampaignScene*>(layer)) return "CampaignScene";
    if (dynamic_cast<SFBScene*>(layer)) return "SFBScene";
    // Has to precede typeid, which throws std::bad_typeid when given a dereferenced null pointer.
    if (!layer) return "none";
    // The type's name without its length prefix.
    std::string name = typeid(*layer).name();
    const size_t letters = name.find_first_not_of("0123456789");
    return letters == std::string::npos ? name : name.substr(letters);
}

// Touches the button where it is shown; false (the road waits) while it cannot take the touch.
bool press(engine::Button* button, const char* what) {
    if (!readyForTap(button, what)) return false;
    engine::log("road: campaign: tap %s", what);
    tapButton(button);
    return true;
}

// A stage list (the campaign's or the elite dungeon's) is in place and takes touches: its slide has
// ended.
template <class List>
bool listReady(List* list) {
    // The position must equal (0, 0) exactly, so a list still on its way is not tapped. A list
    // without cells counts as not ready, and the step waits.
    return list && list->isVisible() && list->isAcceptTouch() && list->getPosition() == engine::Point(0, 0) &&
           list->gridContainer() && list->gridContainer()->childrenCount() > 0;
}

// Taps the first open stage of a ready list; false while none is open.
template <class List>
bool pressFirstOpenStage(List* list, const char* kind) {
    for (engine::Node* cell : list->gridContainer()->getChildren()) {
        // A cell holds its button under the cell's own tag: the cell tagged 3 is asked for its
        // child tagged 3, and the log then says "stage 3".
        auto* button = dynamic_cast<engine::Button*>(cell->getChildByTag(cell->getTag()));
        // Returns the result of the press even when it fails, so a later stage is never tapped in
        // place of the first open one; the next frame tries the same one again.
        if (button && button->isEnabled()) return press(button, (std::string(kind) + std::to_string(cell->getTag())).c_str());
    }
    return false;
}

// Taps the battle button of the list's stage detail once the detail has dropped in.
template <class Detail>
bool pressDetailBattle(engine::Node* list, int tag, const char* road) {
    auto* detail = list ? dynamic_cast<Detail*>(NodeHelpers::getChildByTag(list, tag, true)) : nullptr;
    // Visible and at rest is not enough: stageId must be above zero and the button present and
    // visible before the tap.
    if (!(detail && detail->isVisible() && detail->stageId > 0 && detail->getPosition() == engine::Point(0, 0) &&
          detail->btnBattle && detail->btnBattle->isVisible()))
        return false;
    // Asked here as well as in press, so that the stage line below is not logged on every frame
    // spent waiting.
    if (!readyForTap(detail->btnBattle, "battle")) return false;
    engine::log("road: %s: detail of stage %d", road, detail->stageId);
    return press(detail->btnBattle, "battle");
}

// Depth first and including the node itself, so the result view is found at whatever depth it
// sits.
BattleOverLayer* findResult(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* result = dynamic_cast<BattleOverLayer*>(node)) return result;
    for (engine::Node* child : node->getChildren())
        if (BattleOverLayer* result = findResult(child)) return result;
    return nullptr;
}

// Touches the result's close button (a victory's or a defeat's) once it takes a tap.
bool closeResult(engine::Node* layer, const char* road) {
    BattleOverLayer* result = findResult(layer);
    if (!result) return false;
    engine::Control* close = ShownNodes::shownControl("onClose", result);
    // Second choice only: a shown "onClose" control is taken first.
    if (!close) close = ShownNodes::shownControl("onClose2", result);
    if (!readyForTap(close, "close")) return false;
    engine::log("road: %s: close the result", road);
    tapButton(close);
    return true;
}

// The elite part of the road: the elite dungeon as the home HUD's button asks for it, the first
// campaign's page, its first open stage, the detail's battle button and the result's close.
void traceEliteRoad(engine::Node* layer) {
    // Null while another layer is in front, such as during the battle; the list is then null too
    // and the steps that need it simply wait. The result step works from the layer instead.
    auto* scene = dynamic_cast<SFBScene*>(layer);
    SFBListLayer* list = scene ? scene->getList() : nullptr;
    switch (g_step) {
        case kStepWaitElite:
            if (scene) {
                engine::Node* page = scene->pageOf(1);
                // The last child of campaign 1's page is taken as its enter button; if it is no
                // button, the step keeps waiting.
                auto* enter = page && page->childrenCount() ? dynamic_cast<engine::Button*>(page->getChildren().back())
                                                            : nullptr;
                if (enter && press(enter, "elite campaign 1")) g_step = kStepWaitEliteList;
            }
            break;
        case kStepWaitEliteList:
            if (listReady(list) && pressFirstOpenStage(list, "elite stage ")) g_step = kStepWaitEliteDetail;
            break;
        case kStepWaitEliteDetail:
            if (pressDetailBattle<SFBDetailLayer>(list, kTagStageDetail, "elite")) g_step = kStepWaitEliteResult;
            break;
        case kStepWaitEliteResult:
            if (closeResult(layer, "elite")) g_step = kStepWaitEliteBack;
            break;
        case kStepWaitEliteBack:
            // The same readiness test as before the battle: a list that is back and at rest ends
            // the road.
            if (listReady(list)) {
                engine::log("road: elite: stage list of elite campaign %d back", list->campaignId());
                g_step = kStepDone;
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Sets only the step, so calling it again starts the road over from the home city.
void startCampaignRoad() { g_step = kStepWaitHome; }

void traceCampaignRoad() {
    if (g_step == kStepOff || g_step == kStepDone) return;
    engine::Node* layer = runningLayer();
    if (layer != g_lastLayer) {
        g_lastLayer = layer;
        const std::string name = layerName(layer);
        // The name is compared as well as the pointer, so a new layer of the same class is not
        // logged a second time.
        if (name != g_lastLayerName) engine::log("road: campaign: scene %s", name.c_str());
        g_lastLayerName = name;
    }
    auto* scene = dynamic_cast<CampaignScene*>(layer);
    switch (g_step) {
        case kStepWaitHome:
            // Both are needed: the home city reached and the connection online. The step changes
            // in the same call, so the request goes out once.
            if (Player::getInstance()->gameState == kGameStateHometown && AppConnect::client()->online) {
                engine::log("road: campaign: asking for the campaigns");
                AppConnect::server()->sendCampAll();
                g_step = kStepWaitMap;
            }
            break;
        case kStepWaitMap:
            if (scene && scene->isAcceptTouch() && scene->getMap()) {
                // The map's child tagged 1 is campaign 1's button.
                auto* button = dynamic_cast<engine::Button*>(scene->getMap()->getChildByTag(1));
                if (button && press(button, "campaign 1")) g_step = kStepWaitList;
            }
            break;
        case kStepWaitList: {
            LevelChoose* list = scene ? scene->getLevelChoose() : nullptr;
            if (listReady(list) && pressFirstOpenStage(list, "stage ")) g_step = kStepWaitDetail;
            break;
        }
        case kStepWaitDetail:
            // A null list is allowed here: it finds no detail, so the step waits.
            if (pressDetailBattle<LevelDetailNew>(scene ? scene->getLevelChoose() : nullptr, kTagLevelDetailNew,
                                                  "campaign"))
                g_step = kStepWaitResult;
            break;
        case kStepWaitResult:
            // Given the running layer, not the campaign scene, because the result view is searched
            // for in whatever is in front.
            if (closeResult(layer, "campaign")) g_step = kStepWaitListBack;
            break;
        case kStepWaitListBack:
            if (scene && listReady(scene->getLevelChoose())) {
                engine::log("road: campaign: stage list of campaign %d back", scene->getLevelChoose()->campaignId());
                engine::log("road: elite: asking for the elite dungeon");
                // The first half ends here; from the next poll the default case below carries the
                // road on.
                AppConnect::server()->sendSFBAll();
                g_step = kStepWaitElite;
            }
            break;
        default:
            // Only elite steps get here: Off and Done returned at the top and the campaign steps
            // have their own cases.
            traceEliteRoad(layer);
            break;
    }
}
