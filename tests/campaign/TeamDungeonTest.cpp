// The team dungeon on the real connection: the list, the lobby and its boards, the hero pick and the
// team formation, driven by the server's replies and pushes and the engine's stepped clock.
#include <climits>

#include "Common/TipsSmall.h"
#include "Config/HeroTables.h"
#include "DungeonFixture.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/MFBDetail.h"
#include "System/Campaign/MFBEmbattle.h"
#include "System/Campaign/MFBList.h"
#include "System/Campaign/MFBScene.h"
#include "System/Campaign/MFBSet.h"
#include "System/Embattle/ProfRelationLayer.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

// SetUp gives this id to the player. A member list whose leader id equals it makes the lobby the
// player's own team, while another leader id, such as 1, makes it a joined team.
constexpr int32_t kPlayerId = 4242;

// Body of the 42001 reply. The leading 3 and 10 are the two numbers the list shows as its count
// and amount, and n announces how many dungeon records follow. Ids run from 1 to n, and the
// default closed = -1 matches none of them, so every dungeon is then open.
BodyBuilder dungeonList(int n, int closed = -1) {
    BodyBuilder b;
    b.i32(3).i32(10).i32(0).i32(n);
    for (int id = 1; id <= n; ++id) b.i32(id).i32(id == closed ? 0 : 1).i32(0);
    return b;
}

// Body of the 42002 reply. The 9 is what the lobby shows as the maximum number of members. The
// reward count is taken from the list itself, so the announced number and the pairs written after
// it can't drift apart.
BodyBuilder lobbyReply(int dungeon, int open, int inTeam, std::initializer_list<std::pair<int, int>> rewards = {}) {
    BodyBuilder b;
    b.i32(dungeon).i32(open).i32(0).i32(0).i32(9).i32(0).i32(0).i32(inTeam).i32(static_cast<int32_t>(rewards.size()));
    for (const auto& [id, count] : rewards) b.i32(id).i32(count);
    return b;
}

// Body of the 42005 reply. Team ids start at 70, so row i holds team 70 + i: tests that touch row
// 1 expect team 71. With n = 0 the body ends after the count, which is the empty list.
BodyBuilder teamList(int dungeon, int n) {
    BodyBuilder b;
    b.i32(dungeon).i32(n);
    for (int i = 0; i < n; ++i) b.i32(70 + i).str("队" + std::to_string(i)).i32(1).i32(2).i32(3).i32(4).i32(5).str("");
    return b;
}

// Body of the 42004 reply: the leader decides whose team it is and the seconds feed the start
// countdown. Member i carries 10 + i and 20 + i, so the two number columns of a row can't be
// mistaken for each other, and the flag that is 1 for the first member alone separates full health
// from wounded.
BodyBuilder memberList(int leader, int seconds, int n) {
    BodyBuilder b;
    b.i32(0).i32(0).i32(leader).i32(seconds).i32(n);
    for (int i = 0; i < n; ++i) b.i32(900 + i).str("员" + std::to_string(i)).i32(0).i32(10 + i).i32(i == 0 ? 1 : 0).i32(20 + i);
    return b;
}

// `count` formations 1.., `active` flagged; formation 2 has members in cells 2 and 9.
BodyBuilder formations(int count, int active) {
    // The last number of a formation's header is its power, 1000 + id. Formation 2 therefore
    // starts at 1002, the base that later tests compute their power changes from. Each member is
    // written as cell, member id, hero id and name, after a member count.
    BodyBuilder b;
    b.i32(count);
    for (int id = 1; id <= count; ++id) {
        b.i32(id).i32(1).i32(id == active ? 1 : 0).i32(1000 + id);
        if (id == 2) {
            b.i32(2).i32(2).i32(901).i32(10002).str("甲").i32(9).i32(902).i32(10003).str("乙");
        } else {
            b.i32(0);
        }
    }
    return b;
}

// Fixture for these tests. The open helpers build on one another, scene then lobby then formation,
// by delivering the server's replies directly instead of tapping through. No lobby request is sent
// on the way, so a test can count the requests its own actions cause.
class TeamDungeonTest : public DungeonTest {
protected:
    // The base set-up runs first, so the two player fields set here are the values the test starts
    // with. The lobby state sits on the shared Player, and starting from kMFBLobbyNone keeps one
    // test's state from deciding the branch taken in the next.
    void SetUp() override {
        DungeonTest::SetUp();
        Player::getInstance()->playerId = kPlayerId;
        Player::getInstance()->mfbLobbyState = kMFBLobbyNone;
    }

