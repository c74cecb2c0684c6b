// The task panel read from the shipped layouts with the test's task tables: the main list, the
// detail of a task, the reward slots, the tabs, the daily tab, the claims and the list's taps.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MissionFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "support/PlayerView.h"

namespace missiontest {
namespace {

// The colour expected of the tip on the tab that isn't open yet.
const engine::Color3B kBlue{0, 0, 255};

std::string text(engine::Node* node) { return player::shownText(node); }

engine::Button* button(engine::Node* node) { return dynamic_cast<engine::Button*>(node); }

// Gives a marker text instead of failing on a null pointer, so a node that isn't a button shows up
// as a readable mismatch.
std::string normalTitle(engine::Node* node) {
    engine::Button* b = button(node);
    return b ? b->titleForState(engine::kControlStateNormal) : std::string("<no button>");
}

// Runs the panel over a bare layer with the game state set to campaign, so neither the home city
// nor a campaign screen takes part. Tests fill the model, call open, and then work the panel
// through its buttons and rows.
class MissionPanelTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        Player::getInstance()->setGameState(kGameStateCampaign);
        screen = PlatformLayer::create();
        harness::runScene(screen);
    }
    // The panel as the game opens it away from home: the task list's reply brings the model's tasks
    // (their progress; the panel works out which are done) and the panel slides in over the screen.
    MissionLayer* open() {
        // Only id and progress go into the reply; a state given to setTasks is lost on the way.
        // {300, 1, 2} still opens as done because its progress 1 reaches the table's number 1.
        std::vector<std::pair<int32_t, int32_t>> tasks;
        for (const auto& [id, task] : MissionInfo::getInstance()->mainTasks) tasks.push_back({id, task.progress});
        deliver([&] { pushGame(41503, checkReply(tasks)); });
        auto* p = dynamic_cast<MissionLayer*>(NodeHelpers::getChildByTag(screen, kTagMissionLayer, true));
        EXPECT_NE(p, nullptr);
        // ASSERT macros need a void function, so the failure is recorded by EXPECT and null is
        // returned for the caller to check.
        if (!p) return nullptr;
        // The panel starts above the screen, so the slide has to end before its rows can be
        // touched or seen.
        harness::advance(0.5);  // slid in
        EXPECT_TRUE(player::shown(p));
        return p;
    }
    // Closes the panel with its own button; it has gone once its slide out ends.
    void close(MissionLayer* p) {
        // A failed ASSERT leaves only this helper, not the calling test. The closing check matters
        // for tests that open several panels in turn, since open finds the panel by its tag.
        ASSERT_TRUE(player::pressIn(p, "onClose"));
        harness::advance(0.5);
        EXPECT_EQ(NodeHelpers::getChildByTag(screen, kTagMissionLayer, true), nullptr);
    }
    // The daily tab's request answered: the completions, then each daily's id, progress and target.
    void answerDailies(int32_t completions, const std::vector<S_DaylyMission>& dailies) {
        BodyBuilder b;
        b.i32(completions).i32(static_cast<int32_t>(dailies.size()));
        for (const S_DaylyMission& d : dailies) b.i32(d.id).i32(d.progress).i32(d.target);
        deliver([&] { pushGame(41505, b); });
    }
    // The rows' tags from the top of the list down.
    static std::vector<int> topDown(MissionLayer* p) {
        // A copy is sorted, so the panel's own row order stays as it is. Y grows upwards, hence
        // the larger Y comes first.
        std::vector<engine::Node*> rows = p->rows();
        std::sort(rows.begin(), rows.end(),
                  [](engine::Node* a, engine::Node* b) { return a->getPositionY() > b->getPositionY(); });
        std::vector<int> tags;
        for (engine::Node* r : rows) tags.push_back(r->getTag());
        return tags;
    }
    // A row holds two looks: child 0 is the selected one, child 1 the plain one with the title
    // button. Exactly the first must show. Child 2 is the done mark.
    static bool selectedLook(engine::Node* row) { return player::shown(row->childAt(0)) && !player::shown(row->childAt(1)); }
    // In a reward slot child 1 is the icon and child 3 the amount.
    static std::string slotFrame(engine::Node* slot) {
        auto* icon = dynamic_cast<engine::Sprite*>(slot->childAt(1));
        return icon ? icon->displayedFrameName() : std::string("<no sprite>");
    }
    // Runs one frame, then reads only the node's direct children that carry the tip tag.
    std::vector<std::string> tipTexts(engine::Node* node) {
        harness::step();
        std::vector<std::string> out;
        for (engine::Node* n : node->getChildren())
            if (n->getTag() == kTagFlyTip) out.push_back(text(n));
        return out;
    }
    engine::Node* spinner(MissionLayer* p) { return p->getChildByTag(kTagLoadingSpinner); }

