/*
 * Runs the dialog from its layout to its removal and turns its buttons into requests or scene
 * changes. At home the levy, buy, task, mine and fight buttons first close the dialog and then act
 * on the running screen; away from home all but the task button leave a jump code in the player
 * model and replace the scene. The buy box is a mode of its own: initBuyTips creates the edit box
 * and its delegate, typed text flows through parseAmount and costOf into the cost label, and
 * closeBox takes both down. Touch acceptance changes hands at these steps, so opening and closing
 * must stay paired.
 */
#include "Common/LackLayer.h"

#include <limits>

#include "Common/MainUINewLayer.h"
#include "Common/TextPattern.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerMission.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Building/BuildingMessages.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/NineSliceSprite.h"
#include "engine/TextLabel.h"

namespace {

constexpr int kJumpCityHall = 118;
constexpr int kZMineArea = 10;
constexpr float kTipSize = 20.f;
constexpr float kFontSize = 24.f;
constexpr float kFontSizeRetina = 12.f;
const engine::Color3B kRed{255, 0, 0};

// The members are bound as plain nodes, so the cast finds out whether one is a label. A null node
// or another kind of node is left alone.
void setLabel(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// A null node gives an empty string, which parseAmount turns into -1, so a missing label counts as
// no known cost.
std::string textOfLabel(engine::Node* node) {
    std::string out;
    if (node) node->nodeText(out);
    return out;
}

}  // namespace

// Looks the dialog up by tag on each change and holds no pointer to it. Text that is empty or does
// not parse leaves the cost label as it was.
void LackEbDelegate::editBoxTextChanged(engine::EditBox*, const std::string& text) {
    if (text.empty()) return;
    auto* lack = response::searched<LackLayer>(kTagLackLayer);
    if (!lack) return;
    const int64_t amount = LackLayer::parseAmount(text);
    if (amount >= 0) lack->updateCostGold(amount);
}

LackLayer* LackLayer::create() { return engine::createAutoreleased<LackLayer>(); }

// The loader has to be registered before the read, so that the reader can build the root node as
// this class. The cast gives null for any other root, and callers check for it.
LackLayer* LackLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<LackLayer>(kLoaderName);
    return dynamic_cast<LackLayer*>(engine::LayoutReader::read(kLayoutFile));
}

// Wraps the dialog in a scene of its own. ownScene tells host() that the direct parent is only
// this wrapper. If the layout gives no dialog, the scene comes back empty.
engine::Scene* LackLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LackLayer* dialog = layer()) {
        dialog->ownScene = true;
        scene->addChild(dialog);
    }
    return scene;
}

bool LackLayer::init() {
    if (!PlatformLayer::init()) return false;
    // Set only once the base class is initialised; onExit and the destructor clear it again.
    Player::getInstance()->lackPanelOpen = 1;
    setTouchEnabled(true);
    return true;
}

LackLayer::~LackLayer() {
    // The edit box holds a raw pointer to the delegate, and m_delegate dies with this object, so
    // the pointer has to be taken back first.
    if (m_editBox) m_editBox->setDelegate(nullptr);
    Player::getInstance()->lackPanelOpen = 0;
}

void LackLayer::onExit() {
    // However the dialog goes, the shortage flag goes with it.
    Player::getInstance()->lackPanelOpen = 0;
    PlatformLayer::onExit();
}

namespace {

// bindMember fills the fields from this table and layoutDidLoad checks against it, so a node
// expected from the layout must be listed here.
const S_Member<LackLayer> kMembers[] = {
    MEMBERS(LackLayer, nodeBuy, btnConfirm, spr9Number, ttfCostGold, ttfPrice)
};

}  // namespace

bool LackLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler LackLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(LackLayer, onClose, onLevy, onBuy, onTask, onMine, onFight, onConfirm,
        onCancel)});
}

void LackLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "LackLayer");
}

void LackLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool LackLayer::onTouchBegan(engine::Touch*) { return true; }

// The node the dialog was opened on: its parent, or one level further up when scene() wrapped it.
// Null when there is no such node, for instance while the wrapper is the root.
engine::Node* LackLayer::host() const {
    engine::Node* parent = getParent();
    if (ownScene && parent) return parent->getParent();
    return parent;
}

bool LackLayer::hostIsBar() const {
    engine::Node* h = host();
    return dynamic_cast<HomeUINewLayer*>(h) || dynamic_cast<MainUINewLayer*>(h);
}

bool LackLayer::atHome() const { return Player::getInstance()->gameState == kGameStateHometown; }

// The target is worked out before the removal because host() goes through getParent(). A dialog
// opened from the HUD or the menu bar gives touches back to the running screen, one opened from a
// panel gives them back to that panel.
void LackLayer::onClose(engine::Object*, unsigned) {
    engine::Node* target = hostIsBar() ? response::runningLayer() : host();
    if (getParent() && target) TouchSwitch::setAcceptTouch(target, true, true);
    Player::getInstance()->lackPanelOpen = 0;
    removeFromParent();
}

