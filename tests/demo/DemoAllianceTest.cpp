// The alliance on the demo account, read back through the client's own reader: roads of requests in
// order (bytes in -> reply ids and the fields the alliance panels show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/League/LeagueMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/Player/PlayerMessages.h"

namespace {

using demotest::Bytes;
using demotest::ints;
using demotest::S_Step;

// Writes the strings in the order given, so the list must follow the request's field order. It
// serves requests made of strings alone, as ints does for plain numbers.
Bytes texts(std::initializer_list<const char*> values) {
    demo::BodyWriter b;
    for (const char* t : values) b.str(t);
    return b.bytes();
}

// Adds no state of its own; walk and the asking of requests come from the base. Both tests below
// hand walk one table and leave the sending to it.
class DemoAlliance : public demotest::DemoStepTest {};

TEST_F(DemoAlliance, AJoinedAllianceShowsItsMembersAndTechnologiesUntilLeft) {
    // Each row gives a label, the request id, its body, the reply ids expected in order, and an
    // optional check of the decoded reply. The rows build on one another: the member list is
    // refused with 49991 before the join and answered with 41710 after it, so moving a row changes
    // what it should expect.
    const S_Step road[] = {
        {"no alliance yet", 21717, {}, {41719}, [] { EXPECT_EQ(PacketLeagueOwner::getInstance()->leagueId, 0); }},
        {"no members to list without one", 21710, {}, {49991}, nullptr},
        {"joining alliance 3: taken at once", 21704, ints({3}), {41704, 41717}, [] {
             EXPECT_EQ(PacketLeaguePassed::getInstance()->leagueId, 3);
             EXPECT_EQ(PacketLeaguePassed::getInstance()->leagueName, "演示联盟3");
         }},
        {"a second one is refused", 21704, ints({4}), {49991}, nullptr},
        {"the own alliance", 21717, {}, {41719}, [] { EXPECT_EQ(PacketLeagueOwner::getInstance()->leagueId, 3); }},
        {"its details", 21702, ints({0}), {41702}, [] {
             // A request value of 0 asks for the own alliance, another value names one by id. Both
             // rows read the same packet instance, so this check only holds before the reply for
             // alliance 5 overwrites it.
             const auto* check = PacketLeagueCheck::getInstance();
             EXPECT_EQ(check->relation, 0);
             EXPECT_EQ(check->leagueName, "演示联盟3");
             EXPECT_EQ(check->leaderName, "盟主3");
             EXPECT_EQ(check->memberCount, 2);
         }},
        {"another alliance's details still", 21702, ints({5}), {41702}, [] {
             EXPECT_EQ(PacketLeagueCheck::getInstance()->leagueName, "演示联盟5");
         }},
        {"the members: the leader and the player", 21710, {}, {41710}, [] {
             const auto& members = PacketLeagueMember::getInstance()->members;
             // The size is asserted first, but at() still throws if either id is missing. A failed
             // assert leaves only this lambda.
             ASSERT_EQ(members.size(), 2u);
             EXPECT_EQ(members.at(80001).job, 5);
             EXPECT_EQ(members.at(90103).job, 1);
         }},
        {"a guard sees no applicants", 21705, {}, {49991}, nullptr},
        {"nine technologies", 21713, {}, {41713}, [] {
             EXPECT_EQ(PacketLeagueTechList::getInstance()->techs.size(), 9u);
         }},
        {"a donation of 2500 silver raises technology 2 by one level", 21715, ints({2, 2500}), {41715, 40003}, nullptr},
        {"its info", 21714, ints({2}), {41714}, [] {
             // One level gained brings the technology to 2, so it stood at 1 before the donation.
             // The rise does not clear the progress: 1500 is still counted.
             EXPECT_EQ(PacketLeagueTechInfo::getInstance()->level, 2);
             EXPECT_EQ(PacketLeagueTechInfo::getInstance()->progress, 1500);
         }},
        {"the alliance chat is open now", 20052, [] {
             // This body mixes numbers with strings, which neither helper builds, so a lambda
             // called on the spot writes it while the table is being set up. The leading 3 is the
             // alliance joined above.
             demo::BodyWriter b;
             b.i32(3).i32(80001).str("演示玩家").str("盟友们好");
             return b.bytes();
         }(), {40052}, nullptr},
        {"leaving", 21708, {}, {41708}, nullptr},
        {"none again", 21717, {}, {41719}, [] { EXPECT_EQ(PacketLeagueOwner::getInstance()->leagueId, 0); }},
    };
    walk(road);
}

TEST_F(DemoAlliance, AFoundedAllianceIsLedApplicantsAreTakenAndMembersMailed) {
    // Filled by the first row and compared near the end, so the test does not depend on how many
    // mails the box starts with. The lambdas capture it by reference, and it outlives the walk.
    int32_t mails = 0;
    const S_Step road[] = {
        {"the box", 21306, ints({0}), {41307}, [&] { mails = PacketEmailCount::getInstance()->count; }},
        {"no name, no alliance", 21703, texts({"", "说明"}), {49991}, nullptr},
        {"founded for silver", 21703, texts({"桃园", "共图大业"}), {41703, 40003}, [] {
             EXPECT_EQ(PacketLeagueCreate::getInstance()->newId, 100);
         }},
        {"its details", 21702, ints({0}), {41702}, [] {
             EXPECT_EQ(PacketLeagueCheck::getInstance()->leagueName, "桃园");
             EXPECT_EQ(PacketLeagueCheck::getInstance()->description, "共图大业");
             EXPECT_EQ(PacketLeagueCheck::getInstance()->leaderName, "演示玩家");
         }},
        {"two applicants", 21705, {}, {41705}, [] {
             // The map is keyed by player id. The answers that follow carry that id and then 0 to
             // accept or 1 to refuse; either one uses up the application, so a second answer for
             // 90015 gets 49991.
             const auto& applicants = PacketLeagueApply::getInstance()->applicants;
             ASSERT_EQ(applicants.size(), 2u);
             EXPECT_EQ(applicants.at(90013).name, "黄忠");
         }},
        {"黄忠 accepted", 21706, ints({90013, 0}), {41706}, nullptr},
        {"张飞 refused", 21706, ints({90015, 1}), {41706}, nullptr},
        {"no one left to answer", 21706, ints({90015, 0}), {49991}, nullptr},
        {"黄忠 is a member, 张飞 not", 21710, {}, {41710}, [] {
             // Two members are the founder and 90013. Looking up 90015 with count() shows the
             // refusal added nobody, without throwing on the absent key.
             const auto& members = PacketLeagueMember::getInstance()->members;
             EXPECT_EQ(members.size(), 2u);
             EXPECT_EQ(members.count(90013), 1u);
             EXPECT_EQ(members.count(90015), 0u);
         }},
        {"黄忠 made leader", 21721, ints({90013}), {41722}, nullptr},
        {"the badge raised for gold", 21707, {}, {41707, 40003}, nullptr},
        {"the details show the badge", 21702, ints({0}), {41702}, [] {
             EXPECT_EQ(PacketLeagueCheck::getInstance()->badgeLevel, 1);
         }},
        {"a mail to every member lands in the own box too", 21720, texts({"集合", "明日攻城"}), {41721}, nullptr},
        {"the box holds it", 21306, ints({0}), {41307}, [&] {
             EXPECT_EQ(PacketEmailCount::getInstance()->count, mails + 1);
         }},
        {"黄忠 removed", 21709, ints({90013}), {41709}, nullptr},
        {"the founder cannot be", 21709, ints({80001}), {49991}, nullptr},
    };
    walk(road);
}

}  // namespace