    engine::Node* screen = nullptr;
};

TEST_F(MissionPanelTest, TheLayoutIsReadAboveTheScreenWithEveryMember) {
    setTasks({});
    // The panel is made directly here, without a reply, to see it before it is shown. The
    // reference keeps it alive after closing takes it off the screen, so its parent can still be
    // read at the end.
    engine::Ref<MissionLayer> kept(MissionLayer::layer());
    MissionLayer* p = kept.get();
    ASSERT_NE(p, nullptr);
    // It waits 1.1 times its own height above its resting place at (0, 0).
    EXPECT_EQ(p->getPosition(), engine::Point(0, 1.1f * p->getContentSize().height));
    // A layout member that can't be bound raises an assert box, so zero boxes means that all of
    // them were found.
    EXPECT_EQ(assertBoxes(), 0);
    EXPECT_EQ(p->currentTab(), kPanelMissionMain);
    // The button of the current tab is the disabled one, which also keeps it from being pressed
    // again.
    EXPECT_FALSE(button(p->btnMain)->isEnabled());
    EXPECT_TRUE(button(p->btnNormal)->isEnabled());
    EXPECT_FALSE(player::shown(p->nodeTip));
    EXPECT_FALSE(player::shown(p->ttfDaylyCount));
    screen->addChild(p, kZMissionLayer, kTagMissionLayer);
    // Touches at priority 2, not swallowed: the list's rows and buttons below still see them.
    EXPECT_EQ(engine::Director::getInstance()->getTouchDispatcher()->priorityOf(p), MissionLayer::kTouchPriority);
    p->display(true);
    harness::advance(1.0);
    EXPECT_EQ(p->getPosition(), engine::Point(0, 0));
    ASSERT_TRUE(player::pressIn(p, "onClose"));
    harness::advance(1.0);
    EXPECT_EQ(p->getParent(), nullptr);
    // Closing must hand touch input back to the screen below, or the game would stay unresponsive.
    EXPECT_TRUE(screen->isAcceptTouch());
}

TEST_F(MissionPanelTest, MainTasksStandDoneFirstThenCampaignThenTheRest) {
    // One task for each rank: 300 is done, 120 is a campaign task, and 150 is a building task and
    // so belongs to the rest.
    setTasks({{300, 1, 2}, {120, 1, 0}, {150, 0, 0}});
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(topDown(p), (std::vector<int>{300, 120, 150}));
    auto* sv = dynamic_cast<engine::ScrollView*>(p->svMission);
    // Rows are 94 high, and three of them make 282. When the view is lower than that, the content
    // height is still 282 and the last row stands at 0; a higher view lifts all rows so that the
    // list starts at its top.
    const float h = std::max(282.f, sv->getViewSize().height);
    EXPECT_EQ(p->rowOf(300)->getPositionY(), h - 94);
    EXPECT_EQ(p->rowOf(120)->getPositionY(), h - 188);
    EXPECT_EQ(p->rowOf(150)->getPositionY(), h - 282);
    // The first row is selected on opening, so the detail below shows the done task.
    EXPECT_EQ(p->selectedMain(), 300);
    EXPECT_TRUE(selectedLook(p->rowOf(300)));
    EXPECT_FALSE(selectedLook(p->rowOf(120)));
    EXPECT_TRUE(player::shown(p->rowOf(300)->childAt(2)));
    EXPECT_FALSE(player::shown(p->rowOf(120)->childAt(2)));
    EXPECT_EQ(normalTitle(p->rowOf(120)->childAt(1)), "初战告捷");
    EXPECT_EQ(text(p->ttfTitle), "主城升级");
    EXPECT_EQ(text(p->ttfDes), "主城升到二级");
}

