// The task requests at the scripted game server and the task replies and pushes through the real
// dispatcher: the mission model, the waiting count the HUD pulses on, where the task panel opens
// and what an open panel does with each reply.
#include <algorithm>
#include <filesystem>

#include "Common/MainUINewLayer.h"
#include "MissionFixture.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownScene.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"
#include "support/RealHome.h"

namespace missiontest {
namespace {

// Plays the server's part: raw reply frames are pushed by number inside a deliver block, then the
// mission model, the floating tips and the panel are compared with what the frames should have
// caused. A test first opens a screen with openScreen or openHome, which fills the shared screen
// and HUD pointers, and then fills the model. openPanel feeds that model back as a task list
// reply, so the panel shows the tasks the test has set. The model and the packet objects are
// singletons reached by getInstance, and several checks compare both, because a reply can change
// one or the other.
const engine::Color3B kBlue{0, 0, 255};
const engine::Color3B kGreen{0, 255, 0};

// Values copied out of a label, so the checks don't depend on the label node staying alive.
struct Tip {
    std::string text;
    engine::Color3B color;
    engine::Point position;
};
// The floating tips directly under a node.
std::vector<Tip> tipsUnder(engine::Node* node) {
    // Tips come back in child order, which lets a test match tips[0] and tips[1] with the order of
    // its pushes. Tips deeper in the tree are not found, so the caller must pass the exact node
    // that shows them.
    std::vector<Tip> out;
    for (engine::Node* n : node->getChildren())
        if (n->getTag() == kTagFlyTip)
            if (auto* l = dynamic_cast<LabelEffects*>(n)) out.push_back({l->getString(), l->getColor(), l->getPosition()});
    return out;
}

class MissionRepliesTest : public MissionTest {
protected:
    // A plain screen (outside the home town) with the main HUD on it.
    void openScreen() {
        Player::getInstance()->setGameState(kGameStateCampaign);
        screen = PlatformLayer::create();
        harness::runScene(screen);
        hud = MainUINewLayer::layer();
        screen->addChild(hud, 5, kTagMainUINewLayer);
    }
    // The home screen read from its layouts (the HUD 1010 holding the main HUD 1005 on top).
    void openHome() {
        // The copy must overwrite: a test may open the home screen more than once, and copy_file
        // without that option fails when the target already exists.
        std::filesystem::copy_file(std::string(GAME_RESOURCES_DIR) + "/tables/architecture_c.xml",
                                   temp().writable() + "architecture_c.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        Player::getInstance()->appendOpenFunc(MainUINewLayer::kButtonMission);
        home = HometownScene::layer();
        // The ASSERT macros return from the function without a value, so they fit this void
        // helper; openPanel returns a pointer and has to use EXPECT with its own early return.
        ASSERT_NE(home, nullptr);
        harness::runScene(home);
        screen = home;
        hud = dynamic_cast<MainUINewLayer*>(harness::byDeepTag(home, kTagMainUINewLayer));
        ASSERT_NE(hud, nullptr);
    }
    // Whether the HUD's task button pulses a second after the reply (its function is opened when
    // the home screen is read, so that the button shows).
    bool pulsing() {
        stepSeconds(1.05);
        return hud->taskPulsing;
    }
    // The task panel opened the way the game opens it: at home by the menu bar's task entry, then the
    // task list's reply with the model's tasks (their progress), which brings the panel in.
    MissionLayer* openPanel() {
        // Outside the home town there is no menu press: the reply pushed below is enough to bring
        // the panel in.
        if (home) {
            stepSeconds(0.6);  // past the home screen's start-up
            EXPECT_TRUE(realhome::pressMenuEntry(hud, "onMission"));
        }
        std::vector<std::pair<int32_t, int32_t>> tasks;
        // Just the id and the progress go into the reply. The state isn't sent; it follows from
        // the progress and the task's table target, so a task set as done needs a progress that
        // reaches its target to come back as done.
        for (const auto& [id, task] : MissionInfo::getInstance()->mainTasks) tasks.push_back({id, task.progress});
        deliver([&] { pushGame(41503, checkReply(tasks)); });
        MissionLayer* p = panel();
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        harness::advance(0.5);  // slid in
        EXPECT_TRUE(player::shown(p));
        return p;
    }
    // The search goes below the screen's direct children, since the panel may hang under another
    // layer on top of the screen. The result is null when no panel is open, and tests use that to
    // show that a reply opened nothing.
    MissionLayer* panel() const { return dynamic_cast<MissionLayer*>(NodeHelpers::getChildByTag(screen, kTagMissionLayer, true)); }

    engine::Node* screen = nullptr;
    // Non-null means the home route is in use; openPanel branches on it. openScreen leaves it
    // untouched, so a test that changes from home to a plain screen must clear it first.
    HometownScene* home = nullptr;
    MainUINewLayer* hud = nullptr;
};

// Each row gives a label, the request number, the call and the expected body bytes. Integers are
// four bytes, lowest byte first: 12 is 0C 00 00 00 and -1 is FF FF FF FF.
TEST_F(MissionRepliesTest, RequestsGoOutAsTheServerReadsThem) {
    expectSenders({
        {"mission check: header only", 21501, [] { return AppConnect::server()->sendMissionCheck(); }, {}},
        {"claim of task 12", 21502, [] { return AppConnect::server()->sendGetTaskReward(12); }, {0x0C, 0, 0, 0}},
        {"daily list: header only", 21503, [] { return AppConnect::server()->sendDaylyMission(); }, {}},
        {"daily bonus claim", 21504, [] { return AppConnect::server()->sendDaylyFinished(-1, 0); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"campaign list: header only", 21008, [] { return AppConnect::server()->sendCampAll(); }, {}},
    });
    // The finish-now claim: the daily id, then mode 1.
    ASSERT_EQ(AppConnect::server()->sendDaylyFinished(7, 1), 1);
    const std::vector<Bytes> claims = requests(21504);
    // The table above has already sent one 21504 with (-1, 0), so this claim is the second one
    // recorded and sits at index 1.
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[1], BodyBuilder().i32(7).i32(1).bytes());
}

TEST_F(MissionRepliesTest, TheBackgroundCheckCountsEveryDoneTaskAndOpensNoPanel) {
    std::vector<TaskRow> rows = defaultTasks();
    std::vector<std::pair<int32_t, int32_t>> reply;
    for (int id = 1001; id <= 1023; ++id) {
        // The 2 near the end of the row is the target, and the reply below reports progress 2, so
        // tasks 1001 to 1023 all come out done, with state 2.
        rows.push_back({id, "任务" + std::to_string(id), 4, 0, 0, 2, ""});
        reply.push_back({id, 2});
    }
    reply.push_back({7, 1});
    reply.push_back({7, 5});  // a repeated id keeps the first progress
    // The tables are written before the home screen is opened, so the names and targets are in
    // place when the reply is handled.
    writeTables(rows);
    openHome();
    // A pending mark turns the next 41503 into a background check: the tasks are stored and
    // counted, the mark is cleared and no panel opens. Without it the same reply opens the panel.
    Player::getInstance()->missionCheckPending = 1;
    deliver([&] { pushGame(41503, checkReply(reply)); });

    MissionInfo* m = MissionInfo::getInstance();
    EXPECT_EQ(Player::getInstance()->missionCheckPending, 0);
    EXPECT_EQ(panel(), nullptr);
    // 23 generated tasks plus task 7, whose two entries make one task.
    EXPECT_EQ(m->mainTasks.size(), 24u);
    EXPECT_EQ(m->mainTasks[7].progress, 1);
    EXPECT_EQ(m->mainTasks[7].state, 0);
    EXPECT_EQ(m->mainTasks[1023].state, 2);
    // All 23 done tasks wait, not a capped 20.
    EXPECT_EQ(m->completedCount(), 23);
    EXPECT_TRUE(m->hasCompletedTask());
    EXPECT_TRUE(pulsing());

    // A claim takes one away; the next background check recounts from the tasks.
    deliver([&] { pushGame(41504, BodyBuilder().i32(1001)); });
    EXPECT_EQ(m->completedCount(), 22);
    Player::getInstance()->missionCheckPending = 1;
    // Task 1002 reaches its target of 2 and 1003 has progress 0, so the count drops from 22 to 1
    // instead of adding to the old value.
    deliver([&] { pushGame(41503, checkReply({{1002, 2}, {1003, 0}})); });
    EXPECT_EQ(m->completedCount(), 1);
}

TEST_F(MissionRepliesTest, TheCheckReplyOpensThePanelWhereTheScreenWantsIt) {
    struct Case {
        const char* what;
        bool home;
        bool otherTop;  // another panel on top of the screen
    };
    const Case cases[] = {
        {"home, the HUD on top", true, false},
        {"home, another panel on top", true, true},
        {"outside home", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.home)
            openHome();
        else
            openScreen();
        // The extra layer is added at z 20, making it the topmost panel, so the reply should
        // attach the task panel to it and not to the home screen.
        PlatformLayer* other = nullptr;
        if (c.otherTop) {
            other = PlatformLayer::create();
            screen->addChild(other, 20, 4242);
        }
        // The loading cover goes on the layer where the reply is expected to act: the extra panel
        // if there is one, otherwise the screen. Outside home the choice is left to topLayer, the
        // lookup that reports the current top layer.
        auto* loading = dynamic_cast<PlatformLayer*>(c.otherTop ? static_cast<engine::Node*>(other) : screen);
        if (!c.home) loading = dynamic_cast<PlatformLayer*>(response::topLayer(false));
        ASSERT_NE(loading, nullptr);
        loading->displayLoading(10, true, engine::Point());
        if (home) home->awaitingReply = true;
        // Emptying the model first means that the single task found at the end of the pass can
        // only come from this reply.
        setTasks({});

        deliver([&] { pushGame(41503, checkReply({{120, 1}})); });
        MissionLayer* p = panel();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParent(), c.otherTop ? static_cast<engine::Node*>(other) : screen);
        EXPECT_EQ(p->getTag(), kTagMissionLayer);
        EXPECT_EQ(p->getZOrder(), kZMissionLayer);
        if (c.home && !c.otherTop) {
            EXPECT_FALSE(home->awaitingReply);
            EXPECT_FALSE(home->isLoadingShown());
        } else if (c.home) {
            // Under an extra panel it is that panel which stops taking touches while the task
            // panel is open; the home screen keeps its own touch setting.
            EXPECT_FALSE(other->isAcceptTouch());
            EXPECT_TRUE(home->isAcceptTouch());
        } else {
            EXPECT_FALSE(loading->isLoadingShown());
            EXPECT_FALSE(screen->isAcceptTouch());
        }
        // The panel slides in, so its resting position is read after the movement has had time to
        // end.
        harness::advance(1.0);
        EXPECT_EQ(p->getPosition(), engine::Point(0, 0));
        EXPECT_EQ(MissionInfo::getInstance()->mainTasks.size(), 1u);
        // The next case may use openScreen, which doesn't set this pointer; left as it is, the
        // check before the reply would reach into the previous screen.
        home = nullptr;
    }
}

TEST_F(MissionRepliesTest, AnAcceptedTaskReplacesItsEntryAndReloadsTheOpenPanel) {
    openScreen();
    setTasks({{9, 4, 0}, {120, 1, 0}});
    deliver([&] { pushGame(41501, BodyBuilder().i32(9)); });
    MissionInfo* m = MissionInfo::getInstance();
    // The whole entry is replaced: the old progress 4 goes back to 0 and the state changes from 0
    // to 1.
    EXPECT_EQ(m->mainTasks[9], (S_TaskInfo{9, 0, 1}));
    const auto lines = engine::LogRecorder::logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "接受任务 ID=9"), lines.end());
    // The accepted ids are used up even though no panel is open, so nothing is left over to be
    // applied later.
    EXPECT_TRUE(PacketTaskAccept::getInstance()->accepted.empty());

