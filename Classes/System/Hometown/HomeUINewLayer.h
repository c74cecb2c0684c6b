#pragma once
// The heads-up display over the home city ("mainUI-new.ccbi", tag 1010 inside the home screen): the
// player's figures, a one-line chat ticker, the function buttons of the opened functions (tagged by
// function id inside `nodeFunc`), the gift row, the battle-report badge, the alliance-war start
// countdown, and the buttons that open most features. The menu bar (tag 1005) sits inside it.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
}  // namespace engine
class HometownScene;

inline constexpr int kTagHomeUINewLayer = 1010;

class HomeUINewLayer : public PlatformLayer,
                       public engine::MemberBinder,
                       public engine::SelectorResolver,
                       public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "mainUI-new.ccbi";
    static constexpr const char* kLoaderName = "HomeUINewLayer";
    static constexpr int kFunctionCount = 29;  // function ids 0 .. 28
    static constexpr int kTagNewGift = 130;
    static constexpr int kTagOnlineReady = 131;
    static constexpr int kTagOnlineCounting = 132;
    static constexpr int kButtonGrand = 18;
    static constexpr int kButtonActivity = 19;
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr int kChatHoldTicks = 4;

    // Registers the loaders the layout needs (the HUD's and the menu bar's).
    static void registerLoaders();
    // The HUD read from its layout; null when it cannot be read.
    static HomeUINewLayer* layer();
    // The bare HUD (no layout).
    static HomeUINewLayer* create();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // ---- refreshes
    // The figures and the function buttons, then the 1 s chat ticker (re)started.
    virtual void updateInfo();
    virtual void setGiftUIState();
    virtual void updateNewGift(int kind);
    virtual void setGrandCount(int count);
    // One function button (0 .. 28) pulses, after `delay` seconds; any other tag only stops the
    // pulse of the previous one.
    virtual void setShineFunc(int tag, float delay);
    virtual void startLWStartTimer();
    // The force figure (the force push).
    virtual void setForce(int force);
    // Where a reward of this kind flies to, in world space.
    engine::Point getIconPosition(int type) const;

    // ---- buttons
    void onForce(engine::Object*, unsigned);
    void onAddPower(engine::Object*, unsigned);
    void onChat(engine::Object*, unsigned);
    void onNotice(engine::Object*, unsigned);
    void onBBS(engine::Object*, unsigned);
    void onSpeedUp(engine::Object*, unsigned);
    void onGrand(engine::Object*, unsigned);
    void onRecharge(engine::Object*, unsigned);
    void onRechargeFirst(engine::Object*, unsigned);
    void onGift(engine::Object*, unsigned);
    void onGiftRecharge(engine::Object*, unsigned);
    void onGiftLogin(engine::Object*, unsigned);
    void onGiftCode(engine::Object*, unsigned);
    virtual void onBattle();
    virtual void onPK();
    virtual void onMine();
    void onSFB(engine::Object*, unsigned);
    void onMFB(engine::Object*, unsigned);
    void onShop(engine::Object*, unsigned);
    void onLeagueWar(engine::Object*, unsigned);
    void onChangeUp(engine::Object*, unsigned);
    void onInvite(engine::Object*, unsigned);
    void onOffical(engine::Object*, unsigned);
    void onWelfare(engine::Object*, unsigned);
    void onFestival(engine::Object*, unsigned);
    virtual void onMission();
    void onRank();

    // Own state.
    int grandCount() const { return m_grandCount; }
    int chatHold() const { return m_chatHold; }
    int shineTag() const { return m_shineTag; }
    int lwSeconds() const { return m_lwSeconds; }

    engine::Node* nodeChat = nullptr;
    engine::Node* nodeFunc = nullptr;
    engine::Node* ttfChatName = nullptr;
    engine::Node* ttfChatContent = nullptr;
    engine::Node* ttfLevel = nullptr;
    engine::Node* ttfForce = nullptr;
    engine::Node* ttfPower = nullptr;
    engine::Node* ttfGold = nullptr;
    engine::Node* ttfSilver = nullptr;
    engine::Node* ttfMedicine = nullptr;
    engine::Node* ttfLegion = nullptr;
    engine::Node* ttfPrestige = nullptr;
    engine::Node* sprGrand = nullptr;
    engine::Node* btnRechargeF = nullptr;
    engine::Node* btnRechargeG = nullptr;
    engine::Node* btnOnline = nullptr;
    engine::Node* ttfTime = nullptr;
    engine::Node* btnGiftLogin = nullptr;
    engine::Node* btnShop = nullptr;
    engine::Node* ttfLWStartTimer = nullptr;
    engine::Node* btnCode = nullptr;
    engine::Node* btnInvite = nullptr;
    engine::Node* btnOffical = nullptr;
    engine::Node* btnWelfare = nullptr;
    engine::Node* btnFestival = nullptr;

    // The chat line's text for the ticker, by channel and who sent it to whom.
    static std::string chatLine(int channel, int playerId, int senderId, int receiverId, const std::string& channelName,
                                const std::string& sender, const std::string& receiver, const std::string& text);

private:
    void chatTick(float elapsed);
    void giftTick(float elapsed);
    void lwTick(float elapsed);
    // The home screen this HUD sits on (the running scene's first child), or null.
    HometownScene* home() const;
    // The home screen's busy mark and its 10 s spinner.
    void loading();
    bool loadingShown() const;
    bool ready() const;
    engine::Node* funcButton(int tag) const;

    int m_grandCount = 0;
    int m_chatHold = 0;
    int m_shineTag = -1;
    int m_lwSeconds = 0;
    bool m_didLoad = false;
};