TEST_F(MissionPanelTest, TheDetailShowsProgressAndTheActionByKind) {
    struct Case {
        const char* what;
        S_TaskInfo task;
        std::string progress;
        std::string title;  // the enabled button's title, or empty when disabled
    };
    // The action follows both state and progress. State 2 offers the claim even at 1/5, and state
    // 0 does so once the progress reaches the target, as at 7 of 5. State 1 keeps the road to the
    // stage even at 9 of 5. The shown progress is capped at the target, so 9 of 5 reads 5/5 and 1
    // of 0 reads 0/0.
    const Case cases[] = {
        {"campaign 2/5", {120, 2, 0}, "2/5", "前往关卡"},
        {"levy", {4, 1, 0}, "1/3", "前往征收"},
        {"forced levy", {5, 0, 0}, "0/1", "前往征收"},
        {"building", {150, 1, 0}, "1/3", "前往升级"},
        {"no navigation at 3/5", {12, 3, 0}, "3/5", ""},
        {"just accepted at 3/5", {120, 3, 1}, "3/5", "前往关卡"},
        {"just accepted, progress past the target", {120, 9, 1}, "5/5", "前往关卡"},
        {"done", {12, 1, 2}, "1/5", "领取奖励"},
        {"target 0, progress 1", {6, 1, 0}, "0/0", "领取奖励"},
        {"7 of 5", {7, 7, 0}, "5/5", "领取奖励"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The task must be in the model before open, which builds its reply from there.
        setTasks({c.task});
        MissionLayer* p = open();
        ASSERT_NE(p, nullptr);
        setTasks({c.task});  // as the case states it, not as the panel's load marked it
        // Redraws the detail from the model, now that the state is the one the case asks for.
        p->upDateInfo(c.task.id);
        EXPECT_EQ(text(p->ttfPro), c.progress);
        engine::Button* b = button(p->btnReward);
        ASSERT_NE(b, nullptr);
        // A task with no place to go, and not done yet, keeps the claim title but on a disabled
        // button. The title is therefore read for the disabled state.
        if (c.title.empty()) {
            EXPECT_FALSE(b->isEnabled());
            EXPECT_EQ(b->titleForState(engine::kControlStateDisabled), "领取奖励");
        } else {
            EXPECT_TRUE(b->isEnabled());
            EXPECT_EQ(b->titleForState(engine::kControlStateNormal), c.title);
        }
        // The next case opens its own panel, so this one must have left the screen.
        close(p);
    }
}

TEST_F(MissionPanelTest, RewardSlotsShowAmountsAndIconsByType) {
    setTasks({{300, 0, 0}});
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    // Four types: 2, 3, 4, 5; the fourth overwrites the third in the last slot.
    EXPECT_TRUE(player::shown(p->nodeReward1));
    EXPECT_TRUE(player::shown(p->nodeReward3));
    // The table lists types 5, 2, 3, 4 with 50, 20, 30, 40. In type order 20 and 30 take the first
    // two slots, 40 takes the third, and 50 then replaces it.
    EXPECT_EQ(text(p->nodeReward1->childAt(3)), "20");
    EXPECT_EQ(text(p->nodeReward2->childAt(3)), "30");
    EXPECT_EQ(text(p->nodeReward3->childAt(3)), "50");
    // The icon in the last slot must belong to the same type as the amount, here 5, and not be
    // left over from type 4.
    EXPECT_EQ(slotFrame(p->nodeReward3), "icon-renown.png");
    auto* amount = dynamic_cast<LabelEffects*>(p->nodeReward1->childAt(3));
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->getBorder());

    const std::pair<int, std::string> icons[] = {{2, "icon-sprite.png"}, {3, "icon-gold.png"},   {4, "icon-silver.png"},
                                                 {5, "icon-renown.png"}, {6, "icon-blood.png"},  {7, "icon-exploit.png"},
                                                 {8, "icon-exploit.png"}};
    // Group 2000 + type has a single row whose amount equals its type: 2006 shows a 6 and the
    // blood icon in the first slot. The second slot must go dark again, although task 300 had
    // filled it.
    for (const auto& [type, frame] : icons) {
        SCOPED_TRACE(type);
        p->setRewardIcons(2000 + type);
        EXPECT_TRUE(player::shown(p->nodeReward1));
        EXPECT_FALSE(player::shown(p->nodeReward2));
        EXPECT_EQ(slotFrame(p->nodeReward1), frame);
        EXPECT_EQ(text(p->nodeReward1->childAt(3)), std::to_string(type));
    }
    // Any other type is an item id: shown with its amount, the icon left alone when unknown.
    p->setRewardIcons(2099);
    EXPECT_TRUE(player::shown(p->nodeReward1));
    // The amount is drawn even though the item table has no item 99.
    EXPECT_EQ(text(p->nodeReward1->childAt(3)), "99");

    // No reward row: the box, every slot hidden.
    engine::LogRecorder::clear();
    p->setRewardIcons(777);
    // The box appears once for the whole group, not once for each slot.
    EXPECT_EQ(boxesWith("TaskRewardItem XML Error!", "Information:"), 1);
    for (engine::Node* slot : {p->nodeReward1, p->nodeReward2, p->nodeReward3}) EXPECT_FALSE(player::shown(slot));
}