// Host and bar are read first, since the parent is gone after the removal. The dialog may be
// destroyed when this returns, so callers must not use its members afterwards; they go on with
// locals, constants and singletons.
void LackLayer::closeAway() {
    engine::Node* h = host();
    const bool bar = hostIsBar();
    Player::getInstance()->lackPanelOpen = 0;
    // Keeps the object alive across its own removal until the matching release below.
    retain();
    removeFromParent();
    if (bar) {
        if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, true, true);
    } else if (h && h != response::runningLayer() && h->getParent()) {
        // The panel the dialog was opened from goes with it; the screen itself stays.
        h->removeFromParent();
    }
    release();
}

// The jump fields are filled before the hometown scene is created, so that it can find them. The
// dialog is not closed here; onExit clears the shortage flag when the old scene goes.
void LackLayer::goHome(int jumpCode) {
    Player* player = Player::getInstance();
    player->jumpFlag = 1;
    player->jumpTarget = jumpCode;
    response::replaceScene(HometownScene::scene());
}

// Levy and buy share this road: jumpFlag is set for both, levyTabFlag only for buying. Away from
// home the scene change does the rest, at home the building is asked for directly.
void LackLayer::levyRoad(bool buy) {
    Player* player = Player::getInstance();
    player->jumpFlag = 1;
    if (buy) player->levyTabFlag = 1;
    if (!atHome()) {
        goHome(kJumpCityHall);
        return;
    }
    // Buying always concerns the player's own city hall, while a levy goes to the owner of the
    // building list currently held.
    const int owner = buy ? player->playerId : PacketBuildingList::getInstance()->ownerId;
    closeAway();
    if (auto* home = response::running<HometownScene>()) {
        home->awaitingReply = true;
        home->displayLoading(kLoadingSeconds, true, engine::Point());
    }
    HometownRequests::get()->sendBuildingCheck(owner, 1, 1);
}

void LackLayer::onLevy(engine::Object*, unsigned) { levyRoad(false); }

void LackLayer::onBuy(engine::Object*, unsigned) { levyRoad(true); }

// True means the function is still closed and the tip has been shown. Callers then return at once,
// with the dialog still open.
bool LackLayer::refused(int function, const char* text) {
    if (Player::getInstance()->isFuncOpened(function)) return false;
    FloatingTip::flyTip(this, PlatformServices::localizedString(text), kRed, kTipSize);
    return true;
}

void LackLayer::onTask(engine::Object*, unsigned) {
    if (refused(kFunctionTask, "该功能还没开放！")) return;
    if (atHome()) {
        closeAway();
        if (auto* home = response::running<HometownScene>()) {
            home->awaitingReply = true;
            home->displayLoading(kLoadingSeconds, true, engine::Point());
        }
    } else {
        // Away from home only the dialog goes and the panel beneath it stays. The loading
        // indicator is looked up after the removal, when the dialog is out of the tree.
        Player::getInstance()->lackPanelOpen = 0;
        removeFromParent();
        if (auto* top = dynamic_cast<LoadingIndicator*>(response::topLayer(true)))
            top->displayLoading(kLoadingSeconds, true, engine::Point());
    }
    MissionRequests::get()->sendMissionCheck();
}

void LackLayer::onMine(engine::Object*, unsigned) {
    if (refused(kFunctionMine, "该功能还没开发！")) return;
    if (!atHome()) {
        goHome(kTagMineAreaLayer);
        return;
    }
    closeAway();
    engine::Node* screen = response::runningLayer();
    // A chooser already on the screen is not added twice, and no second list is requested.
    if (!screen || screen->getChildByTag(kTagMineAreaLayer)) return;
    MineAreaLayer* chooser = MineAreaLayer::layer();
    if (!chooser) return;
    // Touches go off before the chooser is added, so the switch cannot reach the chooser itself.
    TouchSwitch::setAcceptTouch(screen, false, true);
    screen->addChild(chooser, kZMineArea, kTagMineAreaLayer);
    BattleRequests::get()->sendMineList();
}

void LackLayer::onFight(engine::Object*, unsigned) {
    if (refused(kFunctionFight, "该功能还没开发！")) return;
    if (!atHome()) {
        goHome(555666);
        return;
    }
    closeAway();
    Campaign::getInstance()->reset();
    if (auto* screen = dynamic_cast<LoadingIndicator*>(response::runningLayer()))
        screen->displayLoading(kLoadingSeconds, true, engine::Point());
    BattleRequests::get()->sendAggressionList(0);
}

// Accepts digits only, so "-5" and "1 0" give -1 while "007" gives 7. The length limit comes first
// and protects the loop: ten digits reach at most 9999999999, far inside 64 bits. The last check
// then takes 2147483647 and turns 2147483648 into -1.
int64_t LackLayer::parseAmount(const std::string& text) {
    if (text.empty() || text.size() > static_cast<size_t>(kMaxAmountLength)) return -1;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= std::numeric_limits<int32_t>::max() ? value : -1;
}