    MissionLayer* p = openPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->rows().size(), 2u);
    // Task 150 isn't in the model yet, so accepting it adds an entry, and the open panel goes from
    // two rows to three.
    deliver([&] { pushGame(41501, BodyBuilder().i32(150)); });
    EXPECT_EQ(p->rows().size(), 3u);
    EXPECT_NE(p->rowOf(150), nullptr);
}

TEST_F(MissionRepliesTest, DonePushesCountEachNewTaskAndTipWithItsOwnName) {
    openHome();
    setTasks({{4, 0, 0}, {7, 0, 0}, {9, 0, 0}, {120, 0, 0}});
    // The top layer is taken before the pushes because the tips are attached to it and are looked
    // up there afterwards.
    engine::Node* top = response::topLayer(false);
    ASSERT_NE(top, nullptr);
    deliver([&] { pushGame(41502, BodyBuilder().i32(7)); });
    deliver([&] { pushGame(41502, BodyBuilder().i32(9)); });
    MissionInfo* m = MissionInfo::getInstance();
    EXPECT_EQ(m->completedCount(), 2);
    EXPECT_TRUE(pulsing());
    // With no panel open a push raises the count and puts the id on the waiting list, but the task
    // itself keeps state 0.
    EXPECT_EQ(m->mainTasks[7].state, 0);
    EXPECT_EQ(m->mainTasks[9].state, 0);
    harness::step();
    const std::vector<Tip> tips = tipsUnder(top);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].text, "任务:攻打城池 完成!\n请到任务栏领取奖励!");
    EXPECT_EQ(tips[1].text, "任务:升级酒馆 完成!\n请到任务栏领取奖励!");
    for (const Tip& t : tips) {
        EXPECT_EQ(t.color, kBlue);
        EXPECT_EQ(t.position.x, NodeHelpers::getCenter(top).x);
    }

    // A repeat of a waiting id and an unknown id count nothing; two pushes read together count two.
    deliver([&] {
        pushGame(41502, BodyBuilder().i32(7));
        pushGame(41502, BodyBuilder().i32(5555));
    });
    EXPECT_EQ(m->completedCount(), 2);
    // The waiting list and the count differ on purpose here: 5555 is queued although no such task
    // exists, while the repeated 7 isn't queued again.
    EXPECT_EQ(PacketMissionTips::getInstance()->doneIds, (std::deque<int32_t>{7, 9, 5555}));

    MissionLayer* p = openPanel();
    ASSERT_NE(p, nullptr);
    deliver([&] { pushGame(41502, BodyBuilder().i32(4)); });
    // Just the new id 4 adds to the count, from 2 to 3. Tasks 7 and 9 were counted when their own
    // pushes arrived, so marking them done in the model must not count them again.
    EXPECT_EQ(m->completedCount(), 3);
    for (int id : {4, 7, 9}) EXPECT_EQ(m->mainTasks[id].state, 2) << id;
    EXPECT_EQ(m->mainTasks[120].state, 0);
    EXPECT_TRUE(PacketMissionTips::getInstance()->doneIds.empty());
    // Each marked task took its table target and its done mark.
    EXPECT_EQ(m->mainTasks[7].progress, 5);
    EXPECT_TRUE(player::shown(p->rowOf(7)->childAt(2)));
}

