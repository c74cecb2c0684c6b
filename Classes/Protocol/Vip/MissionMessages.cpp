// The task messages' rules beyond their plain fields: lists turned into ordered maps, the shared
// task list losing a claimed id, and the waiting list of done tasks.
#include <algorithm>
#include <string>

#include "Protocol/Vip/VipMessages.h"
#include "engine/Log.h"

int PacketMissionCheck::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    tasks.clear();
    for (const S_Entry& e : entries) tasks.emplace(e.id, S_TaskInfo{e.id, e.progress, 0});
    entries.clear();
    return n;
}

int PacketMissionReward::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    if (!in->isShort())
        if (PacketMissionCheck* list = PacketMissionCheck::getInstance()) list->tasks.erase(taskId);
    return n;
}

int PacketDaylyMission::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    daylies.clear();
    for (const S_DaylyMission& e : entries) daylies[e.id] = e;
    entries.clear();
    return n;
}

int PacketTaskAccept::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    if (!in->isShort()) accepted.emplace(taskId, S_TaskInfo{taskId, 0, 1});
    return n;
}

int PacketMissionTips::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    if (in->isShort()) return n;
    // A repeat of an id that still waits is no new completion.
    if (std::find(doneIds.begin(), doneIds.end(), taskId) != doneIds.end()) return n;
    if (doneIds.size() >= kMaxWaiting) {
        engine::log("done task %d dropped from the waiting list", doneIds.front());
        doneIds.pop_front();
    }
    doneIds.push_back(taskId);
    fresh.push_back(taskId);
    return n;
}
