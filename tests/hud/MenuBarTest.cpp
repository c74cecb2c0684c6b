// The menu bar inside the home HUD: the column and the grid of opened functions, opening and
// closing, the pulse, pointing out a button, the mail badge, its touches and its buttons.
#include "HudFixture.h"
#include "System/Hometown/StateArrayLayer.h"
#include "System/Mail/Email.h"
#include "System/Mission/MissionInfo.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/AudioPlayer.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

class MenuBarTest : public HudTest {
protected:
    void openWith(std::initializer_list<int> functions) {
        for (int id : functions) Player::getInstance()->appendOpenFunc(id);
        openHome();
    }
    engine::Node* column(int id) { return bar->columnButton(id); }
    engine::Node* grid(int id) { return bar->gridButton(id); }
    // The grid as its toggle opens it, slid in.
    void openGrid() {
        settle();
        if (!bar->isOptionOpen) {
            ASSERT_TRUE(player::press("onSwitchOption"));
        }
        stepSeconds(0.4);
    }
};

TEST_F(MenuBarTest, FiveFunctionsMakeAGridOfFourAndOne) {
    openWith({9, 10, 12, 11, 14});
    EXPECT_FLOAT_EQ(bar->optionSlide, 100.f);
    const engine::Point o = bar->optionOrigin;
    const int order[] = {9, 10, 12, 11};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(grid(order[i])->getPositionX(), o.x) << order[i];
        EXPECT_FLOAT_EQ(grid(order[i])->getPositionY(), o.y - 100.f * i) << order[i];
    }
    EXPECT_FLOAT_EQ(grid(14)->getPositionX(), o.x + 100.f);
    EXPECT_FLOAT_EQ(grid(14)->getPositionY(), o.y);
    EXPECT_FALSE(player::shown(column(15)));
    // The column: five buttons from the bottom, the container's top in view.
    engine::Node* content = bar->svList->getContainer();
    EXPECT_FLOAT_EQ(content->getContentSize().height, 500.f);
    EXPECT_FLOAT_EQ(content->getPositionY(), bar->svList->getViewSize().height - 500.f);
    EXPECT_FALSE(bar->isOptionOpen);
    ASSERT_NO_FATAL_FAILURE(openGrid());
    EXPECT_TRUE(player::shown(grid(14)));
    EXPECT_FALSE(player::shown(grid(15)));
}

TEST_F(MenuBarTest, AQueuedNoticeHidesItsButtonOnlyAmongTheFirstFourInTheColumnAndAlwaysInTheGrid) {
    UnlockInfo::getInstance()->unlockFunction(22, false);
    UnlockInfo::getInstance()->unlockFunction(16, false);
    openWith({22, 23, 21, 8, 17, 16});
    EXPECT_FALSE(player::shown(column(22)));
    EXPECT_TRUE(player::shown(column(16)));
    // The grid's flags are read as laid out: the notice covers the screen, so no finger opens it now.
    EXPECT_FALSE(grid(22)->isVisible());
    EXPECT_FALSE(grid(16)->isVisible());
    EXPECT_TRUE(grid(23)->isVisible());
    // The notice has shown: the next layout shows them.
    UnlockInfo::getInstance()->resetData();
    bar->updateOption();
    EXPECT_TRUE(column(22)->isVisible());  // placed sixth, below the column's view until scrolled
    EXPECT_TRUE(grid(22)->isVisible());
    EXPECT_TRUE(grid(16)->isVisible());
}