TEST_F(MissionRepliesTest, TheWaitingListHoldsEachIdOnceAndAtMost256) {
    openScreen();
    PacketMissionTips* tips = PacketMissionTips::getInstance();
    deliver([&] {
        // 260 different ids against a limit of 256 push out the four oldest, 1 to 4, which leaves
        // 5 at the front. The repeated 260 that follows must not push out a fifth.
        for (int32_t id = 1; id <= 260; ++id) pushGame(41502, BodyBuilder().i32(id));
        pushGame(41502, BodyBuilder().i32(260));
    });
    ASSERT_EQ(tips->doneIds.size(), PacketMissionTips::kMaxWaiting);
    EXPECT_EQ(tips->doneIds.front(), 5);
    EXPECT_EQ(tips->doneIds.back(), 260);
    int dropped = 0;
    // The comparison adds 1 for each log line that contains the text, so this counts one line per
    // dropped id.
    for (const std::string& l : engine::LogRecorder::logLines()) dropped += l.find("dropped from the waiting list") != std::string::npos;
    EXPECT_EQ(dropped, 4);
}

TEST_F(MissionRepliesTest, AClaimReplyRemovesTheTaskAndReloadsThePanel) {
    openScreen();
    setTasks({{12, 5, 2}, {120, 1, 0}});
    MissionInfo* m = MissionInfo::getInstance();
    // Builds the waiting count from the task states: task 12 has state 2 and counts, task 120
    // doesn't, which gives 1.
    m->initTaskQueue();
    ASSERT_EQ(m->completedCount(), 1);
    MissionLayer* p = openPanel();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->rows().size(), 2u);
    // Puts task 12 into the check packet's own map too, so the test shows that a claim removes the
    // task from both places; a copy left there could bring a claimed task back.
    PacketMissionCheck::getInstance()->tasks[12] = S_TaskInfo{12, 5, 0};

    deliver([&] { pushGame(41504, BodyBuilder().i32(12)); });
    EXPECT_EQ(m->completedCount(), 0);
    // mainTask looks the id up and returns null when it is missing. Indexing the map would insert
    // an empty entry and spoil the size check further down.
    EXPECT_EQ(m->mainTask(12), nullptr);
    EXPECT_EQ(PacketMissionCheck::getInstance()->tasks.count(12), 0u);
    EXPECT_EQ(p->rows().size(), 1u);
    harness::step();
    const std::vector<Tip> tips = tipsUnder(p);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, "领取成功!");
    EXPECT_EQ(tips[0].color, kGreen);

    // Unknown claims: the count stays at 0, nothing else changes.
    deliver([&] { pushGame(41504, BodyBuilder().i32(12)); });
    deliver([&] { pushGame(41504, BodyBuilder().i32(999)); });
    EXPECT_EQ(m->completedCount(), 0);
    EXPECT_EQ(m->mainTasks.size(), 1u);
    EXPECT_EQ(tipsUnder(p).size(), 1u);
}