int64_t LackLayer::costOf(int64_t amount, int rate) {
    if (amount <= 0) return 0;
    // Only what a request can carry has a price; it keeps n(n+1)/2 inside 64 bits.
    if (rate < 1 || amount > std::numeric_limits<int32_t>::max()) return -1;
    // Whole multiples of the rate only. At rate 100, an amount of 500 gives n = 5 and costs 15,
    // while 50 gives n = 0 and is raised to 1 at the end.
    const int64_t n = amount / rate;
    int64_t cost = n * (n + 1) / 2;
    // The surcharge starts with the eleventh unit. At rate 100, n = 10 costs 55, n = 11 costs 66 +
    // 100 = 166, and n = 25 costs 325 + 1500 = 1825.
    if (n > 10) cost += static_cast<int64_t>(rate) * (n - 10);
    return cost < 1 ? 1 : cost;
}

void LackLayer::updateCostGold(int64_t amount) {
    const int64_t cost = costOf(amount, Player::getInstance()->silverPerGold);
    if (cost < 0) return;
    setLabel(ttfCostGold, std::to_string(cost));
}

void LackLayer::onConfirm(engine::Object*, unsigned) {
    const std::string text = m_editBox ? m_editBox->getText() : std::string();
    if (text.empty()) {
        FloatingTip::flyTip(this, PlatformServices::localizedString("银币数量不能为空！"), kRed, kTipSize);
        return;
    }
    const int64_t amount = parseAmount(text);
    // The cost the label shows: the estimate of this amount, or (without a rate) what it still reads.
    int64_t cost = amount < 0 ? -1 : costOf(amount, Player::getInstance()->silverPerGold);
    if (amount >= 0 && cost < 0) cost = parseAmount(textOfLabel(ttfCostGold));
    // Read as unsigned 32 bits and widened, so the comparison with the 64-bit cost mixes no signs.
    const int64_t gold = static_cast<uint32_t>(Player::getInstance()->gold);
    // An amount that does not fit the request, or a cost above the gold, buys nothing.
    if (amount < 0 || cost < 0 || gold < cost) {
        FloatingTip::flyTip(this, PlatformServices::localizedString("您的金币不足！"), kRed, kTipSize);
        return;
    }
    // The cast loses nothing, because parseAmount has already limited the amount to an int. The
    // box stays open here; clearEditBox closes it.
    HometownRequests::get()->sendBuySilver(static_cast<int>(amount));
}

// The box lets go of the delegate before m_delegate is destroyed, otherwise it would keep a
// dangling pointer. The null m_editBox then tells clearEditBox and the destructor that nothing is
// left to undo. Without an edit box the panel is still hidden and the dialog still gets its
// touches back.
void LackLayer::closeBox() {
    if (m_editBox) {
        m_editBox->setVisible(false);
        m_editBox->setText("");
        m_editBox->setDelegate(nullptr);
        m_editBox->removeFromParent();
        m_editBox = nullptr;
    }
    m_delegate.reset();
    if (nodeBuy) nodeBuy->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

void LackLayer::onCancel(engine::Object*, unsigned) { closeBox(); }

void LackLayer::initBuyTips() {
    // The visibility of nodeBuy is the mark for an open box, so a second call cannot create a
    // second edit box.
    if (!nodeBuy || nodeBuy->isVisible()) return;
    setLabel(ttfCostGold, "0");
    nodeBuy->setVisible(true);
    // The whole dialog goes off first and the buy box is switched on afterwards. In the other
    // order the first switch could be undone by the second.
    TouchSwitch::setAcceptTouch(this, false, true);
    TouchSwitch::setAcceptTouch(nodeBuy, true, true);
    if (spr9Number && spr9Number->getParent()) {
        engine::NineSliceSprite* background = engine::NineSliceSprite::create("nil.png");
        m_editBox = engine::EditBox::create(spr9Number->getContentSize(), background);
        if (m_editBox) {
            // Position, anchor and size are copied from the placeholder sprite, and the box joins
            // the same parent, so the coordinates mean the same place.
            m_editBox->setPosition(spr9Number->getPosition());
            m_editBox->setAnchorPoint(spr9Number->getAnchorPoint());
            m_editBox->setInputFlag(engine::kEditBoxInputFlagInitialCapsAllCharacters);
            // The same limit that parseAmount applies, so a full box is still parsed.
            m_editBox->setMaxLength(kMaxAmountLength);
            m_editBox->setInputMode(engine::kEditBoxInputModeNumeric);
            m_editBox->setFontSize(PlatformServices::resourceRetina() ? kFontSizeRetina : kFontSize);
            m_delegate = std::make_unique<LackEbDelegate>();
            m_editBox->setDelegate(m_delegate.get());
            spr9Number->getParent()->addChild(m_editBox);
        }
    }
    setLabel(ttfPrice,
             fillIntPattern(PlatformServices::localizedString("单价: %d:%d"), {1, Player::getInstance()->silverPerGold}));
}

void LackLayer::clearEditBox() {
    if (!m_editBox) return;
    m_editBox->setText("");
    setLabel(ttfCostGold, "0");
    closeBox();
}
