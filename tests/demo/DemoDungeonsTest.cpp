// The elite and team dungeons on the demo account, read back through the client's own reader: a road
// of requests in order (bytes in -> reply ids and the fields the dungeon screens show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

// Four roads cover elite stages, the life of a team, the team's formations, and invitations with
// kicks. Each begins from the account's starting state and builds on its own earlier steps, so a
// refusal often repeats a request that succeeds at another point of the road. Lobby replies grow
// with the state: a third frame, 42004 with the member list, follows the detail and the team list
// only while the player is in a team. Checks read the parsed message singletons.
class DemoDungeons : public demotest::DemoStepTest {};

// Campaign 4's stage is tried first while locked, then again after campaign 3's is won. The win
// adds a 42205 frame for the unlocked stage; the later win in campaign 4 has none, as no campaign
// follows it.
TEST_F(DemoDungeons, EliteStagesClearAndUnlockTheNextCampaign) {
    const S_Step road[] = {
        {"the elite campaigns: all four", 22201, {}, {42201}, [] { EXPECT_EQ(PacketSFBCamp::getInstance()->count, 4); }},
        {"campaign 1's stage is passed", 22202, ints({1}), {42202}, [] {
             const auto* list = PacketSFBList::getInstance();
             EXPECT_EQ(list->campaignId, 1);
             ASSERT_EQ(list->count, 1);
             EXPECT_EQ(list->entries[0].id, 1001);
             // The flag here tells whether the stage has been passed, not whether it may be
             // fought: campaign 3's reads false below, yet its battle is accepted.
             EXPECT_TRUE(list->entries[0].open);
         }},
        {"campaign 3's not yet", 22202, ints({3}), {42202}, [] {
             EXPECT_FALSE(PacketSFBList::getInstance()->entries[0].open);
         }},
        {"campaign 4's stage is locked: no battle", 22203, ints({4, 1004, 0}), {49991}, nullptr},
        {"a stage of another campaign is refused", 22204, ints({1, 1002}), {49991}, nullptr},
        {"campaign 3's stage won: cleared, campaign 4's unlocked", 22203, ints({3, 1003, 0}),
         {40401, 41003, 41006, 41013, 42205, 40003}, nullptr},
        {"the detail shows it cleared", 22204, ints({3, 1003}), {42204}, [] {
             EXPECT_TRUE(PacketSFBDetail::getInstance()->cleared);
             EXPECT_EQ(PacketSFBDetail::getInstance()->stamina, 10);
         }},
        {"the whole list follows", 22205, {}, {42206}, [] {
             const auto* all = PacketSFBAll::getInstance();
             // States match those of ordinary stages: 2 is cleared and 1 is open. Stage 1004 moved
             // to 1 through the win just before.
             EXPECT_EQ(all->campaigns.at(3).stages.at(1003), 2);
             EXPECT_EQ(all->campaigns.at(4).stages.at(1004), 1);
         }},
        {"and campaign 4's stage may now be fought", 22203, ints({4, 1004, 0}), {40401, 41003, 41006, 41013, 40003},
         nullptr},
    };
    walk(road);
}

// The player can be in one team at a time, so the road has to leave 赵云's team before creating an
// own one. Starting the dungeon ends that team.
TEST_F(DemoDungeons, ATeamIsJoinedLeftCreatedAndStarted) {
    const S_Step road[] = {
        {"the lobby of dungeon 1: its detail and two waiting teams", 22002, ints({1}), {42002, 42005}, [] {
             const auto* detail = PacketMFBDetail::getInstance();
             EXPECT_TRUE(detail->open);
             EXPECT_FALSE(detail->inTeam);
             EXPECT_EQ(detail->maxMembers, 3);
             EXPECT_EQ(detail->rewardCount, 2);
             const auto* teams = PacketMFBTeam::getInstance();
             ASSERT_EQ(teams->count, 2);
             EXPECT_EQ(teams->teams[0].name, "赵云的战队");
             // The first figure is the team's size in the lobby; it goes from 2 to 3 when the
             // player joins, which is the maximum given in the detail.
             EXPECT_EQ(teams->teams[0].figures[0], 2);
             EXPECT_EQ(teams->teams[0].limit, "无限制");
         }},
        {"a closed dungeon has no team to create", 22003, ints({2, 0, 0, 10003}), {49991}, nullptr},
        {"not in a team: nothing to leave", 22005, {}, {49991}, nullptr},
        {"joining 赵云's team: the member list with a countdown", 22004, ints({1, 501, 10003}), {42019, 42004}, [] {
             const auto* members = PacketMFBMemer::getInstance();
             ASSERT_EQ(members->count, 2);
             // The leader is identified by member id, here 90011 for 赵云, who also heads the list.
             // In the player's own team it is the player's id, 80001.
             EXPECT_EQ(members->leaderId, 90011);
             EXPECT_EQ(members->members[0].name, "赵云");
             EXPECT_EQ(members->members[1].name, "演示玩家");
             EXPECT_GT(members->seconds, 0);
         }},
        {"the lobby shows the player in it", 22002, ints({1}), {42002, 42005, 42004}, [] {
             EXPECT_TRUE(PacketMFBDetail::getInstance()->inTeam);
             EXPECT_EQ(PacketMFBTeam::getInstance()->teams[0].figures[0], 3);
         }},
        {"a full team takes no one more, nor a second team", 22004, ints({1, 502, 10003}), {49991}, nullptr},
        {"only a leader dissolves", 22007, {}, {49991}, nullptr},
        {"leaving", 22005, {}, {42006}, nullptr},
        {"creating an own team", 22003, ints({1, 0, 0, 10003}), {42003, 42004}, [] {
             const auto* members = PacketMFBMemer::getInstance();
             EXPECT_EQ(members->count, 1);
             EXPECT_EQ(members->leaderId, 80001);
         }},
        {"the lobby lists it", 22002, ints({1}), {42002, 42005, 42004}, [] {
             // The two waiting teams are still listed, and the player's own makes three.
             EXPECT_EQ(PacketMFBTeam::getInstance()->count, 3);
         }},
        {"an invitation names the team", 22011, {}, {42014}, [] {
             // 900 is the id of the team just created, not one of the waiting teams such as 501.
             EXPECT_EQ(PacketMFBInvite::getInstance()->teamId, 900);
         }},
        {"the start names the battle record and dungeon", 22015, {}, {42021}, [] {
             EXPECT_EQ(PacketMFBStart::getInstance()->dungeonId, 1);
             EXPECT_NE(PacketMFBStart::getInstance()->mailId, 0);
         }},
        {"after it the team is gone", 22002, ints({1}), {42002, 42005}, [] {
             // The own team is off the list, and the missing 42004 frame shows that the player
             // belongs to no team any more.
             EXPECT_EQ(PacketMFBTeam::getInstance()->count, 2);
         }},
    };
    walk(road);
}

