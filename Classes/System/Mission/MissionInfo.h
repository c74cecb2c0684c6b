#pragma once
// The last known main and daily tasks and the count of finished main tasks that wait to be claimed
// (the HUD's task button pulses while it is above 0). The model keeps its own copies of the records:
// the messages that bring them are shared objects the next reply rewrites.
#include <cstdint>
#include <map>
#include <string>

#include "Protocol/Vip/VipMessages.h"
#include "System/Player/ModelSingleton.h"

class MissionInfo : public ModelSingleton<MissionInfo> {
public:
    static bool init(MissionInfo&) { return true; }

    // State 2 for every main task whose progress reaches its table target; a task the table lacks
    // raises "ConfigMission XML Error id = <id>" and the walk goes on.
    void setTaskState();
    // The waiting count recounted from the main tasks in state 2.
    void initTaskQueue();
    // One more finished task waits; one less (never below 0).
    void pushTaskQueue();
    void popTaskQueue();
    // The finished tasks waiting to be claimed, and whether there is one (what the HUD reads).
    int completedCount() const { return m_completed; }
    bool hasCompletedTask() const { return m_completed > 0; }

    // The task table's name and type of a main task (empty and 0 when the table lacks it).
    static std::string getTaskName(int id);
    static int getTaskType(int id);

    // Replaces the main tasks (copies).
    void setMainTasks(const std::map<int32_t, S_TaskInfo>& tasks) { mainTasks = tasks; }
    // Replaces the daily completions and tasks (copies).
    void setDaylyTasks(int completions, const std::map<int32_t, S_DaylyMission>& daylies) {
        dailyCount = completions;
        dailyTasks = daylies;
    }
    S_TaskInfo* mainTask(int id);
    S_DaylyMission* dailyTask(int id);

    std::map<int32_t, S_TaskInfo> mainTasks;        // task id -> task, ascending
    std::map<int32_t, S_DaylyMission> dailyTasks;   // daily id -> task, ascending (-1 first)
    int32_t dailyCount = 0;                         // daily tasks completed today, as the server says
    // A notice the next stage list shows once, and the mission it concerns.
    std::string pendingNotice;
    int32_t pendingNoticeTask = 0;

private:
    int32_t m_completed = 0;
};