    // Starts from a plain screen in the home town, since the list reply is what replaces it with
    // the dungeon scene. One frame is stepped before the scene is looked up. If the running
    // scene's first child is something else, the log is dumped and null returned, so callers must
    // check the result.
    MFBScene* openScene(int n = 7, int closed = -1) {
        plainScreen();
        Player::getInstance()->setGameState(kGameStateHometown);
        send(42001, dungeonList(n, closed));
        harness::step(1);
        auto* scene = dynamic_cast<MFBScene*>(harness::runningScene()->childAt(0));
        if (!scene) dumpLog();
        return scene;
    }
    // The scene with dungeon 2's lobby open and at rest.
    MFBDetail* openLobby(int inTeam = 0, int open = 1) {
        // Returns null when the scene did not open, which callers assert on before using the
        // lobby.
        MFBScene* scene = openScene();
        if (!scene) return nullptr;
        send(42002, lobbyReply(2, open, inTeam, {{100001, 3}}));
        // Slightly longer than the 0.4 s drop, so the lobby rests at its place and touches land on
        // the buttons where they are shown.
        harness::advance(0.45);
        return scene->getList()->getDetail();
    }
    // That lobby (`inTeam` as above) and the team formation its formation reply opens over it:
    // `count` formations, `active` flagged.
    MFBEmbattle* openFormation(MFBDetail*& lobby, int inTeam, int count, int active) {
        // The lobby is handed back through the reference and the panel as the result. Either may
        // be null: without a lobby no formation reply is sent, and without a panel under its tag
        // the lookup or the cast yields null.
        lobby = openLobby(inTeam);
        if (!lobby) return nullptr;
        send(42010, formations(count, active));
        return dynamic_cast<MFBEmbattle*>(lobby->getChildByTag(kTagMFBEmbattle));
    }
    // Touches the button where it is shown.
    static void press(engine::Button* button) {
        // A failed ASSERT leaves this helper but not the test that called it. The test is marked
        // failed and carries on with its next line.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(player::tap(button));
    }
    // Touches the shown button of that title inside `root`.
    static void pressSelector(engine::Node* root, const std::string& selectorTitle) {
        // The same title, such as the confirm one, occurs on several boards, so hidden buttons are
        // skipped and the search is confined to root. The first match is pressed and the search
        // ends there; going on could press a second button that the first press has just revealed.
        for (auto* b : harness::allByType<engine::Button>(root))
            if (b->titleForState(engine::kControlStateNormal) == selectorTitle && player::shown(b)) {
                ASSERT_TRUE(player::tap(b));
                return;
            }
        ADD_FAILURE() << "no shown button " << selectorTitle;
    }
    // Gives null for a missing container or an index past the last row, so the index is checked
    // before childAt sees it.
    static engine::Node* row(MFBDetail* lobby, size_t i) {
        engine::Node* rows = lobby->rowContainer();
        return rows && rows->childrenCount() > i ? rows->childAt(i) : nullptr;
    }
    // The block is found by its tag and the label by its index within the block. The block must
    // exist on the row, as it is used unchecked; a child that is not a label reads as "?", which
    // makes the comparison fail visibly.
    static std::string rowText(engine::Node* row, int block, int child) {
        auto* label = dynamic_cast<engine::TextLabel*>(row->getChildByTag(block)->childAt(static_cast<size_t>(child)));
        return label ? player::shownText(label) : std::string("?");
    }
    // A notice is recognised by being the sole label in the container. Team rows bring several
    // labels, so a filled list gives an empty string and can't pass for a notice.
    static std::string listNotice(MFBDetail* lobby) {
        auto labels = harness::allByType<engine::TextLabel>(lobby->rowContainer());
        return labels.size() == 1 ? player::shownText(labels[0]) : std::string();
    }
};

TEST_F(TeamDungeonTest, TheListReplyOpensTheSceneAndRefillsItInPlace) {
    // Dungeon 3 of 7 is the closed one, so the grid holds both kinds side by side.
    MFBScene* scene = openScene(7, 3);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateMFB);
    MFBList* list = scene->getList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(player::shownText(list->ttfCount), "3");
    EXPECT_EQ(player::shownText(list->ttfAmount), "10");
    engine::Node* grid = list->gridContainer();
    ASSERT_EQ(grid->childrenCount(), 7u);
    // Cells are tagged with their dungeon id. Ids 1 and 7 share the left column at x = 3, with 1
    // higher by 140, which shows that the grid wraps and fills from the top down.
    EXPECT_EQ(grid->getChildByTag(1)->getPosition(), engine::Point(3, 140));
    EXPECT_EQ(grid->getChildByTag(7)->getPosition(), engine::Point(3, 0));
    // A closed dungeon is red yet opens its lobby.
    engine::Node* closed = grid->getChildByTag(3);
    EXPECT_EQ(closed->getChildByTag(1)->getColor(), (engine::Color3B{255, 0, 0}));
    auto* button = dynamic_cast<engine::Button*>(closed->getChildByTag(3));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    press(button);
    EXPECT_TRUE(list->isLoadingShown());
    auto asked = sent(22002);
    ASSERT_EQ(asked.size(), 1u);
    // The request carries the id of the tapped dungeon, closed or not; whether it can be entered
    // is settled by the lobby reply.
    EXPECT_EQ(asked[0].body, ints({3}));

    send(42001, dungeonList(2));
    // The same scene pointer proves the second list did not build a new scene, and two children
    // instead of nine prove that the old cells were cleared before the new ones were added.
    EXPECT_EQ(harness::runningScene()->childAt(0), scene);
    EXPECT_EQ(list->gridContainer()->childrenCount(), 2u);
}

TEST_F(TeamDungeonTest, NoOpenDungeonIsToldOnTheScreen) {
    PlatformLayer* screen = plainScreen();
    // The loading is put up by hand so the test can see that an empty list takes it down again. If
    // it stayed, the player would be left on a screen that takes no touches.
    screen->displayLoading(10, true, engine::Point());
    send(42001, dungeonList(0));
    EXPECT_EQ(tipsOn(screen), (std::vector<std::string>{"多人副本未开启"}));
    EXPECT_FALSE(screen->isLoadingShown());
    EXPECT_TRUE(screen->isAcceptTouch());
    // No scene is opened for an empty list: the plain screen is still the running scene's first
    // child.
    EXPECT_EQ(harness::runningScene()->childAt(0), screen);
}

TEST_F(TeamDungeonTest, AStoredDungeonReopensItsLobby) {
    // Campaign -1 with level 5 is how a team dungeon is stored, the level being the dungeon id. It
    // has to be stored before the scene opens, because the scene looks at it then and asks for
    // that lobby without a tap.
    Campaign::getInstance()->storeCampLevel(-1, 5, false, false);
    MFBScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    // The list takes no touches while that request is out, so a second dungeon can't be chosen
    // meanwhile.
    EXPECT_FALSE(scene->getList()->isAcceptTouch());
    auto asked = sent(22002);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, ints({5}));
}