TEST_F(MissionPanelTest, TabsAskForTheDailyListOnceAndMoveTheActionButton) {
    setTasks({{120, 1, 0}, {150, 0, 0}});
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    // Kept as the reference for all later positions: the button stands 70 lower on the daily tab
    // and here again on the main tab.
    const float mainY = p->btnReward->getPositionY();
    ASSERT_TRUE(player::pressIn(p, "onNorMission"));
    EXPECT_EQ(p->currentTab(), kPanelMissionDayly);
    // The main rows go at once, before the answer comes, and the action button is hidden so that
    // nothing can be claimed while the list is loading.
    EXPECT_TRUE(p->rows().empty());
    EXPECT_TRUE(p->isLoadingShown());
    ASSERT_NE(spinner(p), nullptr);
    // While the list loads the spinner stands in the middle of the panel, unlike during a claim,
    // when it is placed outside it.
    EXPECT_EQ(spinner(p)->getPosition(), NodeHelpers::getCenter(p));
    EXPECT_FALSE(player::shown(p->btnReward));
    EXPECT_EQ(p->btnReward->getPositionY(), mainY - 70);
    EXPECT_TRUE(player::shown(p->ttfDaylyCount));
    EXPECT_FALSE(button(p->btnNormal)->isEnabled());
    EXPECT_TRUE(button(p->btnMain)->isEnabled());
    EXPECT_EQ(requests(21503).size(), 1u);

    // The answer ends the loading; until then a second visit to the tab would not show what is
    // tested next.
    answerDailies(1, {{5, 1, 5}});
    ASSERT_TRUE(player::pressIn(p, "onMainMission"));
    EXPECT_EQ(p->btnReward->getPositionY(), mainY);
    EXPECT_TRUE(player::shown(p->btnReward));
    EXPECT_FALSE(player::shown(p->ttfDaylyCount));
    EXPECT_EQ(p->rows().size(), 2u);
    ASSERT_TRUE(player::pressIn(p, "onNorMission"));
    // The second visit is served from the list already held: no spinner, one row at once, and
    // still one request in total.
    EXPECT_FALSE(p->isLoadingShown());
    EXPECT_EQ(p->rows().size(), 1u);
    // The shift is measured from the main position and doesn't add up: after two visits it is 70,
    // not 140.
    EXPECT_EQ(p->btnReward->getPositionY(), mainY - 70);
    EXPECT_EQ(requests(21503).size(), 1u);

    // The third tab has no content. It leaves no rows, puts dashes in the texts and hides the
    // button, and says so with a tip.
    ASSERT_TRUE(player::pressIn(p, "onMerMission"));
    EXPECT_EQ(p->currentTab(), kPanelMissionMer);
    EXPECT_TRUE(p->rows().empty());
    EXPECT_EQ(text(p->ttfDes), "-");
    EXPECT_EQ(text(p->ttfPro), "-");
    EXPECT_EQ(text(p->ttfTitle), "-");
    EXPECT_FALSE(player::shown(p->btnReward));
    EXPECT_EQ(tipTexts(p), (std::vector<std::string>{"暂未开通，敬请期待!"}));
    for (engine::Node* n : p->getChildren()) {
        // The loop alone would pass without any tip; the check before it has already shown that
        // there is one.
        if (n->getTag() == kTagFlyTip) {
            EXPECT_EQ(n->getColor(), kBlue);
        }
    }
    ASSERT_TRUE(player::pressIn(p, "onMainMission"));
    // Coming from the third tab, the button must find its main position too, not only when coming
    // from the daily tab.
    EXPECT_EQ(p->btnReward->getPositionY(), mainY);
}

