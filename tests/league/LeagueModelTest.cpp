// The alliance model as the replies leave it (through the scripted game server and the real
// dispatcher), the player's alliance id, the senders' bodies, and the reset at a new login.
#include "LeagueFixture.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"

namespace leaguetest {
namespace {

// Adds nothing of its own: the set-up and helpers such as open(), reply() and sent() come from
// LeagueTest, and the subclass only gives these cases their own suite name.
class LeagueModelTest : public LeagueTest {};

TEST_F(LeagueModelTest, SendersWriteTheirBodies) {
    AppServer* s = AppConnect::server();
    // A row holds a label, the message number, the call and the expected body, with {} for no
    // bytes. Field order matters: "agree" writes the applicant's id 31 first and the answer
    // second, where the panel sends 0 to accept and 1 to refuse.
    expectSenders({
        {"check", 21702, [s] { return s->sendLeagueCheck(12); }, BodyBuilder().i32(12).bytes()},
        {"create", 21703, [s] { return s->sendLeagueCreate("龙", "来"); }, BodyBuilder().str("龙").str("来").bytes()},
        {"join", 21704, [s] { return s->sendLeagueJoin(5); }, BodyBuilder().i32(5).bytes()},
        {"applicants", 21705, [s] { return s->sendLeagueApplyList(); }, {}},
        {"agree", 21706, [s] { return s->sendLeagueAgree(31, 1); }, BodyBuilder().i32(31).i32(1).bytes()},
        {"badge upgrade", 21707, [s] { return s->sendLeagueIconUp(); }, {}},
        {"leave", 21708, [s] { return s->sendLeagueLeave(); }, {}},
        {"remove", 21709, [s] { return s->sendLeagueRemove(44); }, BodyBuilder().i32(44).bytes()},
        {"members", 21710, [s] { return s->sendLeagueMembers(); }, {}},
        {"badge text", 21711, [s] { return s->sendLeagueIconChange("ABC"); }, BodyBuilder().str("ABC").bytes()},
        {"message board", 21712, [s] { return s->sendLeagueDesChange("集合"); }, BodyBuilder().str("集合").bytes()},
        {"technologies", 21713, [s] { return s->sendLeagueTechList(); }, {}},
        {"technology", 21714, [s] { return s->sendLeagueTechInfo(3); }, BodyBuilder().i32(3).bytes()},
        {"donate", 21715, [s] { return s->sendLeagueTechDonate(3, 500); }, BodyBuilder().i32(3).i32(500).bytes()},
        {"default", 21716, [s] { return s->sendLeagueTechDefault(4); }, BodyBuilder().i32(4).bytes()},
        {"strength", 21719, [s] { return s->sendLeagueStrength(44); }, BodyBuilder().i32(44).bytes()},
        {"appoint", 21721, [s] { return s->sendLeagueMakeJob(44); }, BodyBuilder().i32(44).bytes()},
    });
}

// The rows run in order on one shared LeagueInfo, and some rely on what an earlier row left.
// Moving or removing a row can therefore change what a later one proves.
TEST_F(LeagueModelTest, RepliesWriteTheModel) {
    LeagueInfo* li = LeagueInfo::getInstance();
    // Before a reply the id is -1, which differs from the 0 that a kick or a refusal writes.
    EXPECT_EQ(li->ownLeagueId, -1);
    EXPECT_EQ(li->checkKind, -1);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"members with jobs 2, 5, 5, 1 are grouped by job in reply order",
         [&] { reply(41710, memberReply({{21, 2}, {22, 5}, {23, 5}, {24, 1}})); },
         [&] {
             // Members 21 to 24 have jobs 2, 5, 5 and 1. The map sorts the groups by job, while
             // inside job 5 the ids keep the order of the reply, 22 before 23.
             const std::map<int32_t, memberGroup> groups{{1, {24}}, {2, {21}}, {5, {22, 23}}};
             EXPECT_EQ(li->jobGroups, groups);
             EXPECT_EQ(li->memberTotal, 4);
             EXPECT_EQ(li->members.at(23).job, 5);
         }},
        {"a second member reply leaves nothing of the first", [&] { reply(41710, memberReply({{30, 3}})); },
         [&] {
             // The row before left four members, so a size of 1 shows that the reply replaces the
             // map and does not merge into it.
             EXPECT_EQ(li->members.size(), 1u);
             EXPECT_EQ(li->jobGroups, (std::map<int32_t, memberGroup>{{3, {30}}}));
         }},
        {"a check with relation 0 describes the own alliance", [&] { reply(41702, checkReply(0, 12)); },
         [&] {
             // Relation 0 makes the checked id the player's own id as well, so 12 lands in both
             // fields.
             EXPECT_EQ(li->ownLeagueId, 12);
             EXPECT_EQ(li->checkKind, 0);
             EXPECT_EQ(li->checkedLeagueId, 12);
             EXPECT_EQ(li->memberCap, 40);
             EXPECT_EQ(li->leaderName, "老大");
             EXPECT_EQ(li->checkKeptText, "k");
         }},
        {"relation 1 leaves the own alliance", [&] { reply(41702, checkReply(1, 20, 50, 9, 4, "虎")); },
         [&] {
             // The 12 is left from the row before. Relation 1 moves the checked id and the name to
             // alliance 20 but must not touch the player's own id.
             EXPECT_EQ(li->ownLeagueId, 12);
             EXPECT_EQ(li->checkedLeagueId, 20);
             EXPECT_EQ(li->leagueName, "虎");
         }},
        {"list n = 0, total 0 empties the list",
         [&] {
             // No earlier row fills the list, so one entry is put in first; otherwise the check
             // for an empty list would pass without the reply doing anything.
             li->leagues.push_back({1, "x", 0});
             reply(41701, listReply(0, {}));
         },
         [&] {
             EXPECT_TRUE(li->leagues.empty());
             EXPECT_EQ(li->leagueTotal, 0);
         }},
        {"kicked: both ids 0", [&] { reply(41718, BodyBuilder().i32(1).str("X")); },
         [&] {
             // The model and the player each keep a copy of the alliance id. Every push that
             // changes the membership has to write both, or the two would disagree.
             EXPECT_EQ(li->ownLeagueId, 0);
             EXPECT_EQ(Player::getInstance()->allianceId, 0);
         }},
        {"owner id: both ids", [&] { reply(41719, BodyBuilder().i32(9)); },
         [&] {
             EXPECT_EQ(li->ownLeagueId, 9);
             EXPECT_EQ(Player::getInstance()->allianceId, 9);
         }},
        {"refused: both ids 0", [&] { reply(41717, BodyBuilder().i32(0).str("X")); },
         [&] {
             // The row before set both ids to 9, so the zeros here come from this push.
             EXPECT_EQ(li->ownLeagueId, 0);
             EXPECT_EQ(Player::getInstance()->allianceId, 0);
         }},
        {"technologies and the shown one",
         [&] {
             // The body is a count of 1, the default id 3, then one entry of id 3, level 2 and
             // progress 40. The second reply carries id, level and progress 45 for the shown
             // technology, which is stored apart: the list entry still reads 40.
             reply(41713, BodyBuilder().i32(1).i32(3).i32(3).i32(2).i32(40));
             reply(41714, BodyBuilder().i32(3).i32(2).i32(45));
         },
         [&] {
             EXPECT_EQ(li->defaultTechId, 3);
             EXPECT_EQ(li->techs.at(3).progress, 40);
             EXPECT_EQ(li->techLevel, 2);
             EXPECT_EQ(li->techProgress, 45);
         }},
        {"applicants and the strength figure",
         [&] {
             reply(41705, BodyBuilder().i32(1).i32(8).str("a").i32(10001));
             // Player 8 is an applicant here and not in the member map, and the strength figure is
             // stored all the same.
             reply(41720, BodyBuilder().i32(8).i32(5000));
         },
         [&] {
             EXPECT_EQ(li->applicants.at(8).name, "a");
             EXPECT_EQ(li->applicantTotal, 1);
             EXPECT_EQ(li->memberStrength, 5000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        c.check();
    }
}

TEST_F(LeagueModelTest, LeavingSetsBothIdsToMinusOneAndAnewLoginForgetsTheAlliance) {
    LeagueLayer* p = open();
    ASSERT_NE(p, nullptr);
    reply(41702, checkReply(0, 12));
    reply(41708, BodyBuilder());
    LeagueInfo* li = LeagueInfo::getInstance();
    EXPECT_EQ(li->ownLeagueId, -1);
    EXPECT_EQ(li->checkKind, -1);
    // Leaving writes -1 to the model's id but 0 to the player's, unlike a kick, after which both
    // are 0.
    EXPECT_EQ(Player::getInstance()->allianceId, 0);

    // Leaving has just cleared the model, so it is filled again, together with the building and
    // war models, to give the reset something to clear.
    reply(41702, checkReply(0, 12));
    reply(41710, memberReply({{kOwnId, 1}}));
    LeagueBuildingInfo::getInstance()->winnerName = "Ravens";
    LeagueWarInfo::getInstance()->victories = 3;
    Player::getInstance()->reset();
    // The pointer was taken before the reset and is still read here, so the reset has to clear the
    // object in place and not replace it.
    EXPECT_EQ(li->ownLeagueId, -1);
    EXPECT_TRUE(li->members.empty());
    EXPECT_TRUE(li->leagues.empty());
    EXPECT_TRUE(LeagueBuildingInfo::getInstance()->winnerName.empty());
    EXPECT_EQ(LeagueWarInfo::getInstance()->victories, 0);
}

// No panel is opened, so each handler runs with no layer to update and has to store its values
// without one.
TEST_F(LeagueModelTest, HandlersWithoutThePanelWriteOnlyTheModels) {
    reply(41702, checkReply(0, 12));
    reply(41713, BodyBuilder().i32(0).i32(1));
    reply(41705, BodyBuilder().i32(0));
    reply(41720, BodyBuilder().i32(8).i32(5));
    reply(41717, BodyBuilder().i32(9).str("X"));
    EXPECT_EQ(panel(), nullptr);
    // With a panel open, an acceptance sends 21717 again; without one the same push must send
    // nothing.
    EXPECT_TRUE(sent(21717).empty());
    EXPECT_EQ(LeagueInfo::getInstance()->ownLeagueId, 9);
}

}  // namespace
}  // namespace leaguetest
