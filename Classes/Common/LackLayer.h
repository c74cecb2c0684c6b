#pragma once
// The not-enough-silver dialog ("Lack.ccbi"): the ways to earn silver (levy, buying at the city hall,
// missions, mines, plunder) and a small box to buy silver for gold. While it exists the player
// model's shortage flag is set; it is cleared whenever the dialog goes, whichever button closed it.
//
// Touch: targeted at priority 2; the dialog claims every touch without swallowing it.
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/EditBox.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class Button;
}

inline constexpr int kTagLackLayer = 1090;

class LackLayer;

// Forwards the buy box's text changes to the dialog under 1090.
class LackEbDelegate : public engine::EditBoxDelegate {
public:
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
};

class LackLayer : public PlatformLayer,
                  public engine::MemberBinder,
                  public engine::SelectorResolver,
                  public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Lack.ccbi";
    static constexpr const char* kLoaderName = "LackLayer";
    static constexpr int kTouchPriority = 2;
    static constexpr int kMaxAmountLength = 10;
    static constexpr float kLoadingSeconds = 10.f;
    // Functions whose buttons say they are not open yet.
    static constexpr int kFunctionTask = 8;
    static constexpr int kFunctionMine = 7;
    static constexpr int kFunctionFight = 6;

    static LackLayer* create();
    static LackLayer* layer();
    static engine::Scene* scene();
    bool init() override;
    ~LackLayer() override;
    void onExit() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onClose(engine::Object* sender, unsigned event);
    void onLevy(engine::Object* sender, unsigned event);
    void onBuy(engine::Object* sender, unsigned event);
    void onTask(engine::Object* sender, unsigned event);
    void onMine(engine::Object* sender, unsigned event);
    void onFight(engine::Object* sender, unsigned event);
    void onConfirm(engine::Object* sender, unsigned event);
    void onCancel(engine::Object* sender, unsigned event);

    // Opens the buy box (only while it is closed).
    void initBuyTips();
    // After a purchase: empties an open box, the cost reads "0", the box closes.
    void clearEditBox();
    // The gold cost of buying `amount` silver at the player's rate.
    void updateCostGold(int64_t amount);
    // n = amount / rate; cost = n(n+1)/2, plus rate(n - 10) above 10; at least 1. Computed in
    // 64 bits; 0 for an amount of 0 or less; -1 for a rate below 1 or an amount above the largest
    // int (nothing to show).
    static int64_t costOf(int64_t amount, int rate);
    // The typed amount, when it is all digits and fits an int; -1 otherwise.
    static int64_t parseAmount(const std::string& text);

    engine::Node* host() const;
    engine::EditBox* editBox() const { return m_editBox; }

    engine::Node* nodeBuy = nullptr;
    engine::Button* btnConfirm = nullptr;
    engine::Node* spr9Number = nullptr;
    engine::Node* ttfCostGold = nullptr;
    engine::Node* ttfPrice = nullptr;
    bool ownScene = false;

private:
    bool atHome() const;
    bool hostIsBar() const;
    // The dialog goes; the host panel too unless it is the HUD or the menu bar.
    void closeAway();
    void goHome(int jumpCode);
    void closeBox();
    bool refused(int function, const char* text);
    void levyRoad(bool buy);

    engine::EditBox* m_editBox = nullptr;
    std::unique_ptr<LackEbDelegate> m_delegate;
    bool m_didLoad = false;
};
