#pragma once
// The recharge panel ("vocher-pp.ccbi"): the player's gold, eight goods (seven fixed amounts from the
// layout, one typed into the amount box) and the exchange button. The exchange asks the server
// whether recharging is open (21407); its answer either starts the payment through the platform
// bridge or shows the server's refusal. The client credits nothing itself: the gold comes with the
// server's player-info push.
//
// Layout: goods nodes tagged 0 to 7 directly under the panel (child tag 1 the selection mark, the
// first child's tag the amount), node 8 the place of the amount box.
//
// Touch: targeted at priority 2, not swallowing; claimed while visible and switched on.
#include <memory>
#include <string>

#include "Platform/BIZInterface.h"
#include "Platform/PlatformLayer.h"
#include "engine/EditBox.h"
#include "engine/LayoutReader.h"

namespace engine {
class TextLabel;
}

class IAPLayer;

// The amount box's delegate: selects goods 7 while typing and keeps the box a positive whole number.
class IAPLayerEditBoxDelegate : public engine::EditBoxDelegate {
public:
    explicit IAPLayerEditBoxDelegate(IAPLayer* panel) : m_panel(panel) {}
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}

private:
    IAPLayer* m_panel;
};

class IAPLayer : public PlatformLayer,
                 public engine::MemberBinder,
                 public engine::SelectorResolver,
                 public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "vocher-pp.ccbi";
    static constexpr const char* kLoaderName = "IAPLayer";
    static constexpr int kTouchPriority = 2;
    static constexpr int kGoodsCount = 8;
    static constexpr int kFreeGoods = 7;
    static constexpr int kTagAmountAnchor = 8;
    static constexpr int kTagMark = 1;
    static constexpr int kZPanel = 12;
    static constexpr int kAmountLength = 4;
    static constexpr int kLeastAmount = 10;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kBoxDelay = 0.3f;
    static constexpr const char* kAmountPrompt = "输入金额";

    static IAPLayer* create();
    // Reads "vocher-pp"; null when the file cannot be read.
    static IAPLayer* layer();
    bool init() override;
    ~IAPLayer() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Slides in (true) or out and away (false).
    void display(bool show);
    // Selects goods 0 to 7.
    void setCurrGoodsIndex(int index);
    int currGoodsIndex() const { return m_currGoods; }
    // The amount of the selected goods (the absolute value of its first child's tag); 0 without one.
    int currentAmount();
    // Starts the payment of the selected goods (the server said recharging is open).
    void recharge();
    // Shows the server's refusal in the tip.
    void showMessage(const std::string& text);

    // Asks the server whether recharging is open; further presses do nothing until it answers.
    void onExchange(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);
    // The server answered (or refused) the exchange's request: the button works again.
    void exchangeAnswered() { m_awaitingExchange = false; }

    engine::EditBox* amountBox() const { return m_amountBox; }
    engine::Node* goods(int index);

    engine::TextLabel* ttfGold = nullptr;
    engine::Node* nodeEnableTip = nullptr;

private:
    void createAmountBox();

    int m_currGoods = -1;
    engine::EditBox* m_amountBox = nullptr;
    std::unique_ptr<IAPLayerEditBoxDelegate> m_delegate;
    bool m_didLoad = false;
    // One payment per press: a second press before the answer would start a second payment
    // under the same bill number.
    bool m_awaitingExchange = false;
};

// The one rule every opener of the recharge panel follows: while the double-recharge activity is
// closed, or the player has a VIP level, the opener's touches go off and a recharge panel slides in
// on it (z 12, tag 1050); otherwise the double-recharge offer goes onto the opener (tag 1102), unless
// one already hangs directly under the running scene's first layer. Returns the node added, or null.
engine::Node* openRecharge(engine::Node* opener);