TEST_F(MenuBarTest, OpeningBouncesAndClosingHidesTheGridThenShowsTheToggle) {
    openWith({9, 10, 12, 11, 14});
    settle();
    const float rest = 300.f;  // four columns of 100
    // The toggle's touch, timed to the frame from its release.
    ASSERT_TRUE(player::touch(player::button("onSwitchOption")));
    EXPECT_TRUE(player::shown(grid(9)));
    EXPECT_FALSE(player::shown(bar->nodeSigle));
    EXPECT_FLOAT_EQ(bar->nodeAll->getPositionX(), rest);
    harness::stepDt(0.2, 1);
    EXPECT_NEAR(bar->nodeAll->getPositionX(), rest - 100.f - 8.f, 0.01);
    harness::stepDt(0.05, 1);
    EXPECT_NEAR(bar->nodeAll->getPositionX(), rest - 100.f + 4.f, 0.01);
    harness::stepDt(0.05, 1);
    EXPECT_NEAR(bar->nodeAll->getPositionX(), rest - 100.f, 0.01);
    EXPECT_TRUE(bar->isOptionOpen);
    EXPECT_TRUE(player::shown(grid(14)));
    // The grid's close toggle, two columns in, stands where the collapsed toggle stood.
    engine::Control* close = player::button("onSwitchOption");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), bar->nodeAll);
    EXPECT_EQ(harness::worldCenter(close), harness::worldCenter(bar->nodeSigle->childAt(0)));
    ASSERT_TRUE(player::touch(close));
    harness::stepDt(0.1, 1);
    EXPECT_FALSE(player::shown(bar->nodeSigle));
    harness::stepDt(0.1, 1);
    harness::stepDt(0.01, 1);
    EXPECT_FALSE(player::shown(grid(9)));
    EXPECT_TRUE(player::shown(bar->nodeSigle));
    EXPECT_NEAR(bar->nodeAll->getPositionX(), rest, 0.01);
}

TEST_F(MenuBarTest, TheLastPointedOutFunctionChoosesTheHeroPageForOneSecond) {
    openWith({9, 21, 22});
    settle();
    // The grid open, so its entries are pressed where they are shown at once.
    ASSERT_TRUE(player::press("onSwitchOption"));
    stepSeconds(0.4);
    // Out of range: laid out again, nothing pulses.
    bar->setShineFunc(29, 0);
    EXPECT_EQ(bar->shineId, 29);
    for (int id : {9, 21, 22}) EXPECT_EQ(grid(id)->numberOfRunningActions(), 0u) << id;
    struct Case {
        int shine;
        int page;
    };
    for (const Case& c : {Case{21, 3}, Case{22, 4}}) {
        SCOPED_TRACE(c.shine);
        bar->setShineFunc(c.shine, 0);
        EXPECT_GT(grid(c.shine)->numberOfRunningActions(), 0u);
        bar->setShineFunc(-1, 0);
        EXPECT_EQ(grid(c.shine)->numberOfRunningActions(), 0u);
        stepSeconds(0.5);
        press("onWarrior");
        auto* heroes = dynamic_cast<WarriorInfoLayer*>(m_home->getChildByTag(kTagWarriorInfoLayer));
        ASSERT_NE(heroes, nullptr);
        EXPECT_EQ(heroes->getZOrder(), 10);
        EXPECT_EQ(heroes->currTab, c.page);
        // While it is open the button does nothing.
        heroes->setState(1);
        press("onWarrior");
        EXPECT_EQ(heroes->currTab, 1);
        EXPECT_EQ(harness::findAll(m_home, [](engine::Node* n) { return n->getTag() == kTagWarriorInfoLayer; }).size(), 1u);
        ASSERT_TRUE(player::press("onClose"));
        stepSeconds(0.5);
        EXPECT_EQ(m_home->getChildByTag(kTagWarriorInfoLayer), nullptr);
    }
    stepSeconds(0.6);
    press("onWarrior");
    auto* heroes = dynamic_cast<WarriorInfoLayer*>(m_home->getChildByTag(kTagWarriorInfoLayer));
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(heroes->currTab, 1);
}

TEST_F(MenuBarTest, PointingOutAButtonScrollsOnlyWhenTheColumnOverflows) {
    openWith({9, 10, 12, 11, 14, 15, 13, 16, 17, 8, 21, 23, 22});
    engine::Node* content = bar->svList->getContainer();
    const int cy = static_cast<int>(content->getPositionY());
    ASSERT_LT(cy, 0);
    const int by = static_cast<int>(column(13)->getPositionY());
    const float h = bar->svList->getViewSize().height;
    bar->scrollToMiddlePosition(13);
    EXPECT_TRUE(bar->toggleHint);
    stepSeconds(0.35);
    EXPECT_FLOAT_EQ(content->getPositionY(), static_cast<float>(static_cast<int>(h * 0.5f) + std::abs(by + cy) + cy));
    EXPECT_GT(column(13)->numberOfRunningActions(), 0u);
    // A short column is not scrolled.
    Player::getInstance()->openedFunctions = {9};
    bar->updateOption();
    bar->toggleHint = false;
    const float y = content->getPositionY();
    bar->scrollToMiddlePosition(9);
    EXPECT_FALSE(bar->toggleHint);
    EXPECT_FLOAT_EQ(content->getPositionY(), y);
}

