#pragma once
// The task panel: the main tasks and the daily tasks (a mercenary tab exists but is not open yet),
// the selected task's description, progress and rewards, and one action button that claims a
// finished task or leads to where the task is done (a campaign stage, the city hall's levy, a home
// building). Opened by the mission-check reply; the handlers find it under kTagMissionLayer.
//
// A list row ("bt-mission.ccbi", read with the panel as owner): child 0 the selected look, child 1
// the normal look (both buttons titled with the task's name), child 2 the done mark. Its tag is the
// task id; the daily bonus (id -1) is tagged -11.
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class ScrollView;
class Touch;
}  // namespace engine

inline constexpr int kTagMissionLayer = 1048;
inline constexpr int kZMissionLayer = 110;

enum E_kPanelMission {
    kPanelMissionMain = 1,
    kPanelMissionDayly = 2,
    kPanelMissionMer = 3,
};

class MissionLayer : public BuildingPanel {
public:
    static constexpr float kRowHeight = 94.f;
    static constexpr float kRewardShift = 70.f;
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr int kTouchPriority = 2;
    static constexpr int kBonusId = -1;
    static constexpr int kBonusTag = -11;

    static MissionLayer* create();
    // The panel read from "mission.ccbi"; null when the layout cannot be read.
    static MissionLayer* layer();
    bool init() override;
    ~MissionLayer() override;

    // What the reply handlers call.
    void taskDoneInfo(int taskId);
    void updateGetReward(int taskId);
    // The ids are not used: the main list is reloaded.
    void acceptedTask(const std::vector<int>& ids);
    void setDaylyTaskList();
    void toHideLoading();
    void updateDaylyTask();

    // The main list, the detail of one task and its reward slots.
    void loadScrollView();
    void upDateInfo(int id);
    void setRewardIcons(int id);
    void switchPanel(int tab);

    // Buttons.
    void onClose();
    void onMainMission();
    void onNorMission();
    void onMerMission();
    void onReward();
    void onDayly();
    void onConfirm();
    void onCancel();
    void onDaylyFinal();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int currentTab() const { return m_tab; }
    int selectedMain() const { return m_selectedMain; }
    int selectedDayly() const { return m_selectedDayly; }
    int claimMode() const { return m_claimMode; }
    bool daylyFetched() const { return m_daylyFetched; }
    // The rows of the list, in child order.
    std::vector<engine::Node*> rows() const;
    // The row of a task id (-1 the daily bonus), or null.
    engine::Node* rowOf(int id) const;
    static int tagOf(int id) { return id == kBonusId ? kBonusTag : id; }

    engine::Node* ttfTitle = nullptr;
    engine::Node* ttfDes = nullptr;
    engine::Node* ttfPro = nullptr;
    engine::Node* nodeReward1 = nullptr;
    engine::Node* nodeReward2 = nullptr;
    engine::Node* nodeReward3 = nullptr;
    engine::Node* btnReward = nullptr;
    engine::Node* btnMain = nullptr;
    engine::Node* btnNormal = nullptr;
    engine::Node* btnMer = nullptr;
    engine::Node* svMission = nullptr;
    engine::Node* btnDayly = nullptr;
    engine::Node* nodeTip = nullptr;
    engine::Node* btnFinal = nullptr;
    engine::Node* ttfDaylyCount = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::ScrollView* list() const;
    float rowStep() const;
    engine::Node* tabButton(int tab) const;
    engine::Node* makeRow(int id, const std::string& name, bool done);
    // An empty container of the list's width and at least its view's height for n rows.
    engine::Node* newContainer(size_t n, float& height);
    void setContainer(engine::Node* container, float height);
    void clearRows();
    void hideRewards();
    void setRewardY(bool dailyTab);
    // Where a task is done: by its table type, campaign and mark.
    void navigate(int type, int campId, int mark);
    void toCampaignStage(int campId, int mark);
    void toLevy();
    void toBuilding(int mark);
    // Removed at once, touches back on for the parent.
    void removeNow();

    int m_selectedMain = -1;
    int m_selectedDayly = 0;
    int m_tab = kPanelMissionMain;
    bool m_daylyFetched = false;
    int m_claimMode = 0;
    float m_rewardY = 0;
};