TEST_F(MissionPanelTest, TheDailyTabListsClaimsAndFinishesDailies) {
    setTasks({});
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onNorMission"));
    answerDailies(12, {{5, 1, 5}, {7, 7, 5}, {8, 0, 3}});
    // The server's 12 completions are capped at 10, in the label and in the model alike.
    EXPECT_EQ(text(p->ttfDaylyCount), "任务完成次数: 10/10");
    EXPECT_EQ(MissionInfo::getInstance()->dailyCount, 10);
    // Done dailies don't move up as main tasks do: 7 has 7 of 5 and still stands between 5 and 8.
    EXPECT_EQ(topDown(p), (std::vector<int>{5, 7, 8}));
    EXPECT_EQ(p->selectedDayly(), 5);
    EXPECT_TRUE(player::shown(p->btnReward));
    EXPECT_TRUE(player::shown(p->btnDayly));
    EXPECT_FALSE(player::shown(p->btnFinal));
    // The mark on row 7 comes from its progress alone, since the answer carries no state.
    EXPECT_TRUE(player::shown(p->rowOf(7)->childAt(2)));
    EXPECT_FALSE(player::shown(p->rowOf(5)->childAt(2)));
    // Daily 5's reward group: types 4 and 7.
    EXPECT_EQ(text(p->nodeReward1->childAt(3)), "300");
    EXPECT_EQ(slotFrame(p->nodeReward2), "icon-exploit.png");

    ASSERT_TRUE(player::tap(p->rowOf(7)));
    EXPECT_EQ(text(p->ttfPro), "5/5");
    EXPECT_EQ(normalTitle(p->btnReward), "领取奖励");
    EXPECT_TRUE(selectedLook(p->rowOf(7)));
    EXPECT_FALSE(selectedLook(p->rowOf(5)));
    ASSERT_TRUE(player::pressIn(p, "onReward"));
    // Mode 0 is the plain claim, mode 1 the immediate finish. The request holds the daily's id and
    // then the mode, here 7 and 0.
    EXPECT_EQ(p->claimMode(), 0);
    EXPECT_EQ(requests(21504), (std::vector<Bytes>{BodyBuilder().i32(7).i32(0).bytes()}));

    // A daily without a reward group shows no slot.
    // The claim waits behind the indicator; its answer is the list again.
    answerDailies(12, {{5, 1, 5}, {7, 7, 5}, {8, 0, 3}});
    ASSERT_TRUE(player::tap(p->rowOf(8)));
    for (engine::Node* slot : {p->nodeReward1, p->nodeReward2, p->nodeReward3}) EXPECT_FALSE(player::shown(slot));

    // Finish now: the tip takes the touches; cancel sends nothing, confirm sends mode 1.
    ASSERT_TRUE(player::pressIn(p, "onDayly"));
    EXPECT_TRUE(player::shown(p->nodeTip));
    // The panel stops taking touches while the tip is up, so its buttons can't be pressed behind
    // the question. Both ways out of the tip have to switch them on again.
    EXPECT_FALSE(p->isAcceptTouch());
    EXPECT_TRUE(p->nodeTip->isAcceptTouch());
    ASSERT_TRUE(player::pressIn(p->nodeTip, "onCancel"));
    EXPECT_FALSE(player::shown(p->nodeTip));
    EXPECT_TRUE(p->isAcceptTouch());
    // The one request is the earlier claim of daily 7; cancelling added none.
    EXPECT_EQ(requests(21504).size(), 1u);
    ASSERT_TRUE(player::pressIn(p, "onDayly"));
    ASSERT_TRUE(player::pressIn(p->nodeTip, "onConfirm"));
    EXPECT_EQ(p->claimMode(), 1);
    EXPECT_FALSE(player::shown(p->nodeTip));
    EXPECT_TRUE(p->isAcceptTouch());
    // The finish goes to the selected daily, 8, which was tapped just before.
    EXPECT_EQ(requests(21504).back(), BodyBuilder().i32(8).i32(1).bytes());
}