// Requests number the cells from 1 to 9, while the replies and `Embattle` count slots from 0, so
// cell 5 is slot 4. The first number of a move names the formation to change, which need not be
// the active one: formation 1 is edited here while 2 is active.
TEST_F(DemoDungeons, TheTeamsFormationsAreMadeActiveAndTheirFiguresMoved) {
    const S_Step road[] = {
        {"two formations, the first active, its two members in their cells", 22008, {}, {42010}, [] {
             const auto* view = PacketMFBView::getInstance();
             EXPECT_EQ(view->count, 2);
             EXPECT_EQ(view->activeId, 1);
             const Embattle& first = view->embattles.at(1);
             // 赵云 stands in cell 5 and the player in cell 1, the starting places for the moves
             // below.
             EXPECT_EQ(first.getWarrior(4), 10001);
             EXPECT_EQ(first.getMemberName(4), "赵云");
             EXPECT_EQ(first.getMemberName(0), "演示玩家");
         }},
        {"the second made active", 22009, ints({2}), {42011}, nullptr},
        {"an unknown one is not", 22009, ints({7}), {49991}, nullptr},
        {"the list shows it", 22008, {}, {42010}, [] { EXPECT_EQ(PacketMFBView::getInstance()->activeId, 2); }},
        {"赵云 moved from cell 5 to the empty cell 9", 22010, ints({1, 5, 9, 90011}), {42012}, [] {
             const auto* move = PacketMFBEmbattle::getInstance();
             EXPECT_EQ(move->first.slot, 4);
             // A move reports both cells as they are afterwards. The source is slot 4 with member
             // id 0, meaning empty, and the target is slot 8 with 赵云.
             EXPECT_EQ(move->first.memberId, 0) << "cell 5 is empty now";
             EXPECT_EQ(move->second.slot, 8);
             EXPECT_EQ(move->second.memberName, "赵云");
         }},
        {"the player dropped on 赵云: the two change cells", 22010, ints({1, 1, 9, 80001}), {42012}, [] {
             const auto* move = PacketMFBEmbattle::getInstance();
             // Dropping onto an occupied cell swaps the two: the player goes from cell 1 to 9, and
             // 赵云 from 9 back to 1.
             EXPECT_EQ(move->first.memberName, "赵云");
             EXPECT_EQ(move->second.memberName, "演示玩家");
         }},
        {"an empty cell has nothing to move", 22010, ints({1, 5, 2, 0}), {49991}, nullptr},
        {"nor is a cell off the grid", 22010, ints({1, 1, 10, 0}), {49991}, nullptr},
        {"the formation as it now stands", 22008, {}, {42010}, [] {
             const Embattle& first = PacketMFBView::getInstance()->embattles.at(1);
             // Reading the whole formation again shows that the moves were stored, and that the
             // two refused ones changed nothing.
             EXPECT_EQ(first.getMemberName(0), "赵云");
             EXPECT_EQ(first.getMemberName(8), "演示玩家");
             EXPECT_EQ(first.getMemberId(4), 0);
         }},
    };
    walk(road);
}

// The same kick of member 90011 is refused in three situations: outside a team, as an ordinary
// member, and as leader of a team with nobody else in it. The invitation can be refused only under
// its own team id, 502, and only while it waits, so repeating the request fails.
TEST_F(DemoDungeons, AnInvitationIsRefusedOnceAndOnlyALeaderKicks) {
    const S_Step road[] = {
        {"another team's invitation is not the one waiting", 22012, ints({1, 501, 0}), {49991}, nullptr},
        {"马超's invitation refused", 22012, ints({1, 502, 1}), {42017}, nullptr},
        {"it is gone", 22012, ints({1, 502, 1}), {49991}, nullptr},
        {"no kick outside a team", 22006, ints({90011}), {49991}, nullptr},
        {"in 赵云's team", 22004, ints({1, 501, 10003}), {42019, 42004}, nullptr},
        {"only its leader kicks", 22006, ints({90011}), {49991}, nullptr},
        {"leaving the lobby's lists is acknowledged", 22016, {}, {42018}, nullptr},
        {"out of the team", 22005, {}, {42006}, nullptr},
        {"an own team", 22003, ints({1, 0, 0, 10003}), {42003, 42004}, nullptr},
        {"with nobody else in it there is nobody to kick", 22006, ints({90011}), {49991}, nullptr},
    };
    walk(road);
}

}  // namespace
