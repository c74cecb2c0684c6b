/*
 * Runs the recharge panel from opening to payment. openRecharge() chooses between this panel and
 * the double-recharge offer. Once it is shown, a tap or the amount box sets the one selected
 * index, and currentAmount() reads the sum from the tag of that goods node's first child. A typed
 * amount reaches the payment through that same tag, written by the edit box delegate when editing
 * ends. onExchange() merely asks the server; recharge() starts the payment and showMessage() shows
 * a refusal. display(false) hands the touches back and removes the panel.
 */
#include "System/VIP/IAPLayer.h"

#include <cctype>
#include <cstdlib>
#include <limits>

#include "Config/RewardTables.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerShop.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SafeNames.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Player/Player.h"
#include "System/VIP/DoubleLayer.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/TextLabel.h"

namespace {

constexpr const char* kSource = "IAPLayer";
constexpr int kTagTipText = 1;
constexpr int kTagFirstRechargePanel = 1060;
constexpr int kTagRechargeGiftPanel = 1049;
constexpr int kActivityDoubleRecharge = 1;
constexpr float kFontSize = 28.f;
constexpr float kFontSizeRetina = 14.f;
constexpr float kTipSize = 20.f;
// The bridge answers below this when it held no bill number.
constexpr double kNoBillBelow = -99999;

std::string text(const char* t) { return PlatformServices::localizedString(t); }

// The typed amount: all digits, at most the box's length; -1 otherwise (empty included).
int parseAmount(const std::string& typed) {
    // The length limit also bounds the result: four digits give at most 9999, so the sum below
    // cannot overflow. Leading zeros are accepted here, "0500" giving 500.
    if (typed.empty() || typed.size() > static_cast<size_t>(IAPLayer::kAmountLength)) return -1;
    int value = 0;
    for (char c : typed) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// ---------------------------------------------------------------- amount box

void IAPLayerEditBoxDelegate::editBoxEditingDidBegin(engine::EditBox* box) {
    // Starting to type counts as choosing goods 7, so the mark moves there before any digit is
    // entered. The prompt is real text in the box and has to go, or the digits would be added to
    // it.
    m_panel->setCurrGoodsIndex(IAPLayer::kFreeGoods);
    if (box->getText() == text(IAPLayer::kAmountPrompt)) box->setText("");
}

void IAPLayerEditBoxDelegate::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    // Only a positive whole number without a leading zero stays.
    if (typed.empty()) return;
    // The cast matters because isdigit() is undefined for negative values, which bytes of
    // non-ASCII text can be. Just the last byte is looked at, and a wrong one empties the whole
    // box; parseAmount() checks the full text when editing ends.
    const unsigned char last = static_cast<unsigned char>(typed.back());
    if (!std::isdigit(last) || typed == "0") box->setText("");
}

void IAPLayerEditBoxDelegate::editBoxEditingDidEnd(engine::EditBox* box) {
    // Three outcomes: an empty box gets the prompt back and the tag -1, "5" is raised to 10 in
    // both box and tag, and "250" is kept as it is.
    int amount = parseAmount(box->getText());
    if (amount < 0) {
        box->setText(text(IAPLayer::kAmountPrompt));
        amount = -1;
    } else if (amount < IAPLayer::kLeastAmount) {
        amount = IAPLayer::kLeastAmount;
        box->setText(std::to_string(amount));
    }
    engine::Node* goods = m_panel->goods(IAPLayer::kFreeGoods);
    // This tag is where currentAmount() finds the sum for goods 7, so box and tag must change
    // together.
    if (goods && goods->childrenCount() > 0) goods->childAt(0)->setTag(amount);
}

// ---------------------------------------------------------------- panel

IAPLayer* IAPLayer::create() { return engine::createAutoreleased<IAPLayer>(); }

IAPLayer* IAPLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<IAPLayer>(kLoaderName);
    return dynamic_cast<IAPLayer*>(engine::LayoutReader::read(kLayoutFile));
}

bool IAPLayer::init() {
    if (!PlatformLayer::init()) return false;
    // Made before the layout is loaded, because createAmountBox() hands the box a plain pointer to
    // it.
    m_delegate = std::make_unique<IAPLayerEditBoxDelegate>(this);
    setTouchEnabled(true);
    return true;
}

IAPLayer::~IAPLayer() {
    // The delegate dies with the panel, but the delayed showAmountBox call holds its own reference
    // and can keep the box alive longer.
    if (m_amountBox) m_amountBox->setDelegate(nullptr);
}

namespace {

const S_Member<IAPLayer> kMembers[] = {
    OPTIONAL_MEMBERS(IAPLayer, ttfGold, nodeEnableTip)
};

}  // namespace

