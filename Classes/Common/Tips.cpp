/*
 * Fills the pop-up and turns its buttons into world-map requests. The caller sets targetId,
 * placeId or mapId beforehand, since the handlers send those fields as they stand. The fight
 * handlers reset the battle model, write its type and scene row, send the request and then close
 * through onClose, which also gives the host its touches back. Doubling a mine takes a detour
 * through a TipsSmall dialog that calls back into onHarvest, and investing reads its price from
 * the cost label on screen.
 */
#include "Common/Tips.h"

#include <cstdlib>

#include "Common/TipsSmall.h"
#include "Config/CampaignTables.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/HometownScene.h"
#include "System/Mail/Email.h"
#include "System/Mail/SendEmailLayer.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

namespace {

constexpr int kZHarvestDialog = 11;
constexpr int kZComposer = 10;

void setLabel(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// The number a cost label shows (its leading decimal digits; 0 when there are none).
int shownNumber(engine::Node* label) {
    std::string text;
    if (label) label->nodeText(text);
    // atoi stops at the first non-digit, so a label showing "200 gold" gives 200.
    return std::atoi(text.c_str());
}

}  // namespace

void copyPVPBattleScene(int row) {
    ConfigPVPBattle* table = ConfigPVPBattle::getInstance();
    const PVPBattle* scene = table ? table->getItem(row) : nullptr;
    if (!scene) return;
    Battle* battle = Battle::getInstance();
    battle->battleMusic = scene->sound;
    battle->background = scene->background;
    battle->backgroundSheet = scene->plist;
}

Tips* Tips::create() { return engine::createAutoreleased<Tips>(); }

Tips* Tips::layer() {
    engine::LoaderLibrary::shared()->registerLoader<Tips>(kLoaderName);
    return dynamic_cast<Tips*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* Tips::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layout cannot be read, the scene is still returned, only without a pop-up in it.
    if (Tips* popup = layer()) {
        popup->ownScene = true;
        scene->addChild(popup);
    }
    return scene;
}

bool Tips::init() {
    if (!PlatformLayer::init()) return false;
    setTag(kTagTips);
    setTouchEnabled(true);
    return true;
}

namespace {

const S_Member<Tips> kMembers[] = {
    MEMBERS(Tips, sprHead, ttfBusy, ttfTerritory, ttfShare, ttfEcono1, ttfEcono2, ttfEcono3, ttfEconoCost1,
        ttfEconoCost2, ttfEconoCost3, ttfEconoTip)
};

}  // namespace

bool Tips::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler Tips::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(Tips, onClose, onMainCity, onAgainst, onOccupationMine,
        onOccupationSpirit, onGiveUp, onHarvest, onEcono1, onEcono2, onEcono3, onEmail)});
}

void Tips::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A repeated load callback stops here, so the tag is set and missing members are reported once
    // per pop-up.
    if (m_didLoad) return;
    m_didLoad = true;
    setTag(kTagTips);
    reportMissingMembers(this, kMembers, "Tips");
}

void Tips::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool Tips::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// A pop-up made by scene() sits inside a wrapper scene, so the node it was opened over is one
// level further up. Without a parent the result is null.
engine::Node* Tips::host() const {
    engine::Node* parent = getParent();
    if (ownScene && parent) return parent->getParent();
    return parent;
}

void Tips::viewTipsNode(int tag) {
    if (engine::Node* node = getChildByTag(tag)) node->setVisible(true);
    shownNode = tag;
}

// Example: territory 3 of maximum 8 shows "3/8" and 300 / 8 = "37%", rounded down. The product is
// taken in 64 bits so that a large territory times 100 cannot overflow. The economy tip depends on
// econoTip, which has to be set before this call.
void Tips::setEconoData(int busy, int territory, int maximum, int, int cost1, int cost2, int cost3) {
    setLabel(ttfBusy, std::to_string(busy));
    setLabel(ttfEconoCost1, std::to_string(cost1));
    setLabel(ttfEconoCost2, std::to_string(cost2));
    setLabel(ttfEconoCost3, std::to_string(cost3));
    if (maximum < 0) {
        setLabel(ttfTerritory, std::to_string(territory) + "/--");
        setLabel(ttfShare, "- -");
    } else {
        setLabel(ttfTerritory, std::to_string(territory) + "/" + std::to_string(maximum));
        // Without a maximum above 0 there is no share to show.
        if (maximum == 0)
            setLabel(ttfShare, "- -");
        else
            setLabel(ttfShare, std::to_string(static_cast<int64_t>(territory) * 100 / maximum) + "%");
    }
    if (ttfEconoTip) ttfEconoTip->setVisible(econoTip > 0);
}

