// Replies and pushes of the tasks: they fill the mission model, let the HUD's task button pulse and
// open or refresh the task panel.
#include <string>
#include <vector>

#include "Common/MainUINewLayer.h"
#include "Network/AppClientMission.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Vip/VipMessages.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Mission/MissionInfo.h"
#include "System/Mission/MissionLayer.h"
#include "System/Player/Player.h"
#include "engine/Log.h"

// Routes reply ids 41501 to 41506 to handlers that share one model, MissionInfo. Where a reply
// changes that model, the handler writes it before it touches the screen, so a panel redraws from
// current data. The task panel is looked up by tag at the moment a reply arrives, and a closed
// panel is simply skipped. Only the check reply creates the panel, and Player's
// missionCheckPending decides whether it does or just refreshes the HUD button.
void registerMissionResponses(ResponseTable& t) {
    t.add<PacketTaskAccept, 41501, &MissionResponses::onMissionAcceptedResponse>();
    t.add<PacketMissionTips, 41502, &MissionResponses::onMissionDoneResponse>();
    t.add<PacketMissionCheck, 41503, &MissionResponses::onMissionCheckResponse>();
    t.add<PacketMissionReward, 41504, &MissionResponses::onMissionRewardResponse>();
    t.add<PacketDaylyMission, 41505, &MissionResponses::onDaylyMissionResponse>();
    t.add<PacketDaylyFinished, 41506, &MissionResponses::onDaylyFinishedResponse>();
}

namespace {

const engine::Color3B kBlue{0, 0, 255};

bool atHome() { return Player::getInstance()->gameState == kGameStateHometown; }

// Passes no state along, so callers change the model's queue first and call this afterwards.
// Without the HUD it does nothing.
void pulseTaskButton() {
    if (auto* hud = response::searched<MainUINewLayer>(kTagMainUINewLayer)) hud->setTaskIconState();
}

MissionLayer* openPanel() { return response::searched<MissionLayer>(kTagMissionLayer); }

}  // namespace

// One reply serves two askers: the background check of the home town and the player opening the
// task panel. The task list is replaced in both cases.
void MissionResponses::onMissionCheckResponse(PacketMissionCheck* message) {
    MissionInfo* model = MissionInfo::getInstance();
    model->setMainTasks(message->tasks);
    Player* p = Player::getInstance();
    // The flag is used up here, so the next check reply opens the panel unless the flag is set
    // again.
    if (p->missionCheckPending) {
        // The home town's background check: the waiting count is rebuilt, no panel opens.
        p->missionCheckPending = 0;
        model->setTaskState();
        model->initTaskQueue();
        pulseTaskButton();
        return;
    }
    engine::Node* screen = response::runningLayer();
    if (!screen) return;
    // The panel is created before loading marks or touches change, so a failed creation leaves the
    // screen as it was.
    MissionLayer* panel = MissionLayer::layer();
    if (!panel) return;
    engine::Node* host = screen;
    engine::Node* top = response::topLayer(false);
    // At home with only a HUD layer on top, the panel hangs on the running layer. Over another
    // open panel it becomes that panel's child, and that panel's touches go off. Elsewhere it
    // hangs on the running layer, with touches off there.
    if (atHome()) {
        if (top && (top->getTag() == kTagHomeUINewLayer || top->getTag() == kTagMainUINewLayer)) {
            if (auto* home = response::running<HometownScene>()) home->awaitingReply = false;
            response::hideLoading(screen, 0);
        } else if (top) {
            TouchSwitch::setAcceptTouch(top, false, true);
            host = top;
        }
    } else {
        response::hideLoading(top, 0);
        TouchSwitch::setAcceptTouch(screen, false, true);
    }
    host->addChild(panel, kZMissionLayer, kTagMissionLayer);
    panel->display(true);
}

void MissionResponses::onMissionAcceptedResponse(PacketTaskAccept* message) {
    MissionInfo* model = MissionInfo::getInstance();
    std::vector<int> ids;
    // A task the model already holds is overwritten by the new entry; the ids are kept for the
    // panel.
    for (const auto& [id, task] : message->accepted) {
        engine::log("接受任务 ID=%d", id);
        model->mainTasks[id] = task;
        ids.push_back(id);
    }
    // Emptied once copied, so another run over the same message object does not accept these tasks
    // again.
    message->accepted.clear();
    if (MissionLayer* panel = openPanel()) panel->acceptedTask(ids);
}

void MissionResponses::onMissionDoneResponse(PacketMissionTips* message) {
    MissionInfo* model = MissionInfo::getInstance();
    // One count per task newly reported done (two pushes read in one tick are two), none for a task
    // the model does not hold or already counts as done.
    std::vector<int> reported;
    // With fresh ids 7 and 9, where 7 has state 1 and 9 already has state 2, the queue grows by
    // one and only 7 gets a tip.
    for (int id : message->fresh) {
        const S_TaskInfo* task = model->mainTask(id);
        if (!task || task->state == 2) continue;
        model->pushTaskQueue();
        reported.push_back(id);
    }
    message->fresh.clear();
    pulseTaskButton();
    // States go to 2 only after the counting loop; raised earlier, they would make that loop skip
    // the very tasks it has to count. An open panel shows the result itself, so the floating tips
    // are left out.
    if (MissionLayer* panel = openPanel()) {
        for (int id : message->doneIds) {
            if (S_TaskInfo* task = model->mainTask(id)) {
                task->state = 2;
                panel->taskDoneInfo(id);
            }
        }
        message->doneIds.clear();
        return;
    }
    if (!atHome()) return;
    engine::Node* top = response::topLayer(false);
    if (!top) return;
    for (int id : reported) {
        const std::string text = "任务:" + MissionInfo::getTaskName(id) + " 完成!\n请到任务栏领取奖励!";
        FloatingTip::flyTip(top, text, kBlue, NodeHelpers::getCenter(top), 20.f, 0.5f);
    }
}

void MissionResponses::onMissionRewardResponse(PacketMissionReward* message) {
    MissionInfo* model = MissionInfo::getInstance();
    // A claim the model does not know changes nothing.
    if (model->mainTasks.erase(message->taskId) == 0) return;
    // Reached only when the task was really erased, so a repeated reply for one claim lowers the
    // count once.
    model->popTaskQueue();
    if (MissionLayer* panel = openPanel()) panel->updateGetReward(message->taskId);
}

void MissionResponses::onDaylyMissionResponse(PacketDaylyMission* message) {
    // Stored first because setDaylyTaskList gets no data handed to it.
    MissionInfo::getInstance()->setDaylyTasks(message->completions, message->daylies);
    if (MissionLayer* panel = openPanel()) {
        panel->setDaylyTaskList();
        panel->toHideLoading();
    }
}

void MissionResponses::onDaylyFinishedResponse(PacketDaylyFinished*) {
    if (MissionLayer* panel = openPanel()) panel->updateDaylyTask();
}
