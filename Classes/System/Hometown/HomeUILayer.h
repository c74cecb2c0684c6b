#pragma once
// An earlier form of the home HUD ("main-city.ccbi") that no screen creates: the player's head
// picture, level, rank title, VIP level, gold, silver and stamina, a chat ticker, a gift row and a
// few buttons; it embeds the older expandable menu.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Touch;
}  // namespace engine

class HomeUILayer : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "main-city.ccbi";
    static constexpr const char* kLoaderName = "HomeUILayer";
    static constexpr int kChatHoldTicks = 4;

    static HomeUILayer* create() { return engine::createAutoreleased<HomeUILayer>(); }
    static HomeUILayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    virtual void updateInfo();
    virtual void setGiftUIState();
    virtual void updateNewGift(int kind);

    void onRank(engine::Object*, unsigned);
    void onRecharge(engine::Object*, unsigned);
    void onRechargeFirst(engine::Object*, unsigned);
    void onChat(engine::Object*, unsigned);
    void onNotice(engine::Object*, unsigned);
    void onBBS(engine::Object*, unsigned);
    void onMission(engine::Object*, unsigned);
    void onState(engine::Object*, unsigned);
    void onBattle(engine::Object*, unsigned);
    void onGift(engine::Object*, unsigned);
    void onAddPower(engine::Object* sender, unsigned);
    void onGiftRecharge(engine::Object*, unsigned);
    void onAddRank();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The ticker's text: other senders outside the private channel all read "[%s] %s:%s".
    static std::string chatLine(int channel, int playerId, int senderId, int receiverId, const std::string& channelName,
                                const std::string& sender, const std::string& receiver, const std::string& text);

    engine::Node *nodePInfo = nullptr, *nodeChat = nullptr, *sprPHead = nullptr, *ttfGoldCoin = nullptr,
                 *ttfSilverCoin = nullptr, *ttfPLv = nullptr, *ttfPName = nullptr, *sprPower = nullptr, *ttfVIP = nullptr,
                 *ttfChatName = nullptr, *ttfChatContent = nullptr, *btnMission = nullptr, *btnState = nullptr,
                 *btnAddPower = nullptr, *ttfPower = nullptr, *ttfTime = nullptr, *btnBBS = nullptr, *btnRecharge = nullptr,
                 *btnRechargeF = nullptr, *btnRechargeG = nullptr, *btnOnline = nullptr;

private:
    void chatTick(float);
    void giftTick(float);
    void refreshHead();
    int m_chatHold = 0;
    bool m_didLoad = false;
};
