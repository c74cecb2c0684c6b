/*
 * Shows the campaign buttons, paths and reward markers that the model's progress allows and turns
 * taps on them into actions. Loading the layout reveals the nodes once; afterwards a button tap
 * opens the stage list through the enclosing scene, while a marker tap is found by the layer's own
 * touch handler and sends a claim. Node tags double as campaign ids, so the layout and the model
 * have to number campaigns alike, from 1 upwards.
 */
#include "System/Campaign/CampaignMap.h"

#include "Network/AppServerBattle.h"
#include "Network/AppServerCampaign.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/ShakeAction.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignMotion.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"

namespace {
constexpr float kClaimTimeout = 10.f;
}

CampaignMap* CampaignMap::create() { return engine::createAutoreleased<CampaignMap>(); }

bool CampaignMap::init() {
    if (!PlatformLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CampaignMap::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

engine::ControlHandler CampaignMap::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(CampaignMap, onCampaign)});
}

void CampaignMap::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    Campaign* c = Campaign::getInstance();
    for (int i = 1; i <= c->campaignListCount; ++i) {
        auto* button = dynamic_cast<engine::Button*>(getChildByTag(i));
        // The first missing button ends the loop, so buttons must be tagged without gaps.
        if (!button) break;
        // The path belongs to the campaign it starts from: for i = 3 it is tag 102, leading from
        // campaign 2 to 3. Campaign 1 has none before it.
        if (i >= 2)
            if (engine::Node* path = getChildByTag(kPathBase + i - 1)) path->setVisible(true);
        button->setEnabled(true);
        button->setVisible(true);
        if (i == c->campaignListCount) campaign_motion::pulse(button, 0.9f, 1.1f);
        const S_CampData* record = c->getCampData(i);
        // A campaign without a record gets no marker, even when the count covers it.
        if (record && record->rewardState == 0)
            if (engine::Node* marker = getChildByTag(kMarkerBase + i)) {
                marker->setVisible(true);
                marker->runAction(ShakeAction(1.3f, 15.f, true));
            }
    }
}

// The scene is the grandparent only because the map is the scroll view's direct container. Null
// while the map is not attached that deep.
engine::Node* CampaignMap::campaignScene() const {
    engine::Node* view = getParent();
    return view ? view->getParent() : nullptr;
}

void CampaignMap::openCampaingn(int campaign) {
    engine::Node* scene = campaignScene();
    if (scene && scene->isAcceptTouch()) TouchSwitch::setAcceptTouch(scene, false, true);
    auto* owner = dynamic_cast<CampaignScene*>(scene);
    LevelChoose* list = owner ? owner->getLevelChoose() : nullptr;
    // The flag is true only while no selection is stored, so a list reopened from storedCampaign
    // gets false.
    if (list) list->initWithCampaign(campaign, Campaign::getInstance()->storedCampaign == 0);
}

void CampaignMap::onCampaign(engine::Object* sender, unsigned) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) openCampaingn(node->getTag());
}

void CampaignMap::onMFB() {
    if (engine::Node* scene = campaignScene()) TouchSwitch::setAcceptTouch(scene, false, true);
    BattleRequests::get()->sendMFBList();
}

void CampaignMap::stopShine() {
    if (engine::Node* button = getChildByTag(Campaign::getInstance()->highestCampaignId)) button->stopAllActions();
}

bool CampaignMap::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void CampaignMap::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // Runs from the newest campaign down, so where markers overlap the later campaign wins, and
    // the return lets one touch claim a single reward. Hidden markers are skipped, which leaves
    // campaigns without an open reward untappable.
    for (int n = Campaign::getInstance()->campaignListCount; n >= 1; --n) {
        engine::Node* marker = getChildByTag(kMarkerBase + n);
        if (!marker || !marker->isVisible() || !marker->isAcceptTouch()) continue;
        if (!NodeHelpers::isTouchInside(marker, touch, false)) continue;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // The indicator is looked for on the running scene's first child; without one the claim is
        // still sent.
        if (running && running->childrenCount() > 0)
            if (LoadingIndicator* indicator = LoadingIndicator::of(running->childAt(0)))
                indicator->displayLoading(kClaimTimeout, true, engine::Point());
        CampaignRequests::get()->sendLevelClear(n);
        TapRule::clean(touch);
        return;
    }
}