TEST_F(TeamDungeonTest, TheLobbyDropsInAndListsTheTeams) {
    MFBScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    send(42002, lobbyReply(2, 1, 0, {{100001, 3}}));
    MFBDetail* lobby = scene->getList()->getDetail();
    ASSERT_NE(lobby, nullptr);
    // The reply says the player is in no team, so opening the lobby leaves the state at none.
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyNone);
    // The lobby drops in: still away from its place when the reply has been shown, at rest once the
    // drop (0.4 s) has run. The delivery itself steps frames until the reply's marker is in, as many
    // as the loopback takes, so no exact frame count is asked for.
    EXPECT_NE(lobby->getPosition(), engine::Point(0, 0));
    harness::advance(0.4);
    EXPECT_EQ(lobby->getPosition(), engine::Point(0, 0));
    EXPECT_TRUE(player::shown(lobby));
    EXPECT_EQ(player::shownText(lobby->ttfName), "副本2");
    EXPECT_EQ(player::shownText(lobby->ttfMaxMember), "9");
    EXPECT_TRUE(lobby->btnCreate->isEnabled());

    // The dungeon's hero picture opens the shared hero card; the next tap closes it.
    temp().write("writable/hero_c.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><hero><item><id>10001</id><name>赵云</name>"
                 "<career>1</career><health>1200</health><power>300</power><skill>1001</skill></item></hero></config>\n");
    // The table is dropped so that the next use loads the file written just above; a table already
    // in memory would not know this hero.
    ConfigHeros::destroyInstance();
    // The hero is set by hand to the one row of that file, since the card is filled from the row
    // with this id.
    lobby->warriorId = 10001;
    EXPECT_TRUE(player::touch(lobby->sprIcon));
    ASSERT_TRUE(player::shown(lobby->nodeInfo));
    EXPECT_EQ(player::shownText(lobby->nodeInfo->getChildByTag(1)), "赵云");
    EXPECT_EQ(player::shownText(lobby->nodeInfo->getChildByTag(2)), "1");
    EXPECT_TRUE(player::touch(lobby->sprIcon));
    EXPECT_FALSE(player::shown(lobby->nodeInfo));

    send(42005, teamList(2, 0));
    // An empty team list shows a notice in the row container. The three teams sent next must
    // replace it, which the child count of exactly 3 checks.
    EXPECT_EQ(listNotice(lobby), "该副本暂无战队");
    send(42005, teamList(2, 3));
    ASSERT_EQ(lobby->rowContainer()->childrenCount(), 3u);
    // Rows are 48 high, so three take 144 and the container sits at 384 - 144 = 240, which makes a
    // short list hang from the top of the view. Inside it the first row is highest, at 2 * 48 =
    // 96, and the last is at 0.
    EXPECT_EQ(lobby->rowContainer()->getPosition(), engine::Point(0, 384 - 144));
    EXPECT_EQ(row(lobby, 0)->getPosition(), engine::Point(0, 96));
    EXPECT_EQ(row(lobby, 2)->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(rowText(row(lobby, 1), 2, 0), "队1");
    EXPECT_EQ(rowText(row(lobby, 1), 2, 5), "无限制");
    // The row's tag is the team id, and this is the value a tap stores as the selection.
    EXPECT_EQ(row(lobby, 1)->getTag(), 71);

    // Joining needs a team; a tap marks one.
    press(lobby->btnJoin);
    EXPECT_EQ(tipsOn(lobby->btnJoin), (std::vector<std::string>{"请选择战队"}));
    EXPECT_TRUE(player::touch(row(lobby, 1)));
    EXPECT_EQ(lobby->selectedTeamId, 71);
    EXPECT_TRUE(player::shown(row(lobby, 1)->getChildByTag(9)));
    // Selecting another row moves the mark: the previous row must lose it, or two teams would look
    // chosen while one id is kept.
    EXPECT_TRUE(player::touch(row(lobby, 2)));
    EXPECT_FALSE(player::shown(row(lobby, 1)->getChildByTag(9)));
    EXPECT_EQ(lobby->selectedTeamId, 72);

    // Another dungeon's list makes the client leave it on the server.
    send(42005, teamList(3, 1));
    EXPECT_EQ(sent(22016).size(), 1u);
    // The three rows of dungeon 2 stay as they were, so a list for dungeon 3 never replaces what
    // the open lobby shows.
    EXPECT_EQ(lobby->rowContainer()->childrenCount(), 3u);

    // The lobby's second reply in a team: state 3, no second drop.
    send(42002, lobbyReply(2, 1, 1));
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyOwnTeam);
    EXPECT_EQ(lobby->getPosition(), engine::Point(0, 0));
}

TEST_F(TeamDungeonTest, AClosedDungeonSaysSoAndCannotBeJoined) {
    // The second argument is the open flag. With 0 the lobby still opens, but both ways into a
    // team are disabled and the notice stands where the teams would be.
    MFBDetail* lobby = openLobby(0, 0);
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(lobby->btnCreate->isEnabled());
    EXPECT_FALSE(lobby->btnJoin->isEnabled());
    EXPECT_EQ(listNotice(lobby), "副本未开启");
}

