#pragma once
// The home city's alliance-war ranking panel, opened by a tap on the alliance hall: the alliance
// that won the last war, the top alliances of the war ranking and the one claim of the ranking
// reward.
#include <cstdint>
#include <map>

#include "Protocol/LeagueWar/LeagueWarData.h"
#include "System/Hometown/BuildingPanel.h"

namespace engine {
class Touch;
}  // namespace engine

inline constexpr int kTagLeagueBuildingLayer = 1035;

class LeagueBuildingLayer : public BuildingPanel {
public:
    static constexpr float kRowStep = 45.f;
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr int kTouchPriority = 2;
    static constexpr int kZPanel = 10;

    static LeagueBuildingLayer* create();
    static LeagueBuildingLayer* layer();
    static engine::Scene* scene();

    void initRankList(const std::map<int32_t, S_LeagueRanking>& ranking);
    // The winner's name and the claim button from the hall model (the war-info reply on an open panel).
    void showWinner();

    void onClose();
    void onGetReward();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;

    engine::Node* svList = nullptr;
    engine::Node* currTopLeagueName = nullptr;
    engine::Node* btnGetReward = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void setRankListItem(engine::Node* row, const S_LeagueRanking& entry);
};