bool IAPLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler IAPLayer::resolveSelector(const std::string& name) {
    // The recharge confirmation closes the panel as its close button does.
    return selectorFrom(this, name,
                        {SELECTORS(IAPLayer, onClose, onExchange){"onConfirmRecharge", &IAPLayer::onClose}});
}

void IAPLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    if (!nodeEnableTip) engine::assertFailed(kSource, "bindMember", 119);
    if (!ttfGold) engine::assertFailed(kSource, "bindMember", 122);

    BIZInterface::getInstance()->onGetBillNo();
    if (ttfGold) ttfGold->setString(std::to_string(Player::getInstance()->gold));
    // Parks the panel one height up, the place from which display(true) slides it down to 0.
    setPosition(0, getContentSize().height);
    // No goods are selected until now: the index starts at -1, for which goods() returns null, so
    // there is no old mark to hide.
    setCurrGoodsIndex(0);
    createAmountBox();
}

void IAPLayer::createAmountBox() {
    engine::Node* anchor = getChildByTag(kTagAmountAnchor);
    // Without the anchor node the panel works with the fixed goods alone; m_amountBox stays null,
    // and its users check for that.
    if (!anchor || !anchor->getParent()) return;
    m_amountBox = engine::EditBox::create(anchor->getContentSize(), engine::NineSliceSprite::create("nil.png"));
    if (!m_amountBox) return;
    m_amountBox->setPosition(anchor->getPosition());
    m_amountBox->setAnchorPoint(anchor->getAnchorPoint());
    m_amountBox->setInputMode(engine::kEditBoxInputModeNumeric);
    m_amountBox->setMaxLength(kAmountLength);
    m_amountBox->setTextHorizontalAlignment(engine::kTextAlignCenter);
    m_amountBox->setFontSize(PlatformServices::resourceRetina() ? kFontSizeRetina : kFontSize);
    m_amountBox->setText(text(kAmountPrompt));
    m_amountBox->setDelegate(m_delegate.get());
    // The box stays hidden for 0.3 seconds, as long as the slide takes, and appears when the panel
    // has arrived. It is added to the anchor's parent so that the copied position means the same
    // place.
    m_amountBox->setVisible(false);
    anchor->getParent()->addChild(m_amountBox);
    engine::Ref<engine::EditBox> box(m_amountBox);
    scheduleOnce("showAmountBox", [box](float) { box->setVisible(true); }, kBoxDelay);
}

engine::Node* IAPLayer::goods(int index) {
    // Keeps the search to tags 0 to 7; tag 8 is the anchor of the amount box and must not be
    // selectable.
    if (index < 0 || index >= kGoodsCount) return nullptr;
    return getChildByTag(index);
}

void IAPLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool IAPLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void IAPLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // The first goods node hit wins; a tap beside them all leaves the selection alone.
    for (int i = 0; i < kGoodsCount; ++i) {
        engine::Node* g = goods(i);
        if (g && NodeHelpers::isTouchInside(g, touch, false)) {
            setCurrGoodsIndex(i);
            return;
        }
    }
}

void IAPLayer::display(bool show) {
    const float height = getContentSize().height;
    if (show) {
        stopAllActions();
        runAction(engine::MoveTo::create(kSlideSeconds, engine::Point(0, 0)));
        return;
    }
    engine::Node* parent = getParent();
    // On the home UI the touches to restore belong to the running scene's first layer; elsewhere
    // they belong to the parent itself.
    engine::Node* target = dynamic_cast<HomeUINewLayer*>(parent) ? response::runningLayer() : parent;
    if (target) TouchSwitch::setAcceptTouch(target, true, true);
    stopAllActions();
    // The handler goes before the slide out starts, so the leaving panel takes no more taps. The
    // node itself is removed by the last step of the sequence.
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    runAction(engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, engine::Point(0, height)),
                                        engine::CallFunc::create([](engine::Node* n) { NodeHelpers::cleanFromParent(n); })}));
    if (m_amountBox) m_amountBox->setVisible(false);
}

void IAPLayer::setCurrGoodsIndex(int index) {
    // A bad index changes nothing: the old goods stay selected and marked.
    if (index < 0 || index >= kGoodsCount) {
        engine::assertFailed(kSource, "setCurrGoodsIndex", 220);
        return;
    }
    // Hiding the old mark before showing the new one also makes choosing the same goods twice
    // work, as the mark ends up visible.
    if (engine::Node* old = goods(m_currGoods)) {
        if (engine::Node* mark = old->getChildByTag(kTagMark)) mark->setVisible(false);
    }
    m_currGoods = index;
    if (engine::Node* now = goods(index)) {
        if (engine::Node* mark = now->getChildByTag(kTagMark)) mark->setVisible(true);
    }
}