TEST_F(MissionPanelTest, TheDailyBonusEndsTheListAndHasItsOwnButton) {
    setTasks({});
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onNorMission"));
    answerDailies(10, {{7, 1, 5}, {-1, 0, 0}, {5, 1, 5}});
    // Once the id -1 is in the answer, only the bonus gets a row. Dailies 7 and 5 are left out,
    // although one stands before it and one after it.
    EXPECT_EQ(topDown(p), (std::vector<int>{MissionLayer::kBonusTag}));
    // The row's tag and the selected id are separate values: the row carries kBonusTag, while
    // selection, lookup and claim use -1.
    EXPECT_EQ(p->selectedDayly(), -1);
    EXPECT_TRUE(player::shown(p->btnFinal));
    EXPECT_FALSE(player::shown(p->btnReward));
    EXPECT_FALSE(player::shown(p->btnDayly));
    EXPECT_EQ(text(p->ttfPro), "-");
    EXPECT_TRUE(selectedLook(p->rowOf(-1)));
    ASSERT_TRUE(player::pressIn(p, "onDaylyFinal"));
    // The button goes with the press, so the bonus can't be asked for twice while the answer is
    // awaited.
    EXPECT_FALSE(player::shown(p->btnFinal));
    EXPECT_EQ(requests(21504), (std::vector<Bytes>{BodyBuilder().i32(-1).i32(0).bytes()}));

    // No dailies left.
    answerDailies(10, {});
    // An empty list is a normal answer: a text says that the day's tasks are finished, and the
    // bonus's slots and row must not remain visible.
    EXPECT_EQ(text(p->ttfDes), "每日任务已做完，明天将继续刷新！");
    EXPECT_EQ(text(p->ttfPro), "-");
    EXPECT_EQ(text(p->ttfTitle), "-");
    EXPECT_FALSE(player::shown(p->btnReward));
    for (engine::Node* slot : {p->nodeReward1, p->nodeReward2, p->nodeReward3}) EXPECT_FALSE(player::shown(slot));
    EXPECT_FALSE(player::shown(dynamic_cast<engine::ScrollView*>(p->svMission)->getContainer()));
}