TEST_F(TeamDungeonTest, TheCreateBoardAndThePowerLimitBox) {
    MFBDetail* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // Touched with no frames after it: the box comes a moment after the board.
    ASSERT_TRUE(player::touch(lobby->btnCreate));
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyCreating);
    EXPECT_TRUE(player::shown(lobby->nodeCBoard));
    engine::EditBox* box = lobby->getEbForceLimit();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(player::shown(box));
    harness::advance(0.06);
    EXPECT_TRUE(player::shown(box));
    EXPECT_EQ(box->getText(), "0");
    EXPECT_EQ(box->getTextHorizontalAlignment(), engine::kTextAlignCenter);

    // Alliance-only needs an alliance.
    auto* onlyAlliance = dynamic_cast<engine::Button*>(lobby->nodeLimit->childAt(0));
    press(onlyAlliance);
    EXPECT_EQ(tipsOn(onlyAlliance), (std::vector<std::string>{"请先加入联盟"}));
    // -1 stands for no choice made and 0 for no alliance limit. A refused tap must leave the -1,
    // so that the option isn't taken over without an alliance.
    EXPECT_EQ(lobby->allianceLimit, -1);
    press(dynamic_cast<engine::Button*>(lobby->nodeNoLimit->childAt(0)));
    EXPECT_EQ(lobby->allianceLimit, 0);
    EXPECT_TRUE(player::shown(lobby->nodeNoLimit->childAt(1)));
    EXPECT_FALSE(player::shown(lobby->nodeLimit->childAt(1)));

    // The box: "0" into an empty box, a letter after "12", an empty end.
    engine::EditBoxDelegate* edit = box->getDelegate();
    ASSERT_NE(edit, nullptr);
    // Opening the keyboard clears the "0" that stands for no limit, so typed digits don't end up
    // behind it.
    box->openKeyboard();
    EXPECT_EQ(box->getText(), "");
    box->insertText("0");
    EXPECT_EQ(box->getText(), "");
    // One letter discards the whole text, not just itself: "12a" becomes empty rather than "12".
    // The delegate is called directly here with the text the box now holds.
    box->setText("12a");
    edit->editBoxTextChanged(box, "12a");
    EXPECT_EQ(box->getText(), "");
    box->closeKeyboard();
    // Ending with an empty box puts the "0" back and stores a limit of 0, so the field never stays
    // blank.
    EXPECT_EQ(box->getText(), "0");
    EXPECT_EQ(lobby->powerLimit, 0);
    box->openKeyboard();
    box->insertText("3000");
    box->closeKeyboard();
    // The limit is stored when the keyboard closes, with the number the box then holds.
    EXPECT_EQ(lobby->powerLimit, 3000);

    // Cancel keeps the typed limit; joining lists the heroes against it.
    pressSelector(lobby->nodeCBoard, "取消");
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyNone);
    EXPECT_FALSE(player::shown(lobby->nodeCBoard));
    EXPECT_TRUE(lobby->isAcceptTouch());
    // One hero on each side of the 3000 kept from the box: 2000 falls short and 5000 passes.
    addHero(10002, 2000);
    addHero(10003, 5000);
    send(42005, teamList(2, 2));
    // A team has to be selected before joining, otherwise the button answers with a tip and no
    // pick opens.
    EXPECT_TRUE(player::touch(row(lobby, 0)));
    press(lobby->btnJoin);
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyJoining);
    MFBSet* pick = lobby->getPick();
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(player::shown(pick));
    engine::Node* cells = pick->cellContainer();
    ASSERT_EQ(cells->childrenCount(), 2u);
    // Cells are tagged with the hero id. The hero below the limit is still listed, but in red and
    // without touches, so it can't be chosen.
    EXPECT_EQ(cells->getChildByTag(10002)->childAt(1)->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_FALSE(cells->getChildByTag(10002)->isAcceptTouch());
    EXPECT_TRUE(cells->getChildByTag(10003)->isAcceptTouch());
}

TEST_F(TeamDungeonTest, TheHeroPickSendsTheCreateOrJoinRequest) {
    MFBDetail* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    addHero(10002, 100);
    addHero(10003, 200);
    addHero(10004, 300);
    press(lobby->btnCreate);
    press(dynamic_cast<engine::Button*>(lobby->nodeNoLimit->childAt(0)));
    pressSelector(lobby->nodeCBoard, "确定");
    MFBSet* pick = lobby->getPick();
    ASSERT_TRUE(player::shown(pick));
    engine::Node* cells = pick->cellContainer();
    ASSERT_EQ(cells->childrenCount(), 3u);
    // The cells stand 100 apart in the order the heroes were added. With three of them the strip
    // has its scrolling turned off.
    EXPECT_EQ(cells->childAt(0)->getPositionX(), 0);
    EXPECT_EQ(cells->childAt(1)->getPositionX(), 100);
    EXPECT_EQ(cells->childAt(2)->getPositionX(), 200);
    EXPECT_EQ(pick->svList->getDirection(), engine::kScrollViewDirectionNone);

    // Confirming without a hero gives a tip and leaves the pick open; the single create request
    // counted below belongs to the later confirm.
    pressSelector(pick, "确定");
    EXPECT_EQ(tipsOn(pick), (std::vector<std::string>{"请选择出战勇者"}));
    EXPECT_TRUE(player::touch(cells->childAt(1)));
    EXPECT_EQ(pick->chosenHeroId, 10003);
    EXPECT_TRUE(player::shown(cells->childAt(1)->childAt(2)));
    pressSelector(pick, "确定");
    auto created = sent(22003);
    ASSERT_EQ(created.size(), 1u);
    // Dungeon 2, then the two limits, both 0, then the chosen hero.
    EXPECT_EQ(created[0].body, ints({2, 0, 0, 10003}));

    // The reply closes the pick and keeps the lobby state.
    send(42003, BodyBuilder());
    EXPECT_FALSE(player::shown(pick));
    // The state must survive the reply, because the pick closes after success here and not by a
    // cancel; its close button, tried below, is what resets the state to none.
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyCreating);
    EXPECT_TRUE(lobby->isAcceptTouch());

    // The pick's own close button resets the state; joining a team sends the join.
    send(42005, teamList(2, 2));
    EXPECT_TRUE(player::touch(row(lobby, 1)));
    press(lobby->btnJoin);
    // Closing hides the pick without destroying it, so the pointer taken earlier still serves when
    // joining again shows the same pick.
    pressSelector(pick, "关闭");
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyNone);
    EXPECT_FALSE(player::shown(pick));
    press(lobby->btnJoin);
    EXPECT_TRUE(player::shown(pick));
    EXPECT_TRUE(player::touch(pick->cellContainer()->childAt(0)));
    pressSelector(pick, "确定");
    auto joined = sent(22004);
    ASSERT_EQ(joined.size(), 1u);
    // Dungeon 2, team 71 from row 1, and the hero of the first cell. No limits are sent when
    // joining.
    EXPECT_EQ(joined[0].body, ints({2, 71, 10002}));
}

