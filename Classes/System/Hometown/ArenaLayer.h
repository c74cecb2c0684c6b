#pragma once
// The arena: the player's figures in the group, the rank reward with its countdown and claim, the
// ranking page of a group with arrows to the neighbouring groups, the rules or reward tiers in a
// view sliding over the panel, buying one more challenge, and the match.
#include <vector>

#include "Protocol/Arena/ArenaData.h"
#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagArenaLayer = 1106;

// The arena figures kept in the player model, by place.
enum E_ArenaFigure {
    kArenaGroup = 0,
    kArenaScore = 1,
    kArenaWins = 2,
    kArenaRank = 3,
    kArenaChallenges = 4,
    kArenaAmount = 5,
    kArenaAddCost = 6,
    kArenaRewardSeconds = 7,
};

class ArenaLayer : public BuildingPanel {
public:
    static constexpr float kRankingRowHeight = 48.f;
    static constexpr float kTierRowHeight = 120.f;
    static constexpr int kZPanel = 10;

    static ArenaLayer* create();
    static ArenaLayer* layer();
    ~ArenaLayer() override;

    // The panel's slide; with viewOnly the view node slides over the panel instead.
    virtual void display(bool show, bool viewOnly);
    void display(bool show) override { display(show, false); }

    void onClose();
    void onArena();
    void onRanking();
    void onRankingPage(engine::Object* sender);
    void onAdd();
    void onAddConfirm();
    void onAddCancel();
    void onMatch();
    void onViewReward();
    void onViewDetail();
    void onGetReward();
    void onCloseView();

    void updateInfo();
    void updateRanking(int32_t group, const std::vector<S_ArenaRanking>& entries, int n);
    void updateView(bool rules, const std::vector<S_ArenaReward>& tiers = {}, int n = 0);
    void rewardTick(float elapsed);
    // The buy reply's challenges left; the claim reply.
    void showChallenges(int32_t left) { setNumber(ttfCount, left); }
    void rewardClaimed() { setEnabled(btnGetReward, false); }

    // Touches: a tap opens or closes the reward pop-ups.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // The pop-up of a reward id: the hero card, the equipment tooltip or the item tooltip.
    void showReward(int32_t id);
    bool popupShown() const;
    void hidePopups();

    int32_t shownGroup = 0;
    int32_t rewardSeconds = 0;
    bool countingDown = false;

    engine::Node *nodeArena = nullptr, *nodeRanking = nullptr, *btnArena = nullptr, *btnRanking = nullptr,
                 *sprHead = nullptr, *ttfName = nullptr, *ttfCount = nullptr, *ttfAmount = nullptr,
                 *ttfAddCost = nullptr, *ttfIntegral = nullptr, *ttfGroup = nullptr, *ttfRanking = nullptr,
                 *ttfWinCount = nullptr, *nodeReward = nullptr, *btnGetReward = nullptr, *ttfRwardTime = nullptr,
                 *ttfRGroup = nullptr, *svRList = nullptr, *svView = nullptr, *nodeView = nullptr,
                 *ttfViewTitle = nullptr, *nodeAddTip = nullptr, *nodeItem = nullptr, *nodeEquip = nullptr,
                 *nodeInfo = nullptr, *sprPIcon = nullptr, *bmfMaxGem1 = nullptr;

    // Fills a reward cell (tag carrier 0, icon 1, frame 2, count 4) from an id and count: a hero's
    // small head, else the item's icon; the frame for grade 2 or more.
    static void fillRewardCell(engine::Node* cell, int32_t id, int32_t count);

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    // A visible tag carrier under the touch among cells 0 to 3 of a node: its id, else 0.
    static int32_t cellUnder(engine::Node* cells, engine::Touch* touch);
};
