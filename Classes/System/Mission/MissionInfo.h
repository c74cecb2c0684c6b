#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "System/Player/ModelSingleton.h"

// Main and daily task progress and the completed-task flags.
class MissionInfo : public ModelSingleton<MissionInfo> {
public:
    static bool init(MissionInfo& m) {
        m.figure = -1;
        return true;
    }
    int32_t mainCount = 0;
    int32_t dailyCount = 0;
    std::string mainText;
    std::string dailyText;
    uint8_t firstCompletedFlag = 0;
    uint8_t secondCompletedFlag = 0;
    int32_t figure = 0;
    std::map<int32_t, int32_t> mainTasks;   // task id -> state
    std::map<int32_t, int32_t> dailyTasks;  // task id -> state
    // First form: a notice the next stage list shows once, and the mission it concerns.
    std::string pendingNotice;
    int32_t pendingNoticeTask = 0;
};