TEST_F(TeamDungeonTest, ADragAcrossTheTeamListOrTheHeroStripChoosesNothing) {
    MFBDetail* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    addHero(10002, 100);
    addHero(10003, 200);
    send(42005, teamList(2, 3));
    // Along a row, further than a tap goes: the finger lifts on the row, yet it was a scroll.
    const engine::Point start = harness::worldCenter(row(lobby, 1));
    // The finger travels 100 across, from 60 left of the row's centre to 40 right of it. Both ends
    // are on the same row, so the distance alone must rule out a tap.
    player::drag(start - engine::Point(60, 0), start + engine::Point(40, 0));
    EXPECT_EQ(lobby->selectedTeamId, -1);
    EXPECT_FALSE(player::shown(row(lobby, 1)->getChildByTag(9)));
    // A plain touch at the same spot, to prove that the drag failed to select because it was a
    // drag and not because the row is deaf.
    player::tap(start);
    EXPECT_EQ(lobby->selectedTeamId, 71) << "a tap still selects";

    press(lobby->btnJoin);
    MFBSet* pick = lobby->getPick();
    ASSERT_TRUE(player::shown(pick));
    engine::Node* cells = pick->cellContainer();
    ASSERT_EQ(cells->childrenCount(), 2u);
    player::drag(harness::worldCenter(cells->childAt(0)), harness::worldCenter(cells->childAt(1)));
    // A negative id means that no hero is chosen. The drag ends on the second cell, 100 further
    // on, which must not count as choosing it.
    EXPECT_LT(pick->chosenHeroId, 0);
    EXPECT_FALSE(player::shown(cells->childAt(1)->childAt(2)));
    player::tap(harness::worldCenter(cells->childAt(1)));
    EXPECT_EQ(pick->chosenHeroId, 10003);
}

TEST_F(TeamDungeonTest, ALeaderWhoPicksNoAllianceOptionCreatesWithoutALimit) {
    MFBDetail* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    addHero(10003, 200);
    press(lobby->btnCreate);
    // Neither option is marked when the board opens, and the test confirms it in that condition.
    EXPECT_FALSE(player::shown(lobby->nodeLimit->childAt(1)));
    EXPECT_FALSE(player::shown(lobby->nodeNoLimit->childAt(1)));
    pressSelector(lobby->nodeCBoard, "确定");
    MFBSet* pick = lobby->getPick();
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(player::touch(pick->cellContainer()->childAt(0)));
    pressSelector(pick, "确定");
    auto created = sent(22003);
    ASSERT_EQ(created.size(), 1u);
    // The unchosen option is -1 in the lobby but goes out as 0, the same value as choosing no
    // limit. Sending the -1 would give the server a value that is neither option.
    EXPECT_EQ(created[0].body, ints({2, 0, 0, 10003}));
}

TEST_F(TeamDungeonTest, TheMemberListAndTheStartCountdown) {
    MFBDetail* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // The leader is the player, so the state changes from none to the own team and the team list
    // gives way to the member list. The 65 seconds start the countdown.
    send(42004, memberList(kPlayerId, 65, 2));
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyOwnTeam);
    EXPECT_TRUE(player::shown(lobby->nodeCreate));
    EXPECT_FALSE(player::shown(lobby->nodeJoin));
    EXPECT_TRUE(player::shown(lobby->nodeMyTeam));
    EXPECT_FALSE(player::shown(lobby->nodeTeams));
    EXPECT_EQ(player::shownText(lobby->ttfMember), "2");
    EXPECT_EQ(rowText(row(lobby, 0), 3, 3), "满血");
    EXPECT_EQ(rowText(row(lobby, 1), 3, 3), "未满血");
    // The second member has i = 1, hence 10 + 1 and 20 + 1 in the two columns.
    EXPECT_EQ(rowText(row(lobby, 1), 3, 1), "11");
    EXPECT_EQ(rowText(row(lobby, 1), 3, 2), "21");
    EXPECT_EQ(player::shownText(lobby->ttfStartTime), "01:05");
    // The clock takes whole seconds here: 65 - 64 leaves 00:01, and one more step reaches 00:00.
    // The three steps after that check that the countdown stops at zero instead of turning
    // negative.
    harness::stepDt(1.0, 64);
    EXPECT_EQ(player::shownText(lobby->ttfStartTime), "00:01");
    harness::stepDt(1.0, 1);
    EXPECT_EQ(player::shownText(lobby->ttfStartTime), "00:00");
    harness::stepDt(1.0, 3);
    EXPECT_EQ(player::shownText(lobby->ttfStartTime), "00:00");
    // Reaching zero sends no start request. Starting is the leader's button, not the timer's.
    EXPECT_TRUE(sent(22015).empty());

    // Another leader: a joined team.
    Player::getInstance()->mfbLobbyState = kMFBLobbyNone;
    send(42004, memberList(1, 0, 1));
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyJoinedTeam);
    EXPECT_TRUE(player::shown(lobby->nodeJoin));
}

