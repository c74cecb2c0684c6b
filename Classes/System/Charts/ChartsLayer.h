#pragma once
// The leaderboards: four boards (heroes, stages, battle power, alliance-war wins) fetched 20 rows a
// page, the player's own place, last week's place with its reward claim, paging by pulling the list
// past its ends, and a hero row that opens the other player's hero.
#include <map>
#include <string>
#include <vector>

#include "Protocol/LeagueWar/LeagueWarData.h"
#include "Protocol/Ranking/RankingData.h"
#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagChartsLayer = 1063;

enum E_ChartsType {
    kChartsWarrior = 1,
    kChartsBattle = 2,
    kChartsStrength = 3,
    kChartsLeagueWar = 4,
};

class ChartsLayer : public BuildingPanel {
public:
    static constexpr int kPageSize = 20;
    static constexpr float kRowHeight = 71.f;
    static constexpr float kPullMargin = 10.f;

    static ChartsLayer* create();
    static ChartsLayer* layer();
    ~ChartsLayer() override;

    // Shows a board from its first page; nothing for the board already shown.
    virtual void switchPanel(int board);
    void setMyPlace(int place);
    void showWarriorChartsData(const std::map<int32_t, S_WarriorRanking>& entries, int page);
    void showBattleChartsData(const std::map<int32_t, S_BattleRanking>& entries, int page);
    void showLeagueWarChartsdata(const std::map<int32_t, S_LeagueWinCountRanking>& entries, int page);
    void setStrengthItem(const std::map<int32_t, S_StrengthRanking>& entries, int page);
    void setLastWeekMyPlace(int kept1, int place, int state, int kept2, int amount);
    void updateGiftState(int board, int kept, int amount);
    // The war board's reward button after its reply: "荣誉奖励:%d" enabled, or disabled without one.
    void setWarReward(int honour);
    void rewardClaimed();

    void onClose();
    void onGetReward();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onLoadingTimeout(float elapsed) override;

    int currentBoard = 0;
    int page = 0;
    bool pullMark = false;
    int lastRows = 0;
    int total = 0;

    engine::Node *ttfDes = nullptr, *ttfMyPlace = nullptr, *ttfLastWeekPlace = nullptr, *nodeWarriorTitle = nullptr,
                 *nodeBattleTitle = nullptr, *nodeStrength = nullptr, *nodeLeagueWar = nullptr, *svList = nullptr,
                 *btnReward = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::Node* titleOf(int board);
    // The list's container for n rows: a new one on page 0, else the old one emptied.
    engine::Node* pageContainer(int n, int page, bool atLeastView);
    void placeContainer(engine::Node* container, bool stop);
    // A row with its background and the medal or place number of its content.
    engine::Node* newRow(int place, int contentTag);
    void addRow(engine::Node* container, int index, engine::Node* row);
    void requestPage();
    // Whether pulling down or up may load the previous or the next page.
    bool canPullUp(engine::Node* container) const;
    bool canPullDown(engine::Node* container) const;
    void openHero(engine::Node* row);
};