TEST_F(MissionPanelTest, ADoneMainTaskIsClaimedBehindTheIndicator) {
    setTasks({{300, 1, 2}, {120, 1, 0}});
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->selectedMain(), 300);
    ASSERT_TRUE(player::pressIn(p, "onReward"));
    EXPECT_TRUE(p->isLoadingShown());
    ASSERT_NE(spinner(p), nullptr);
    // The position lies outside the panel, so the claim has its loading state without a visible
    // spinner.
    EXPECT_EQ(spinner(p)->getPosition(), engine::Point(-300, -300));
    // A main task's claim holds only the id; the mode exists for dailies alone.
    EXPECT_EQ(requests(21502), (std::vector<Bytes>{BodyBuilder().i32(300).bytes()}));
}

TEST_F(MissionPanelTest, ATaskDoneWhileOpenMovesItsRowToTheTop) {
    setTasks({{9, 0, 0}, {12, 1, 0}, {150, 0, 0}, {120, 1, 0}});
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    // The campaign task leads, and the rest follow by falling id: 150, 12, 9.
    ASSERT_EQ(topDown(p), (std::vector<int>{120, 150, 12, 9}));
    // The positions are read before the change, as the rows move within the call and the checks
    // compare with where each one stood.
    const float y12 = p->rowOf(12)->getPositionY();
    const float y150 = p->rowOf(150)->getPositionY();
    const float y120 = p->rowOf(120)->getPositionY();
    const float y9 = p->rowOf(9)->getPositionY();
    // The state is set by hand, in place of the server's news; taskDoneInfo then updates the open
    // panel.
    MissionInfo::getInstance()->mainTasks[12].state = 2;
    p->taskDoneInfo(12);
    // The progress is filled up to the table's number, from 1 to 5, so the detail doesn't show a
    // done task at 1/5.
    EXPECT_EQ(MissionInfo::getInstance()->mainTasks[12].progress, 5);
    EXPECT_TRUE(player::shown(p->rowOf(12)->childAt(2)));
    // Task 12 was third, so it climbs two rows, 2 x 94 = 188. The two rows it passes go down by
    // one each, and task 9 below it stays.
    EXPECT_EQ(p->rowOf(12)->getPositionY(), y12 + 188);
    EXPECT_EQ(p->rowOf(150)->getPositionY(), y150 - 94);
    EXPECT_EQ(p->rowOf(120)->getPositionY(), y120 - 94);
    EXPECT_EQ(p->rowOf(9)->getPositionY(), y9);
    EXPECT_EQ(topDown(p), (std::vector<int>{12, 120, 150, 9}));
    EXPECT_EQ(text(p->ttfTitle), "招募勇者");
    // The selection follows the task that was just done, although 120 was selected before.
    EXPECT_EQ(p->selectedMain(), 12);
}

TEST_F(MissionPanelTest, ATapUnderSixtyUnitsSelectsARow) {
    setTasks({{300, 1, 2}, {120, 1, 0}, {150, 0, 0}});
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->selectedMain(), 300);
    const engine::Point at = harness::worldCenter(p->rowOf(150));
    // The limit is exclusive: a finger that ends 60 units away counts as a drag and keeps the
    // selection, while 59 is still a tap.
    harness::touchDown(0, at);
    harness::touchMove(0, engine::Point(at.x + 60, at.y));
    harness::touchUp(0, engine::Point(at.x + 60, at.y));
    EXPECT_EQ(p->selectedMain(), 300);
    harness::touchDown(0, at);
    harness::touchMove(0, engine::Point(at.x + 59, at.y));
    harness::touchUp(0, engine::Point(at.x + 59, at.y));
    EXPECT_EQ(p->selectedMain(), 150);
    EXPECT_TRUE(selectedLook(p->rowOf(150)));
    EXPECT_FALSE(selectedLook(p->rowOf(300)));
    EXPECT_EQ(text(p->ttfTitle), "修建民居");
}