TEST_F(TeamDungeonTest, LeavingDissolvingInvitingAndStarting) {
    MFBDetail* lobby = openLobby(1);
    ASSERT_NE(lobby, nullptr);
    // The start records the player's heroes for the battle, so there must be one for the snapshot
    // check to find.
    addHero(10002, 100);
    send(42004, memberList(kPlayerId, 0, 1));
    pressSelector(lobby->nodeCreate, "邀请");
    EXPECT_EQ(sent(22011).size(), 1u);
    EXPECT_EQ(tipsOn(lobby->nodeCreate), (std::vector<std::string>{"邀请已经发出，请耐心等待"}));
    pressSelector(lobby->nodeCreate, "开始");
    EXPECT_EQ(sent(22015).size(), 1u);
    EXPECT_EQ(BattleLBInfo::getInstance()->heroSnapshot.count(10002), 1u);

    // Dissolving asks first: the question board opens and the lobby under it takes no touches, and
    // the request goes out with the board's confirm.
    pressSelector(lobby->nodeCreate, "解散");
    EXPECT_TRUE(player::shown(lobby->nodeQBoard));
    EXPECT_FALSE(lobby->isAcceptTouch());
    pressSelector(lobby->nodeQBoard, "确定");
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyDissolving);
    EXPECT_EQ(sent(22007).size(), 1u);
    send(42009, BodyBuilder());
    // The newest tip is compared, and it hangs on the running scene's first child rather than on
    // the lobby.
    EXPECT_EQ(tipsOn(harness::runningScene()->childAt(0)).back(), "多人副本战队已解散");
    EXPECT_FALSE(player::shown(lobby->nodeQBoard));
    EXPECT_TRUE(lobby->isAcceptTouch());
    // The lobby asks for its data again once the team is gone. The counts of this request further
    // down, 2 and 3, include the earlier ones.
    EXPECT_EQ(sent(22002).size(), 1u);

    // As a member of another's team: the board asks again, and its confirm quits.
    Player::getInstance()->mfbLobbyState = kMFBLobbyJoinedTeam;
    ASSERT_TRUE(player::press("onDissolution"));
    EXPECT_TRUE(player::shown(lobby->nodeQBoard));
    ASSERT_TRUE(player::press("onQuitConfirm"));
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyQuitting);
    EXPECT_EQ(sent(22005).size(), 1u);
    send(42007, BodyBuilder());
    EXPECT_EQ(sent(22002).size(), 2u);
    // This message also makes the lobby ask again, although the player requested nothing between
    // the two.
    send(42006, BodyBuilder());
    EXPECT_EQ(sent(22002).size(), 3u);

    // Closing goes up, keeps the lobby state and forgets the rest (the slide is timed from the touch).
    ASSERT_TRUE(player::touch(player::button("onClose")));
    // Dungeon and alliance choice return to -1 as soon as the close is touched, before the slide
    // has run.
    EXPECT_EQ(lobby->dungeonId, -1);
    EXPECT_EQ(lobby->allianceLimit, -1);
    EXPECT_EQ(Player::getInstance()->mfbLobbyState, kMFBLobbyQuitting);
    harness::step(1);
    // The lobby first dips below its resting place and only then leaves upwards, so y is negative
    // after one frame and ends at its height less 10.
    EXPECT_LT(lobby->getPositionY(), 0);
    harness::advance(0.3);
    EXPECT_EQ(lobby->getPositionY(), lobby->getContentSize().height - 10);
}

TEST_F(TeamDungeonTest, OutsideTheSceneTheLobbyMessagesLeaveOnTheServer) {
    plainScreen();
    Player::getInstance()->setGameState(kGameStateHometown);
    // Lobby data, member list and team list all arrive with no lobby to show them, and each is
    // answered with one leave message, three in all.
    send(42002, lobbyReply(2, 1, 0));
    send(42004, memberList(1, 0, 1));
    send(42005, teamList(2, 1));
    EXPECT_EQ(sent(22016).size(), 3u);
    send(42009, BodyBuilder());
    // The news that the team was dissolved is still told at home, but there is no lobby to
    // refresh, so no lobby request follows.
    EXPECT_EQ(tipsOn(harness::runningScene()->childAt(0)), (std::vector<std::string>{"多人副本战队已解散"}));
    EXPECT_TRUE(sent(22002).empty());
}

