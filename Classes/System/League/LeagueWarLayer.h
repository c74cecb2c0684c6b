#pragma once
// The alliance-war screen (game state 19): the mine board in a scroll view, the command panel of a
// tapped mine (attack, check, summon, rally order, move), the summon tip, the war and cool-down
// clocks, the personal reward, the silver of the alliance's mines, the top three alliances with the
// own place, the consolation buff for lost wars, chat, the full ranking, the rules and the way home.
// The server decides every outcome: one request per command, a redraw from the alliance models when
// the reply arrives. Handlers find it as the running scene's first child.
#include "System/Hometown/BuildingPanel.h"

namespace engine {
class Touch;
}  // namespace engine
class WarSvLayer;

inline constexpr int kTagLeagueWarLayer = 921;

class LeagueWarLayer : public BuildingPanel {
public:
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr int kTouchPriority = 2;
    static constexpr float kBuffDelay = 1.8f;
    static constexpr float kTouchIgnoreOff = 0.5f;
    static constexpr float kDrawerDistance = 220.f;
    static constexpr float kDrawerTime = 0.3f;
    static constexpr int kBuffStep = 20;  // percent per lost war
    static constexpr int kZChat = 12;
    static constexpr int kZCharts = 10;
    static constexpr int kZSummonOverField = 99;
    static constexpr int kChartsWarBoard = 4;
    static constexpr int kPVPRowLeagueWar = 4;

    // Pauses running actions, reads the screen with the back key on and wraps it in a new scene.
    static engine::Scene* scene();
    // The screen read without a scene.
    static LeagueWarLayer* layer();
    static LeagueWarLayer* create();
    bool init() override;

    // ---- called by the response handlers
    void setAwardCount();
    void setCommandButton(int mine);
    WarSvLayer* getSvContainer();
    void toHideLoading();
    void setWarTime();
    void initRewardStuff();
    void initTop3Rank();
    void hideSummuTip();
    void toHideCommandNode(engine::Node* button);
    // Called by the board with the cool-down of every mine reply.
    void setCommandCDTime(int seconds);

    // ---- the screen's own steps
    void showSummuTip();
    void switchSummuTip(int option);
    void updateFailedBuff(float dt);
    void warTick(float dt);
    void cdTick(float dt);

    // ---- selectors of the layout
    void onClose();
    void onAttack();
    void onCheck();
    void onSummu();
    void onOrder();
    void onCancelOrder();
    void onMove();
    void onTipSummu();
    void onCancel();
    void onGetProp();
    void onGetSilver();
    void onHelper();
    void onRankList();
    void onRankMore();
    void onChat();
    void onBuffTip();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // ---- screen state
    int summonOption = 1;
    // Set while a chat panel is open over the screen; the panel clears it when it closes.
    bool chatOpen = false;
    bool keepCommandPanel = false;
    int cdSeconds = 0;  // what the cool-down clock shows

    // ---- layout members
    engine::Node* svMines = nullptr;
    engine::Node* nodeCommand = nullptr;
    engine::Node* btnAttack = nullptr;
    engine::Node* btnCheck = nullptr;
    engine::Node* btnSummu = nullptr;
    engine::Node* btnOrder = nullptr;
    engine::Node* btnCancelOrder = nullptr;
    engine::Node* btnMove = nullptr;
    engine::Node* nodeSummu = nullptr;
    engine::Node* ttfStartTime = nullptr;
    engine::Node* ttfState = nullptr;
    engine::Node* nodeCDTime = nullptr;
    engine::Node* ttfVictory = nullptr;
    engine::Node* ttfPropNum = nullptr;
    engine::Node* sprProp = nullptr;
    engine::Node* btnGetProp = nullptr;
    engine::Node* ttfGetSilver = nullptr;
    engine::Node* btnGetSilver = nullptr;
    engine::Node* ttfFirstPName = nullptr;
    engine::Node* ttfSecPName = nullptr;
    engine::Node* ttfThirdPName = nullptr;
    engine::Node* firstWinCount = nullptr;
    engine::Node* secWinCount = nullptr;
    engine::Node* thirdWinCount = nullptr;
    engine::Node* ttfOwnRank = nullptr;
    engine::Node* nodeRankList = nullptr;
    engine::Node* btnRankList = nullptr;
    engine::Node* nodeBuff = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    // The selected mine's button on the board, or null.
    engine::Node* selectedButton();
    // Clears the pending mark and shows the loading indicator before a command's request.
    void beginCommand();
    // The battle record prepared for a league-war battle.
    static void prepareBattle();
};