TEST_F(MissionRepliesTest, DailyRepliesFillTheModelAndTheOpenPanel) {
    openScreen();
    // The body starts with the finished count 3 and the number of entries 3, followed by three
    // numbers for each entry: (7, 1, 5), (-1, 0, 0) and (5, 2, 5). The model orders them by id,
    // not by arrival.
    deliver([&] { pushGame(41505, BodyBuilder().i32(3).i32(3).i32(7).i32(1).i32(5).i32(-1).i32(0).i32(0).i32(5).i32(2).i32(5)); });
    MissionInfo* m = MissionInfo::getInstance();
    EXPECT_EQ(m->dailyCount, 3);
    std::vector<int> order;
    for (const auto& entry : m->dailyTasks) order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<int>{-1, 5, 7}));
    // Without a panel the daily claim's answer changes nothing and asks for nothing.
    deliver([&] { pushGame(41506, BodyBuilder()); });
    EXPECT_TRUE(sent(21503).empty());

    setTasks({});
    MissionLayer* p = openPanel();
    ASSERT_NE(p, nullptr);
    // Switching the open panel to the daily list puts up the loading cover, which stays until the
    // 41505 reply arrives.
    ASSERT_TRUE(player::pressIn(p, "onNorMission"));
    EXPECT_TRUE(p->isLoadingShown());
    // The finished count 12 is above the daily limit, so the model holds 10 and the text reads
    // 10/10. The two entries that follow become two rows.
    deliver([&] { pushGame(41505, BodyBuilder().i32(12).i32(2).i32(5).i32(2).i32(5).i32(7).i32(6).i32(5)); });
    EXPECT_FALSE(p->isLoadingShown());
    EXPECT_EQ(m->dailyCount, 10);
    EXPECT_EQ(player::shownText(p->ttfDaylyCount), "任务完成次数: 10/10");
    EXPECT_EQ(p->rows().size(), 2u);

    // With the panel open the same empty reply selects daily index 0, shows the success tip and
    // asks for the list again under a loading cover whose spinner sits at (-300, -300).
    deliver([&] { pushGame(41506, BodyBuilder()); });
    EXPECT_EQ(p->selectedDayly(), 0);
    EXPECT_TRUE(p->isLoadingShown());
    ASSERT_NE(p->getChildByTag(kTagLoadingSpinner), nullptr);
    EXPECT_EQ(p->getChildByTag(kTagLoadingSpinner)->getPosition(), engine::Point(-300, -300));
    harness::step();
    const std::vector<Tip> tips = tipsUnder(p);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back().text, "领取奖励成功！");
    EXPECT_EQ(tips.back().color, kGreen);
    EXPECT_EQ(sent(21503).size(), 2u);
}