TEST_F(MenuBarTest, AZeroBadgeResetsTheCountSoTheNextMailSoundsAgain) {
    openWith({11});
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    audio->setEffectsOn(true);
    auto sounds = [audio] {
        int n = 0;
        for (const auto& c : audio->calls())
            if (c.path.find("new_mail.caf") != std::string::npos) ++n;
        return n;
    };
    // Both badges in view: the column's and the opened grid's.
    ASSERT_NO_FATAL_FAILURE(openGrid());
    const int before = sounds();
    engine::Node* badge = column(11)->childAt(1);
    bar->newMailSound = true;
    bar->setUnreadEmailCount(1);
    EXPECT_EQ(sounds(), before + 1);
    EXPECT_TRUE(player::shown(badge));
    EXPECT_TRUE(player::shown(grid(11)->childAt(1)));
    EXPECT_EQ(player::shownText(badge->childAt(0)), "1");
    bar->setUnreadEmailCount(0);
    EXPECT_EQ(bar->mailCount, 0);
    EXPECT_FALSE(player::shown(badge));
    bar->setUnreadEmailCount(1);
    EXPECT_EQ(sounds(), before + 1) << "no sound without the new-mail flag";
    bar->setUnreadEmailCount(0);
    bar->newMailSound = true;
    bar->setUnreadEmailCount(1);
    EXPECT_EQ(sounds(), before + 2);
}

TEST_F(MenuBarTest, ATouchWhileTheQueueListIsOpenClosesItAndIsRefused) {
    openWith({9});
    StateArrayLayer* list = StateArrayLayer::layer();
    ASSERT_NE(list, nullptr);
    m_home->addChild(list, 11, kTagStateArrayLayer);
    stepSeconds(0.4);
    EXPECT_FALSE(player::reaches(harness::worldCenter(column(9)), bar));  // a finger on the bar's button
    stepSeconds(0.3);
    EXPECT_EQ(m_home->getChildByTag(kTagStateArrayLayer), nullptr);
}