int IAPLayer::currentAmount() {
    engine::Node* g = goods(m_currGoods);
    if (!g || g->childrenCount() == 0) return 0;
    const int tag = g->childAt(0)->getTag();
    // The empty amount box marks its goods with -1: nothing to pay, not a payment of 1.
    if (m_currGoods == kFreeGoods && tag < 0) return 0;
    // The sign of a fixed goods tag is ignored, so -30 and 30 both mean 30. The smallest int has
    // no positive counterpart and abs() of it would overflow, hence 0.
    return tag == std::numeric_limits<int>::min() ? 0 : std::abs(tag);
}

void IAPLayer::onExchange(engine::Object*, unsigned) {
    // An empty or missing amount is nothing to pay for.
    if (currentAmount() < 1) {
        engine::log("IAPLayer: no amount to recharge");
        return;
    }
    if (m_awaitingExchange) return;
    // A result of 0 leaves the flag off, so the button can be pressed again at once. Otherwise
    // exchangeAnswered() has to clear it.
    m_awaitingExchange = ShopRequests::get()->sendRechargeEnable() != 0;
}

void IAPLayer::recharge() {
    PlatformServices::initPayEnv();
    // Read afresh rather than remembered from onExchange(), so it is the selection at this moment
    // that is paid for.
    const int amount = currentAmount();
    if (amount < 1) {
        engine::log("IAPLayer: no amount to recharge");
        return;
    }
    BIZInterface* biz = BIZInterface::getInstance();
    // The notify address comes from outside (the update reply); only a well-formed one is handed on.
    if (!isSafeWebAddress(biz->notifyAddress)) {
        engine::log("IAPLayer: not a web address, no payment started");
        return;
    }
    const double result = biz->onExchange(static_cast<double>(amount));
    // The limit itself is not a failure: -100000 shows the tip, -99999 does not.
    if (result < kNoBillBelow) {
        if (engine::Node* layer = response::runningLayer())
            FloatingTip::flyTip(layer, text("订单号获取失败，请稍后再试"), kTipSize);
        hideLoading(0);
    }
}

void IAPLayer::showMessage(const std::string& message) {
    hideLoading(0);
    // While a tip is showing, a further message is dropped and the first text stays.
    if (!nodeEnableTip || nodeEnableTip->isVisible()) return;
    if (auto* label = dynamic_cast<engine::TextLabel*>(nodeEnableTip->getChildByTag(kTagTipText)))
        label->setString(message);
    nodeEnableTip->setVisible(true);
    // Panel off first, tip on second: the tip ends up accepting touches even if the first call
    // reaches it too.
    TouchSwitch::setAcceptTouch(this, false, true);
    TouchSwitch::setAcceptTouch(nodeEnableTip, true, true);
}

void IAPLayer::onClose(engine::Object*, unsigned) {
    if (engine::Node* parent = getParent()) {
        // The parent's tag tells where the panel was opened. Tag 1060 sends a gift check with 1,
        // tag 1049 one with 3, and other parents send none.
        if (parent->getTag() == kTagFirstRechargePanel) HomeRequests::get()->sendGiftCheck(0, 1);
        else if (parent->getTag() == kTagRechargeGiftPanel) HomeRequests::get()->sendGiftCheck(0, 3);
    }
    display(false);
}

// ---------------------------------------------------------------- opening rule

engine::Node* openRecharge(engine::Node* opener) {
    if (!opener) return nullptr;
    ConfigActivity* activities = ConfigActivity::getInstance();
    // A missing activity table counts as a closed activity, which leads to the ordinary panel.
    const int open = activities ? activities->getOpenState(kActivityDoubleRecharge) : 0;
    // With the activity open, VIP level 0 gets the offer and level 2 the panel; with it closed,
    // both get the panel.
    if (open < 1 || Player::getInstance()->vip[0] > 0) {
        IAPLayer* panel = IAPLayer::layer();
        // Leaving before the opener's touches are switched off keeps the opener usable when the
        // layout cannot be read.
        if (!panel) return nullptr;
        TouchSwitch::setAcceptTouch(opener, false, true);
        opener->addChild(panel, IAPLayer::kZPanel, kTagIAPLayer);
        panel->display(true);
        return panel;
    }
    engine::Node* first = response::runningLayer();
    if (first && dynamic_cast<DoubleLayer*>(first->getChildByTag(kTagDoubleLayer))) return nullptr;
    DoubleLayer* offer = DoubleLayer::layer();
    if (!offer) return nullptr;
    TouchSwitch::setAcceptTouch(opener, false, true);
    // The tag set here is what the check above looks for on a later call.
    offer->setTag(kTagDoubleLayer);
    opener->addChild(offer);
    return offer;
}