TEST_F(TeamDungeonTest, TheTeamFormation) {
    MFBDetail* lobby = nullptr;
    // Being in a team makes the state the own team, which is what lets the panel be edited. Eight
    // formations are more than the list can show at once, so its offset can be tested.
    MFBEmbattle* panel = openFormation(lobby, 1, 8, 4);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->viewOnly);  // state 3: the leader's
    EXPECT_TRUE(player::shown(panel->btnActive));
    EXPECT_FALSE(lobby->isAcceptTouch());
    // The fourth active: the list shows its end.
    EXPECT_EQ(panel->selectedId, 4);
    // Eight rows of 80 are 640 in a view of 400, so the top of the list is at 400 - 640 = -240.
    // Putting the fourth row first adds 3 * 80 = 240 and gives 0, the end of the list.
    EXPECT_EQ(panel->svFList->getContentOffset(), engine::Point(0, 0));
    EXPECT_EQ(panel->btnActive->titleForState(engine::kControlStateNormal), "已激活");
    EXPECT_FALSE(panel->btnActive->isEnabled());

    // A second formation reply refills the one panel; the second active puts row two on top.
    send(42010, formations(8, 2));
    EXPECT_EQ(harness::allByType<MFBEmbattle>(lobby).size(), 1u);
    EXPECT_EQ(panel->selectedId, 2);
    // The second row needs one step of 80 from the top: -240 + 80 = -160.
    EXPECT_EQ(panel->svFList->getContentOffset(), engine::Point(0, 400 - 640 + 80));
    EXPECT_EQ(panel->memberAt(2), 901);
    EXPECT_EQ(panel->memberAt(9), 902);
    EXPECT_EQ(panel->memberAt(1), 0);
    // An empty cell is disabled, so a drag has nothing to pick up there.
    EXPECT_FALSE(panel->cell(1)->isEnabled());
    // A member's figure is a child of the panel tagged with the member id, not with the cell.
    ASSERT_NE(panel->getChildByTag(901), nullptr);
    // The panel keeps its own records.
    PacketMFBView::getInstance()->embattles.clear();
    ASSERT_NE(panel->getEmbattle(2), nullptr);

    // The argument is a row index counted from 0, so row 0 is formation 1. It is not the active
    // one, which is why the button offers to activate it.
    panel->setCurrSelect(0);
    EXPECT_EQ(panel->btnActive->titleForState(engine::kControlStateNormal), "激活");
    EXPECT_TRUE(panel->btnActive->isEnabled());
    press(panel->btnActive);
    auto activated = sent(22009);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].body, ints({1}));
    // The activation takes effect with this reply, which names the formation, and not with the
    // press.
    send(42011, BodyBuilder().i32(1));
    EXPECT_EQ(panel->activeId, 1);
    EXPECT_FALSE(panel->btnActive->isEnabled());
    // Back to formation 2, the one with members, because the drags below act on the selected
    // formation.
    panel->setCurrSelect(1);

    // Dragging cell 2 onto cell 5 asks for the move; onto its own cell nothing.
    const engine::Point from = panel->cell(2)->convertToWorldSpaceAR(engine::Point());
    const engine::Point to = panel->cell(5)->convertToWorldSpaceAR(engine::Point());
    // Two drags that must send nothing: one back onto its own cell and one to a point off the
    // target cells.
    harness::drag(from, from, 3);
    harness::drag(from, engine::Point(5, 5), 3);
    EXPECT_TRUE(sent(22010).empty());
    harness::drag(from, to, 4);
    auto moved = sent(22010);
    ASSERT_EQ(moved.size(), 1u);
    // Formation 2, from cell 2 to cell 5, member 901.
    EXPECT_EQ(moved[0].body, ints({2, 2, 5, 901}));

    BodyBuilder change;
    // The change names two cells and what each now holds: cell 5 gets member 901 and cell 2 gets
    // 0, which empties it. The new power closes the message, 1152 against the former 1002, hence a
    // tip of 150.
    change.i32(2).i32(5).i32(901).i32(10002).str("甲").i32(2).i32(0).i32(0).str("").i32(1002 + 150);
    send(42012, change);
    EXPECT_EQ(panel->memberAt(5), 901);
    EXPECT_EQ(panel->memberAt(2), 0);
    EXPECT_EQ(tipsOn(panel), (std::vector<std::string>{"战斗力增加 150"}));
    EXPECT_EQ(player::shownText(panel->ttfForce), "1152");
    // Refreshing again without a new change must not repeat the tip, so the count stays at one.
    panel->updateCurrEmbattle();
    EXPECT_EQ(tipsOn(panel).size(), 1u);
    // Slots outside the grid or an unknown formation change nothing.
    BodyBuilder outside;
    outside.i32(2).i32(12).i32(903).i32(10004).str("x").i32(0).i32(0).i32(0).str("").i32(1152);
    send(42012, outside);
    // Formation 77 is not among the eight, so nothing may be written for it, even though its cells
    // 1 and 2 are valid.
    send(42012, BodyBuilder().i32(77).i32(1).i32(1).i32(1).str("").i32(2).i32(1).i32(1).str("").i32(5));
    EXPECT_EQ(panel->memberAt(5), 901);

    ASSERT_TRUE(player::press("onClose"));
    // Closing removes the panel from the lobby instead of hiding it, so the pointer must not be
    // used after this.
    EXPECT_EQ(lobby->getChildByTag(kTagMFBEmbattle), nullptr);
    EXPECT_TRUE(lobby->isAcceptTouch());
}

// Powers from the server at the limits of an int: the panel shows the power named and the tip tells
// the change, stopping at the int limits (the change from the lowest to the highest used to overflow).
TEST_F(TeamDungeonTest, TeamFormationPowersAtTheLimitsOfAnIntTellTheirChangeAtTheLimits) {
    MFBDetail* lobby = nullptr;
    MFBEmbattle* panel = openFormation(lobby, 1, 8, 2);
    ASSERT_NE(panel, nullptr);
    // Each row starts from the power the row before left, so the order matters. From 1002 to the
    // lowest int is -2147484650, which is told as 2147483648 less; from lowest to highest is
    // 4294967295, told as 2147483647 more.
    const struct {
        int32_t power;
        const char* shown;
        const char* tip;
    } rows[] = {
        {INT32_MIN, "-2147483648", "战斗力减少 2147483648"},
        {INT32_MAX, "2147483647", "战斗力增加 2147483647"},
        {INT32_MIN, "-2147483648", "战斗力减少 2147483648"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        BodyBuilder change;
        change.i32(2).i32(5).i32(901).i32(10002).str("甲").i32(2).i32(0).i32(0).str("").i32(row.power);
        // The members stay the same in every round after the first, so the power alone changes and
        // drives the tip.
        send(42012, change);
        EXPECT_EQ(player::shownText(panel->ttfForce), row.shown);
        // An ASSERT, because taking the last element of an empty list below would be undefined.
        ASSERT_FALSE(tipsOn(panel).empty());
        EXPECT_EQ(tipsOn(panel).back(), row.tip);
    }
}

TEST_F(TeamDungeonTest, AMemberSeesTheFormationOnly) {
    MFBDetail* lobby = nullptr;
    // Not in a team by the lobby reply, and -1 flags no formation as active. The panel must then
    // be view-only and fall back to its first row.
    MFBEmbattle* panel = openFormation(lobby, 0, 3, -1);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->viewOnly);
    ASSERT_TRUE(player::shown(panel));
    EXPECT_FALSE(player::shown(panel->btnActive));
    EXPECT_EQ(panel->selectedRow, 0);

    // The restraint tip slides in over the panel and gives its touches back when it closes.
    auto* tip = dynamic_cast<ProfRelationLayer*>(panel->getChildByTag(kTagProfRelationLayer));
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(player::press("onFormation"));
    EXPECT_TRUE(player::shown(tip));
    // The panel gives up its touches while the tip lies over it, so cells below can't be dragged
    // by accident.
    EXPECT_FALSE(panel->isAcceptTouch());
    harness::advance(0.25);
    EXPECT_EQ(tip->getPosition(), engine::Point(0, 0));
    ASSERT_TRUE(player::press("onClose"));
    // Touches change hands at once when closing, while the tip itself stays visible until its
    // slide out has run.
    EXPECT_TRUE(panel->isAcceptTouch());
    EXPECT_FALSE(tip->isAcceptTouch());
    harness::advance(0.25);
    EXPECT_FALSE(player::shown(tip));
}

