/*
 * Prepares the state that every task-panel test starts from and offers the helpers that feed it.
 * SetUp empties the task and campaign models and the shared packets, writes the tables as XML into
 * the test's temporary folder, and only then connects to the scripted server. A test then fills
 * the model with setTasks or sends a server message with pushGame and checkReply, and looks at the
 * outcome in the model, the sent requests or the recorded message boxes. Models, packets and
 * tables are shared by the whole process, so what one test leaves in them would reach the next.
 */
#pragma once
// The game server on loopback, the shipped task layouts, small task tables written for the test,
// a scene layer (or the home screen) to open the task panel on, and a fresh mission model.
#include <string>
#include <vector>

#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "Protocol/Vip/VipMessages.h"
#include "ScreenFixture.h"
#include "System/Campaign/Campaign.h"
#include "System/Mission/MissionInfo.h"
#include "System/Mission/MissionLayer.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/WidgetFixtures.h"

namespace missiontest {

using logintest::BodyBuilder;
using logintest::Bytes;
using logintest::ReceivedFrame;

inline constexpr int32_t kOwnId = 4711;

// One row of the main task table.
struct TaskRow {
    int id;
    std::string name;
    // The type decides where a task leads: 1 to a campaign stage, 2 and 3 to the levy, 9 to a
    // building, 4 nowhere. For type 1, campId and mark are the campaign and its stage; for type 9,
    // mark alone picks the building. The number is the progress at which the task counts as done.
    int type, campId, mark, number;
    std::string des;
};

// Base of the task tests. A derived fixture calls this SetUp first and this TearDown last, so its
// own screen and data live inside the connection and the tables made here.
class MissionTest : public logintest::ScreenTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
        // Dropping both models makes the next getInstance build them anew, without tasks,
        // campaigns or a stored stage from an earlier test.
        MissionInfo::destroyInstance();
        Campaign::destroyInstance();
        // The packet objects are singletons too, but they are emptied in place rather than
        // destroyed.
        PacketMissionTips::getInstance()->doneIds.clear();
        PacketMissionTips::getInstance()->fresh.clear();
        PacketTaskAccept::getInstance()->accepted.clear();
        PacketMissionCheck::getInstance()->tasks.clear();
        Player* me = Player::getInstance();
        me->playerId = kOwnId;
        me->level = 10;
        me->missionCheckPending = 0;
        writeTables(defaultTasks());
        connectToGame();
        // Cleared last, so that boxes raised during the set-up don't count in the tests' box
        // checks.
        engine::LogRecorder::clear();
    }
    void TearDown() override {
        // The loaded tables go before the base class's TearDown, so a later test can't read rows
        // parsed from this test's files.
        configregistry::destroyAll();
        MissionInfo::destroyInstance();
        Campaign::destroyInstance();
        LoginTest::TearDown();
    }

    // The rows cover the panel's cases: 6 has target 0, 7 and 120 are campaign tasks, 9 and 150
    // are buildings, and 12 has no place to lead to. There is no row 8, which the test of a
    // missing row relies on.
    static std::vector<TaskRow> defaultTasks() {
        return {
            {4, "征收税银", 2, 0, 0, 3, "征收三次"},
            {5, "强征一次", 3, 0, 0, 1, "强征一次"},
            {6, "首次登录", 4, 0, 0, 0, "登录游戏"},
            {7, "攻打城池", 1, 2, 3, 5, "攻下第二战役第三关"},
            {9, "升级酒馆", 9, 0, 7, 1, "酒馆升到二级"},
            {12, "招募勇者", 4, 0, 0, 5, "招募五名勇者"},
            {120, "初战告捷", 1, 1, 2, 5, "通关第一战役第二关"},
            {150, "修建民居", 9, 0, 2, 3, "民居升到三级"},
            {300, "主城升级", 4, 0, 0, 1, "主城升到二级"},
        };
    }

    // The rows are pasted in unescaped, so names and descriptions must not contain characters such
    // as < or &.
    void writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
        for (const std::string& r : rows) text += "    <item>" + r + "</item>\n";
        text += "  </" + group + ">\n</config>\n";
        temp().write("writable/" + file, text);
    }
    static std::string el(const std::string& name, const std::string& value) {
        return "<" + name + ">" + value + "</" + name + ">";
    }
    // A literal 0 matches int exactly, so calls such as el("mark", 0) choose this overload and not
    // the string one.
    static std::string el(const std::string& name, int value) { return el(name, std::to_string(value)); }

    // The task tables: the given main tasks, rewards for the main tasks 4, 7, 9, 12, 120, 150 and
    // 300 (300 has four reward types), daily tasks 5, 7 and 8 with rewards for 5 and 7 and the
    // bonus -1, and one item for the item-id rewards.
    void writeTables(const std::vector<TaskRow>& tasks) {
        // Loaded tables are dropped first, so a second call within a test, as with an added
        // building task, is read from the new files.
        configregistry::destroyAll();
        std::vector<std::string> rows;
        for (const TaskRow& t : tasks)
            rows.push_back(el("id", t.id) + el("name", t.name) + el("frontTask", 0) + el("level", 1) + el("type", t.type) +
                           el("campId", t.campId) + el("mark", t.mark) + el("number", t.number) + el("open", 1) +
                           el("des", t.des));
        writeTable("task_c.xml", "task", rows);
        std::vector<std::string> rewards;
        auto reward = [&](int id, int type, int number) {
            rewards.push_back(el("id", id) + el("type", type) + el("number", number));
        };
        // The amount carries the task id, so a wrong group shows up in the slot: task 120 gives
        // 220 of type 4.
        for (int id : {4, 5, 6, 7, 9, 12, 120, 150}) reward(id, 4, 100 + id);
        // One reward type each, for the icon table: 2 to 8 by frame, 1 a known item, 99 an unknown one.
        for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 99}) reward(2000 + type, type, type);
        // The four rows are out of type order on purpose: the slots are expected to follow the
        // type, not the file.
        reward(300, 5, 50);
        reward(300, 2, 20);
        reward(300, 3, 30);
        reward(300, 4, 40);
        writeTable("taskreward_c.xml", "taskreward", rewards);
        writeTable("taskday_c.xml", "taskday",
                   {el("id", -1) + el("name", "全部完成") + el("type", 0) + el("campId", 0) + el("mark", 0) +
                        el("number", 0) + el("open", 1) + el("des", "领取全部完成奖励"),
                    el("id", 5) + el("name", "每日征战") + el("type", 1) + el("campId", 1) + el("mark", 4) +
                        el("number", 5) + el("open", 1) + el("des", "完成5次战斗"),
                    el("id", 7) + el("name", "每日征收") + el("type", 2) + el("campId", 0) + el("mark", 0) +
                        el("number", 5) + el("open", 1) + el("des", "征收5次"),
                    el("id", 8) + el("name", "每日修炼") + el("type", 4) + el("campId", 0) + el("mark", 0) +
                        el("number", 3) + el("open", 1) + el("des", "修炼3次")});
        // Daily 5 has two rows and so fills two slots. Daily 8 has none, for the case where no
        // slot shows.
        writeTable("taskdayreward_c.xml", "taskdayreward",
                   {el("id", 5) + el("level", 1) + el("type", 4) + el("number", 300),
                    el("id", 5) + el("level", 1) + el("type", 7) + el("number", 3),
                    el("id", 7) + el("level", 1) + el("type", 6) + el("number", 9),
                    el("id", -1) + el("level", 1) + el("type", 3) + el("number", 10)});
        writeTable("prop_c.xml", "prop",
                   {el("id", 1) + el("name", "药") + el("quality", 1) + el("type", 1) + el("plist", "prop") +
                    el("icon", "p1.png")});
    }

    // The model's main tasks as (id, progress, state).
    static void setTasks(const std::vector<S_TaskInfo>& tasks) {
        // Writes straight into the model, states included, with no server message. If an id comes
        // twice, the last entry wins.
        MissionInfo* m = MissionInfo::getInstance();
        m->mainTasks.clear();
        for (const S_TaskInfo& t : tasks) m->mainTasks[t.id] = t;
    }
    static void setDailies(int completions, const std::vector<S_DaylyMission>& dailies) {
        std::map<int32_t, S_DaylyMission> map;
        for (const S_DaylyMission& d : dailies) map[d.id] = d;
        MissionInfo::getInstance()->setDaylyTasks(completions, map);
    }

    void pushGame(uint16_t id, const BodyBuilder& body) { push(m_game, id, body, gameHandle()); }

    // Text and title must both match; each match adds 1 to the count.
    static int boxesWith(const std::string& text, const std::string& title) {
        int n = 0;
        for (const engine::MessageBoxRecord& b : engine::LogRecorder::messageBoxes()) n += b.text == text && b.title == title;
        return n;
    }
    static int assertBoxes() {
        int n = 0;
        for (const engine::MessageBoxRecord& b : engine::LogRecorder::messageBoxes()) n += b.title == "Assert error";
        return n;
    }
};

// The body of a mission-check reply.
inline BodyBuilder checkReply(const std::vector<std::pair<int32_t, int32_t>>& tasks) {
    // The count comes first, then an id and a progress for each task: {{120, 1}} becomes 1, 120,
    // 1. No state is sent, so the client has to work it out.
    BodyBuilder b;
    b.i32(static_cast<int32_t>(tasks.size()));
    for (const auto& [id, progress] : tasks) b.i32(id).i32(progress);
    return b;
}

}  // namespace missiontest