TEST_F(MenuBarTest, EachButtonSendsItsRequestsOrOpensItsPanel) {
    // The alliance list is answered (no alliance yet): its reply opens the alliance panel.
    m_game.onFrame(21701, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41701, BodyBuilder().i32(0).i32(1).i32(0), gameHandle());
    });
    // The formations are answered with one: its reply opens the formation panel.
    m_game.onFrame(20301, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40301, BodyBuilder().i32(1).i32(1).i32(1).i32(1).i32(1000).i32(0), gameHandle());
    });
    openWith({8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 21, 23});
    struct Case {
        const char* selector;
        std::vector<std::pair<uint16_t, Bytes>> frames;
        int panelTag;
        int panelZ;
        const char* close = "onClose";
    };
    const Case cases[] = {
        {"onSet", {}, 1091, 11, "onCloseSet"},
        {"onLeague", {{21701, BodyBuilder().i32(1).i32(12).bytes()}, {21717, {}}}, 1056, 11},
        {"onArea", {{20508, BodyBuilder().i32(0).bytes()}}, 0, 0},
        {"onFormation", {{20301, {}}}, 1044, 10},
        {"onEmail", {{21301, BodyBuilder().i32(0).i32(0).i32(10).bytes()}}, 1055, 10},  // its first page
        {"onAdventure", {{21805, {}}}, 1059, 10},
        {"onCharts", {{21901, BodyBuilder().i32(1).i32(0).i32(20).bytes()}}, 1063, 10},  // the hero board's first page
        {"onRank", {{21102, {}}}, 1020, 11},  // the ladder asks for the rank state
        {"onWarriorsBook", {}, 1113, 13},
        {"onPackage", {}, 1002, 10},
        {"onMission", {{21501, {}}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        settle();
        press(c.selector);
        const auto sent = newFrames();
        ASSERT_EQ(sent.size(), c.frames.size());
        for (size_t i = 0; i < sent.size(); ++i) expectFrame(sent[i], c.frames[i].first, c.frames[i].second);
        if (c.panelTag) {
            pumpUntil([&] { return m_home->getChildByTag(c.panelTag) != nullptr; });
            stepSeconds(0.5);
            engine::Node* panel = m_home->getChildByTag(c.panelTag);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getZOrder(), c.panelZ);
            EXPECT_FALSE(m_home->isAcceptTouch());
            EXPECT_TRUE(player::shown(panel));
            ASSERT_NO_FATAL_FAILURE(closeWith(panel, c.close));
            EXPECT_EQ(m_home->getChildByTag(c.panelTag), nullptr);
        }
    }
    EXPECT_TRUE(m_home->awaitingReply) << "the mission check waits on the home screen";
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

TEST_F(MenuBarTest, TheMissionButtonsPulseWhileATaskIsCompleted) {
    openWith({8});
    MissionInfo* missions = MissionInfo::getInstance();
    missions->pushTaskQueue();
    bar->setOptionOpen(true, false);
    bar->setTaskIconState();
    stepSeconds(1.05);
    EXPECT_TRUE(bar->taskPulsing);
    EXPECT_GT(column(8)->numberOfRunningActions(), 0u);
    EXPECT_GT(grid(8)->numberOfRunningActions(), 0u);
    missions->popTaskQueue();
    stepSeconds(1.0);
    EXPECT_FALSE(bar->taskPulsing);
    EXPECT_EQ(column(8)->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(grid(8)->getScaleX(), 1.f);
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

// Every button of the HUD and the menu bar a player sees takes the touch at its shown centre itself,
// with the grid closed and open (a column entry counts where the column's view shows it).
TEST_F(MenuBarTest, EveryShownEntryTakesItsOwnTouch) {
    for (int id = 0; id <= 28; ++id) Player::getInstance()->appendOpenFunc(id);
    Player::getInstance()->activityButtonFlag = 1;
    openHome();
    settle();
    const engine::Point viewFrom = bar->svList->convertToWorldSpace(engine::Point(0, 0));
    const engine::Size view = bar->svList->getViewSize();
    auto inColumnView = [&](engine::Node* n) {
        for (engine::Node* a = n; a; a = a->getParent())
            if (a == bar->svList) {
                const engine::Point c = harness::worldCenter(n);
                return c.y >= viewFrom.y && c.y <= viewFrom.y + view.height;
            }
        return true;
    };
    for (bool gridOpen : {false, true}) {
        SCOPED_TRACE(gridOpen ? "grid open" : "grid closed");
        if (gridOpen) {
            ASSERT_TRUE(player::press("onSwitchOption"));
            stepSeconds(0.4);
            ASSERT_TRUE(bar->isOptionOpen);
        }
        // The open grid lies over the HUD beside it: then its own entries are the ones a player sees.
        engine::Node* seen = gridOpen ? bar->nodeAll : static_cast<engine::Node*>(hud);
        int checked = 0;
        for (engine::Node* n : harness::findAll(seen, [](engine::Node* n) { return dynamic_cast<engine::Control*>(n); })) {
            auto* b = dynamic_cast<engine::Control*>(n);
            if (b->boundSelector().empty() || !player::shown(b) || !inColumnView(b)) continue;
            ++checked;
            const engine::Point at = harness::worldCenter(b);
            auto* owner = dynamic_cast<engine::Control*>(player::touchOwner(at));
            EXPECT_EQ(owner, b) << b->boundSelector() << " \"" << player::shownText(b) << "\" at (" << at.x << ", " << at.y
                                << ") is taken by " << (owner ? owner->boundSelector() : std::string("nothing"));
        }
        EXPECT_GT(checked, gridOpen ? 12 : 20);
    }
}

}  // namespace
}  // namespace logintest