TEST_F(TeamDungeonTest, AnInvitationAtHomeOpensTheDialogWhosePickAccepts) {
    PlatformLayer* screen = plainScreen();
    Player::getInstance()->setGameState(kGameStateHometown);
    addHero(10002, 100);
    // The message names the dungeon, the inviting team and the inviter. The dialog turns the
    // dungeon id into its name, "副本2".
    send(42014, BodyBuilder().i32(2).i32(71).str("张三"));
    auto dialogs = harness::allByType<TipsSmall>(screen);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->tipType, kTipSmallMFBInvite);
    EXPECT_EQ(dialogs[0]->inviteLine1, "张三");
    EXPECT_EQ(dialogs[0]->inviteLine2, "副本2");
    // A second invitation while the dialog is open adds no dialog, and the acceptance below still
    // goes to team 71, so the first one isn't overwritten either.
    send(42014, BodyBuilder().i32(2).i32(72).str("李四"));
    EXPECT_EQ(harness::allByType<TipsSmall>(screen).size(), 1u);

    ASSERT_TRUE(player::press("onConfirm"));
    auto picks = harness::allByType<MFBSet>(screen);
    ASSERT_EQ(picks.size(), 1u);
    MFBSet* pick = picks[0];
    // The same hero pick as in the lobby, but flagged as answering an invitation, so its confirm
    // sends the acceptance instead of a create or join.
    EXPECT_TRUE(pick->invite);
    EXPECT_TRUE(player::touch(pick->cellContainer()->childAt(0)));
    pressSelector(pick, "确定");
    // Here the pick is removed from the screen after confirming, unlike the lobby's, which is
    // merely hidden. It must not be used afterwards.
    EXPECT_TRUE(harness::allByType<MFBSet>(screen).empty());
    auto accepted = sent(22013);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].body, ints({2, 71, 10002, 0}));
}

TEST_F(TeamDungeonTest, InvitationsAreDroppedInBattlesAndInTheScene) {
    PlatformLayer* screen = plainScreen();
    // The three states in which an invitation must open nothing. The dialog check at the end of
    // the test covers these and the loading case together.
    for (E_GameState state : {kGameStateBattleLoading, kGameStateBattle, kGameStateMFB}) {
        Player::getInstance()->setGameState(state);
        send(42014, BodyBuilder().i32(2).i32(71).str("张三"));
    }
    // At home while a request waits for its reply: an accepted invitation asks for its lobby with
    // the loading shown, and the screen under the loading takes no dialog.
    Player::getInstance()->setGameState(kGameStateHometown);
    send(42020, BodyBuilder().i32(5));
    ASSERT_TRUE(screen->isLoadingShown());
    EXPECT_FALSE(screen->isAcceptTouch());
    send(42014, BodyBuilder().i32(2).i32(71).str("张三"));
    EXPECT_TRUE(harness::allByType<TipsSmall>(screen).empty());
}

TEST_F(TeamDungeonTest, TheStartInTheSceneAsksForTheRecordAndAtHomeAsks) {
    openScene();
    // Record 8800 for dungeon 2. The dungeon's row supplies the music and background, so both must
    // be set before the battle is shown.
    send(42021, BodyBuilder().i32(8800).i32(2));
    Battle* battle = Battle::getInstance();
    EXPECT_EQ(battle->battleType, kBattleTypeMFB);
    EXPECT_EQ(battle->battleMusic, "mfb2.mp3");
    EXPECT_EQ(battle->background, "mfb2.png");
    // Stored as a team dungeon (-1) with level 0, which names no dungeon to reopen.
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, -1);
    EXPECT_EQ(Campaign::getInstance()->storedLevel, 0);
    send(42021, BodyBuilder().i32(8801).i32(99));  // no row: the record is still asked for
    auto records = sent(21305);
    ASSERT_EQ(records.size(), 2u);
    // Each start asks for its own record, including the one whose dungeon 99 has no row.
    EXPECT_EQ(records[0].body, ints({0, 8800}));
    EXPECT_EQ(records[1].body, ints({0, 8801}));

    PlatformLayer* screen = plainScreen();
    Player::getInstance()->setGameState(kGameStateHometown);
    send(42021, BodyBuilder().i32(8802).i32(2));
    auto dialogs = harness::allByType<TipsSmall>(screen);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->tipType, kTipSmallMFBStart);
    // Outside the scene the start puts up a question, and the record is not requested before it is
    // answered: the count is still the two from above.
    EXPECT_EQ(sent(21305).size(), 2u);
}

TEST_F(TeamDungeonTest, AnAcceptedInvitationReopensTheLobby) {
    MFBScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    harness::advance(0.1);
    send(42020, BodyBuilder().i32(4));
    auto asked = sent(22002);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, ints({4}));
    // The scene takes no touches until the lobby it asked for arrives.
    EXPECT_FALSE(scene->isAcceptTouch());

    PlatformLayer* screen = plainScreen();
    Player::getInstance()->setGameState(kGameStateHometown);
    send(42020, BodyBuilder().i32(5));
    // At home there is no scene yet, so dungeon 5 is stored and the dungeon list requested. When
    // the list arrives, the opening scene finds the stored level and asks for that lobby.
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, -1);
    EXPECT_EQ(Campaign::getInstance()->storedLevel, 5);
    EXPECT_EQ(sent(22001).size(), 1u);
    EXPECT_TRUE(screen->isLoadingShown());
}

}  // namespace
}  // namespace logintest