TEST_F(MissionPanelTest, ATaskTheTableLacksGetsNoRowNoDetailAndNoRoad) {
    // Id 8 is in the daily table only, so this also shows that a main task isn't looked up among
    // the dailies.
    setTasks({{8, 3, 0}, {120, 1, 0}});
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(boxesWith("ConfigMission XML Error id = 8", "Information:"), 1);
    // The missing row costs only its own entry; task 120 is still listed.
    EXPECT_EQ(p->rows().size(), 1u);
    EXPECT_EQ(p->rowOf(8), nullptr);
    // The task has no row a player could touch; the detail is asked for it directly.
    p->upDateInfo(8);
    EXPECT_EQ(text(p->ttfTitle), "");
    EXPECT_EQ(text(p->ttfDes), "");
    // The id becomes the selection even without a table row, so the button press below really acts
    // on task 8.
    EXPECT_EQ(p->selectedMain(), 8);
    // The count is compared before and after, so requests sent earlier in the test don't matter.
    const size_t before = sent(21008).size();
    ASSERT_TRUE(player::pressIn(p, "onReward"));
    EXPECT_EQ(sent(21008).size(), before);
    EXPECT_EQ(p->getParent(), screen);
    // Each computation of the states raises the box again.
    MissionInfo::getInstance()->setTaskState();
    EXPECT_EQ(boxesWith("ConfigMission XML Error id = 8", "Information:"), 2);
    // Without a row there is no target to compare with, so progress 3 doesn't make the task done.
    EXPECT_EQ(MissionInfo::getInstance()->mainTasks[8].state, 0);
}

TEST_F(MissionPanelTest, AMissingLayoutOpensNothingAndAMissingMemberIsReported) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A copy of the layout without its bonus button, found before the shipped one.
    std::ifstream in(std::string(GAME_RESOURCES_DIR) + "/mission.ccbi");
    std::stringstream whole;
    whole << in.rdbuf();
    std::string layout = whole.str();
    const size_t at = layout.find("member=\"btnFinal\" ");
    // Stops here if the shipped layout no longer has this text; erasing at npos would throw.
    ASSERT_NE(at, std::string::npos);
    layout.erase(at, std::string("member=\"btnFinal\" ").size());
    temp().write("writable/mission.ccbi", layout);
    // The search goes in the order added, so the temporary folder has to come before the shipped
    // resources for the edited copy to be found.
    files->clearSearchPaths();
    files->addSearchPath(temp().writable());
    files->addSearchPath(GAME_RESOURCES_DIR);
    setTasks({});
    // Leaves only the boxes raised by opening this layout, so the count of one belongs to the
    // missing member.
    engine::LogRecorder::clear();
    MissionLayer* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(assertBoxes(), 1);
    EXPECT_EQ(p->btnFinal, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onNorMission"));
    // The bonus makes the panel reach for btnFinal while it is null, and this must pass without
    // harm.
    answerDailies(0, {{-1, 0, 0}});
    // Without its member the panel cannot show the bonus button, so no player reaches it; the claim
    // itself still goes out without the member.
    EXPECT_FALSE(player::button("onDaylyFinal"));
    p->onDaylyFinal();
    EXPECT_EQ(requests(21504).size(), 1u);
    close(p);

    // Without the layout nothing opens: the check reply adds nothing.
    std::filesystem::remove(temp().writable() + "mission.ccbi");
    // With the copy deleted, the shipped layout would still be found, so the search paths are
    // emptied as well.
    files->clearSearchPaths();
    EXPECT_EQ(MissionLayer::layer(), nullptr);
    deliver([&] { pushGame(41503, checkReply({{120, 1}})); });
    EXPECT_EQ(NodeHelpers::getChildByTag(screen, kTagMissionLayer, true), nullptr);
    // The reply still reaches the model: it was empty before and now holds task 120, even though
    // no panel could be opened.
    EXPECT_EQ(MissionInfo::getInstance()->mainTasks.size(), 1u);
}

}  // namespace
}  // namespace missiontest
