// The battle reports and the playback of stored battles on the demo account, read back through the
// client's own reader: the list and its unseen count, revenge by the mine taken or on the attacker's
// city, deleting, and the battle record a playback asks for.
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Battle/BattleMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/Session/SessionMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

// Ids come in the container's own iteration order and are not sorted here, so comparing them with
// {1, 2, 3} checks the order of the reports as well as their presence.
std::vector<int32_t> reportIds() {
    std::vector<int32_t> ids;
    for (const auto& [key, r] : PacketViewPVPEmail::getInstance()->reports) ids.push_back(r.reportId);
    return ids;
}

// Searches by the report's own id, not by the container's key. The pointer leads into the shared
// reply object, so each step looks its report up again; null means the last list had no such
// report.
const S_PVPEmailInfo* reportOf(int32_t id) {
    for (const auto& [key, r] : PacketViewPVPEmail::getInstance()->reports)
        if (r.reportId == id) return &r;
    return nullptr;
}

class DemoReports : public demotest::DemoStepTest {};

// The steps share one account and depend on their order: reading the list clears the unseen count,
// and revenge changes what the next list says.
TEST_F(DemoReports, TheListIsSeenRevengeStrikesBackOnceAndADeletedReportIsGone) {
    const S_Step road[] = {
        {"two reports unseen", 22303, {}, {42303}, [] { EXPECT_EQ(PacketPVPEmailCount::getInstance()->unread, 2); }},
        {"three reports in order of time, the city attack not yet avenged", 22301, {}, {42301}, [] {
             EXPECT_EQ(reportIds(), (std::vector<int32_t>{1, 2, 3}));
             const S_PVPEmailInfo* city = reportOf(1);
             ASSERT_NE(city, nullptr);
             EXPECT_EQ(city->attackerName, "吕布");
             EXPECT_EQ(city->kind, 1);
             EXPECT_EQ(city->heroes[4], 10004);
             EXPECT_GT(city->recordId, 0);
             // This figure differs from the unseen count of reply 42303. That one goes from 2 to 0
             // once the list is read, while this one stays at 1 until report 1 is avenged.
             EXPECT_EQ(PacketViewPVPEmail::getInstance()->unread, 1);
         }},
        {"seen: none unseen", 22303, {}, {42303}, [] { EXPECT_EQ(PacketPVPEmailCount::getInstance()->unread, 0); }},
        {"revenge on 孙策, who holds the medicine field he took", 22302, ints({2}), {42302}, [] {
             const auto* r = PacketRevenge::getInstance();
             // A mine id other than 0 marks revenge for a mine; the city revenge below carries 0
             // here and names its target in targetId instead.
             EXPECT_EQ(r->mineId, 202);
             EXPECT_LT(r->mode, 2);
         }},
        {"revenge on 吕布: his city", 22302, ints({1}), {42302}, [] {
             const auto* r = PacketRevenge::getInstance();
             EXPECT_EQ(r->mineId, 0);
             EXPECT_EQ(r->targetId, 90003);
         }},
        {"not twice", 22302, ints({1}), {49991}, nullptr},
        {"nor a revenge report", 22302, ints({3}), {49991}, nullptr},
        {"the avenged city report is read", 22301, {}, {42301}, [] {
             EXPECT_EQ(PacketViewPVPEmail::getInstance()->unread, 0);
             EXPECT_EQ(reportOf(1)->revengeCount, 1);
         }},
        {"report 2 deleted", 22304, ints({2}), {42304}, nullptr},
        {"not twice", 22304, ints({2}), {49991}, nullptr},
        {"the list without it", 22301, {}, {42301}, [] { EXPECT_EQ(reportIds(), (std::vector<int32_t>{1, 3})); }},
    };
    walk(road);
}

// The list has to be asked for first, because the record id comes from report 1 in its reply.
TEST_F(DemoReports, APlaybackGetsItsBattleRecord) {
    ASSERT_EQ(ask(22301, {}), std::vector<uint16_t>{42301});
    const int32_t record = reportOf(1)->recordId;
    // Kind first on the wire, then the record id.
    ASSERT_EQ(ask(21305, ints({0, record})), std::vector<uint16_t>{41305});
    const auto* seat = PacketPVESeat::getInstance();
    EXPECT_FALSE(seat->firstSide.empty());
    EXPECT_FALSE(seat->fires.empty());
    EXPECT_EQ(ask(21305, ints({0, 0})), std::vector<uint16_t>{49991}) << "no record named";
}

}  // namespace
