/*
 * Keeps the task records and the count of finished main tasks. setTaskState only marks tasks, so
 * initTaskQueue has to run after it for the count to include them.
 */
#include "System/Mission/MissionInfo.h"

#include "Config/RewardTables.h"
#include "engine/Log.h"

namespace {

ConfigMission* table() { return ConfigMission::getInstance(); }

}  // namespace

void MissionInfo::setTaskState() {
    ConfigMission* config = table();
    for (auto& [id, task] : mainTasks) {
        const MissionItem* row = config ? config->getItem(id) : nullptr;
        if (!row) {
            engine::messageBox("ConfigMission XML Error id = " + std::to_string(id), "Information:");
            continue;
        }
        // With a target of 5, progress 5 or 7 gives state 2. A lower progress leaves the state
        // alone, so this never takes a finished mark away.
        if (task.progress >= row->number) task.state = 2;
    }
}

void MissionInfo::initTaskQueue() {
    int done = 0;
    for (const auto& entry : mainTasks)
        if (entry.second.state == 2) ++done;
    m_completed = done;
}

void MissionInfo::pushTaskQueue() { ++m_completed; }

void MissionInfo::popTaskQueue() {
    if (m_completed > 0) --m_completed;
}

std::string MissionInfo::getTaskName(int id) {
    ConfigMission* config = table();
    return config ? config->getTaskName(id) : std::string();
}

int MissionInfo::getTaskType(int id) {
    ConfigMission* config = table();
    return config ? config->getTaskType(id) : 0;
}

S_TaskInfo* MissionInfo::mainTask(int id) {
    // The pointer leads into the map itself, so edits reach the model, but it must not be kept
    // across setMainTasks, which replaces the entries.
    const auto it = mainTasks.find(id);
    return it == mainTasks.end() ? nullptr : &it->second;
}

S_DaylyMission* MissionInfo::dailyTask(int id) {
    const auto it = dailyTasks.find(id);
    return it == dailyTasks.end() ? nullptr : &it->second;
}