void Tips::onClose(engine::Object*, unsigned) {
    // The host is looked up before the removal, because it is reached through the parent link that
    // the removal cuts.
    engine::Node* target = host();
    if (getParent() && target) TouchSwitch::setAcceptTouch(target, true, true);
    removeFromParent();
}

void Tips::onMainCity(engine::Object*, unsigned) {
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
    PlatformServices::ignorInteractionEvents(true, 0, false);
    response::replaceScene(HometownScene::scene());
}

void Tips::onAgainst(engine::Object*, unsigned) {
    Email::getInstance()->revengeTargetId = targetId;
    Battle* battle = Battle::getInstance();
    // The reset comes before the type and scene are written, so it cannot wipe them.
    battle->reset();
    battle->battleType = kBattleTypeAgainst;
    copyPVPBattleScene(kPVPRowAgainst);
    WorldMapRequests::get()->sendAgainst(targetId, 1, 0);
    auto* target = dynamic_cast<LoadingIndicator*>(host());
    // Closing may drop the last reference to this pop-up; the extra one keeps it alive until the
    // handler ends. The host was fetched earlier for the same reason as in onClose.
    retain();
    onClose(nullptr, 0);
    if (target) target->displayLoading(kAttackLoading, true, engine::Point());
    release();
}

void Tips::mineFight(int battleType, int pvpRow) {
    Battle* battle = Battle::getInstance();
    battle->reset();
    battle->battleType = battleType;
    copyPVPBattleScene(pvpRow);
    WorldMapRequests::get()->sendMineFighting(placeId, 0);
    onClose(nullptr, 0);
}

void Tips::onOccupationMine(engine::Object*, unsigned) { mineFight(kBattleTypeMine, kPVPRowMine); }

void Tips::onOccupationSpirit(engine::Object*, unsigned) { mineFight(kBattleTypeSpirit, kPVPRowSpirit); }

void Tips::onGiveUp(engine::Object*, unsigned) {
    WorldMapRequests::get()->sendGiveUpMine(placeId);
    onClose(nullptr, 0);
}

// Runs twice for one doubling. A press has a sender and only opens the confirm dialog as a child
// of this pop-up; the dialog's confirm then finds the pop-up by kTagTips and calls again with
// null, which sends the request. Closing the pop-up takes the child dialog with it.
void Tips::onHarvest(engine::Object* sender, unsigned) {
    if (sender) {
        presentTipsSmall(this, kZHarvestDialog, [](TipsSmall* dialog) { dialog->setTipType(kTipSmallDoubleMine, 0); });
        return;
    }
    WorldMapRequests::get()->sendDoubleMine(placeId);
    onClose(nullptr, 0);
}

// The amount sent is the number on the label, so setEconoData must have filled it. The pop-up
// stays open afterwards.
void Tips::invest(engine::Node* costLabel) {
    WorldMapRequests::get()->sendMapInvest(mapId, shownNumber(costLabel));
}

void Tips::onEcono1(engine::Object*, unsigned) { invest(ttfEconoCost1); }
void Tips::onEcono2(engine::Object*, unsigned) { invest(ttfEconoCost2); }
void Tips::onEcono3(engine::Object*, unsigned) { invest(ttfEconoCost3); }

void Tips::onEmail(engine::Object*, unsigned) {
    engine::Node* screen = response::runningLayer();
    // The tag check keeps a second press from stacking another composer. Touches on the screen go
    // off only once the composer has loaded, so a failed load leaves the screen usable.
    if (!screen || screen->getChildByTag(kTagSendEmailLayer)) return;
    SendEmailLayer* composer = SendEmailLayer::layer();
    if (!composer) return;
    TouchSwitch::setAcceptTouch(screen, false, true);
    screen->addChild(composer, kZComposer, kTagSendEmailLayer);
}