TEST_F(MissionRepliesTest, CountsTheBodyCannotHoldAreDropped) {
    openScreen();
    setTasks({{120, 1, 0}});
    setDailies(2, {{5, 1, 5}});
    // Frames whose counts run past their bodies are refused before any handler runs.
    deliver([&] {
        // Claims 0x7fffffff entries but carries a single pair.
        pushGame(41503, BodyBuilder().i32(0x7fffffff).i32(1).i32(2));
        pushGame(41505, BodyBuilder().i32(1).i32(100000).i32(1).i32(2).i32(3));
    });
    MissionInfo* m = MissionInfo::getInstance();
    EXPECT_EQ(m->mainTasks.size(), 1u);
    EXPECT_EQ(m->dailyTasks.size(), 1u);
    // Still the 2 set at the start, not the 1 in the refused frame: a refused frame changes no
    // part of the model, not even the numbers that stand before its bad count.
    EXPECT_EQ(m->dailyCount, 2);
    EXPECT_EQ(panel(), nullptr);
    // Negative counts store nothing.
    deliver([&] { pushGame(41505, BodyBuilder().i32(4).i32(-3)); });
    EXPECT_TRUE(m->dailyTasks.empty());
    EXPECT_EQ(m->dailyCount, 4);
}

}  // namespace
}  // namespace missiontest
