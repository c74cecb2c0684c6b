// The login-server, game-entry and anti-addiction bodies as the frame parser reads them, and the
// bodies a count cannot hold: such a frame is dropped and nothing is allocated for it.
#include <gtest/gtest.h>

#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Protocol/Addiction/AddictionMessages.h"
#include "Protocol/Login/LoginMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "protocol/BodyTables.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

using testpeer::BodyBuilder;

// Drives single frames through the real parser. The frame parser and the message objects are
// singletons, so what a message read in one test is still there in the next. For that reason the
// tests parse first and then look at the message, or clear its fields themselves before a check
// that depends on a fresh start.
class BodyTest : public ::testing::Test {
protected:
    // The parser is initialised before and after each test, so no queued packet passes from one
    // test to the next. The empty handler lets packets execute without game code reacting to them.
    void SetUp() override {
        MessageFrame::getInstance()->init();
        Packet::setResponseHandler([](Packet*) {});
    }
    void TearDown() override {
        MessageFrame::getInstance()->init();
        Packet::setResponseHandler(nullptr);
    }
    // Parses one frame; true when the message was accepted (queued), and then executed.
    bool parse(uint16_t id, const BodyBuilder& body) {
        // The rows are seeds of the fuzz targets too (written only by their seed generator).
        if (!bodytables::seedDirectory().empty()) bodytables::writeSeed(id, body.bytes());
        MessageFrame* frame = MessageFrame::getInstance();
        // The session handle must be the one encodeFrame puts into the frame below; both are 3.
        frame->sessionHandle = 3;
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, testpeer::encodeFrame(id, body.bytes(), 3));
        // Acceptance is read from the growth of the queue, so the size is taken just before the
        // parse and compared before executeQueued works on that queue.
        const size_t before = frame->receivedPackets.size();
        frame->parsePacket(&in);
        const bool accepted = frame->receivedPackets.size() > before;
        frame->executeQueued(nullptr);
        return accepted;
    }
};

// Two ids feed one message object. A body of exactly four bytes is a bare zone id; anything else
// is read as a full zone record. After a record zoneId is -1 and zone is set, after the short form
// it is the other way round.
TEST_F(BodyTest, LastZoneReplyIsToldApartByItsLength) {
    auto* m = PacketLastGZone::getInstance();
    BodyBuilder record;
    record.i32(7).str("t").str("Seven").str("10.0.0.7").i32(7007).i32(1);
    ASSERT_TRUE(parse(50006, record));
    ASSERT_TRUE(m->zone.has_value());
    EXPECT_EQ(m->zoneId, -1);
    EXPECT_EQ(m->zone->zoneName, "Seven");
    EXPECT_EQ(m->zone->host, "10.0.0.7");
    EXPECT_EQ(m->zone->port, 7007);

    // The record parsed above is still in the singleton, so this also proves that the short form
    // clears it.
    ASSERT_TRUE(parse(50005, BodyBuilder().i32(4)));
    EXPECT_EQ(m->zoneId, 4);
    EXPECT_FALSE(m->zone.has_value());

    // Five bytes are not the short form: a record that the body cannot hold.
    EXPECT_FALSE(parse(50005, BodyBuilder().i32(4).u8(0)));
}

// The body starts with a result, and roles follow only when it is 2. Id 50101 then carries one
// role without a count, id 50105 a count and that many roles. roleId and roleName repeat the first
// role, or fall back to 0 and an empty name when there is none.
TEST_F(BodyTest, GetPlayerReadsRolesOnlyForResultTwo) {
    auto* m = PacketGetPlayer::getInstance();
    for (uint16_t id : {50101, 50105}) {
        ASSERT_TRUE(parse(id, BodyBuilder().i32(1)));
        EXPECT_EQ(m->result, 1);
        EXPECT_EQ(m->roleId, 0);
        EXPECT_EQ(m->roleName, "");
        EXPECT_EQ(m->roleCount, 0);
    }
    ASSERT_TRUE(parse(50101, BodyBuilder().i32(2).i32(42).str("Ann")));
    EXPECT_EQ(m->roleCount, 1);
    EXPECT_EQ(m->roleId, 42);
    EXPECT_EQ(m->roleName, "Ann");

    BodyBuilder seven;
    // Result 2, then seven roles with ids 100 to 106 and names r0 to r6, so the first is 100 and
    // index 6 is r6.
    seven.i32(2).i32(7);
    for (int i = 0; i < 7; ++i) seven.i32(100 + i).str("r" + std::to_string(i)).str("x");
    ASSERT_TRUE(parse(50105, seven));
    EXPECT_EQ(m->roleCount, 7);
    EXPECT_EQ(m->roleId, 100);
    EXPECT_EQ(m->roleName, "r0");
    EXPECT_EQ(m->roles[6].roleName, "r6");
    // The capacity after seven roles is kept to show below that a list of three reuses the same
    // storage.
    const size_t grown = m->roles.capacity();
    EXPECT_GE(grown, 7u);

    BodyBuilder three;
    three.i32(2).i32(3);
    for (int i = 0; i < 3; ++i) three.i32(200 + i).str("s").str("y");
    ASSERT_TRUE(parse(50105, three));
    EXPECT_EQ(m->roleCount, 3);
    EXPECT_EQ(m->roles.capacity(), grown);

    // A count of -1 is no role at all.
    ASSERT_TRUE(parse(50105, BodyBuilder().i32(2).i32(-1)));
    EXPECT_EQ(m->roleCount, 0);
    EXPECT_EQ(m->roleId, 0);
    EXPECT_EQ(m->roleName, "");
}

// Each list is emptied and its storage given back first, because an earlier test may have grown
// it. A capacity still at 0 after the parse then shows that the count was checked against the
// bytes left before any memory was reserved.
TEST_F(BodyTest, ListsTheBodyCannotHoldAreDroppedWithNothingAllocated) {
    auto* roles = PacketGetPlayer::getInstance();
    roles->roles.clear();
    roles->roles.shrink_to_fit();
    // The count claims 2147483647 roles while the body holds one of 12 bytes: 4 for the id and 4
    // for each one-letter string.
    EXPECT_FALSE(parse(50105, BodyBuilder().i32(2).i32(0x7fffffff).i32(1).str("a").str("b")));
    EXPECT_EQ(roles->roles.capacity(), 0u);

    auto* zones = PacketGZoneList::getInstance();
    zones->zones.clear();
    zones->zones.shrink_to_fit();
    // The count is the third field here, after two figures; one hundred million zones are
    // announced and four bytes follow.
    EXPECT_FALSE(parse(50004, BodyBuilder().i32(0).i32(0).i32(100000000).i32(1)));
    EXPECT_EQ(zones->zones.capacity(), 0u);

    auto* notices = PacketActivityList::getInstance();
    notices->notices.clear();
    notices->notices.shrink_to_fit();
    EXPECT_FALSE(parse(40013, BodyBuilder().i32(1).i32(50000000)));
    EXPECT_EQ(notices->notices.capacity(), 0u);

    auto* servers = PacketGSInfo::getInstance();
    servers->servers.clear();
    servers->servers.shrink_to_fit();
    // The count is the first field here, and nothing at all follows it.
    EXPECT_FALSE(parse(50103, BodyBuilder().i32(1 << 30)));
    EXPECT_EQ(servers->servers.capacity(), 0u);

    // A negative count reads as an empty list.
    ASSERT_TRUE(parse(50004, BodyBuilder().i32(0).i32(0).i32(-3)));
    EXPECT_TRUE(zones->zones.empty());
}

TEST_F(BodyTest, ZoneListAndServerList) {
    BodyBuilder b;
    // Two figures come before the count of 2; each zone is then id, text, name, host, port and
    // state.
    b.i32(5).i32(6).i32(2);
    b.i32(1).str("a").str("One").str("h1").i32(11).i32(1);
    b.i32(2).str("b").str("Two").str("h2").i32(22).i32(5);
    ASSERT_TRUE(parse(50004, b));
    auto* m = PacketGZoneList::getInstance();
    ASSERT_EQ(m->zoneCount(), 2);
    EXPECT_EQ(m->firstFigure, 5);
    EXPECT_EQ(m->zones[1].state, 5);
    EXPECT_EQ(m->zones[1].host, "h2");
    // An empty list must replace the two zones read before, not leave them standing.
    ASSERT_TRUE(parse(50004, BodyBuilder().i32(0).i32(0).i32(0)));
    EXPECT_EQ(m->zoneCount(), 0);

    ASSERT_TRUE(parse(50103, BodyBuilder().i32(1).i32(3).str("game.host").i32(7300).i32(9)));
    ASSERT_EQ(PacketGSInfo::getInstance()->servers.size(), 1u);
    EXPECT_EQ(PacketGSInfo::getInstance()->servers[0].host, "game.host");
    EXPECT_EQ(PacketGSInfo::getInstance()->servers[0].port, 7300);
}

// A notice keeps at most eight rewards but must still read past all that were sent, or every later
// notice would start at the wrong byte. The mark [n] in a text becomes a line break.
TEST_F(BodyTest, NoticesKeepEightRewardsAndTurnBreakMarksIntoLines) {
    BodyBuilder b;
    b.i32(77).i32(12);
    for (int n = 0; n < 12; ++n) {
        b.i32(n).str("first").str(n == 0 ? "a[n]b[n]c" : "body").str("second").str("");
        // Only the first notice goes over the limit, with ten rewards; the others have one.
        const int rewards = n == 0 ? 10 : 1;
        b.i32(rewards);
        // The amount is ten times the index, so the last reward kept, index 7, must show 70.
        for (int r = 0; r < rewards; ++r) b.i32(1).i32(r).i32(r * 10);
        b.i32(-1).i32(5).i32(n == 0 ? 2 : 0);
    }
    ASSERT_TRUE(parse(40013, b));
    auto* m = PacketActivityList::getInstance();
    ASSERT_EQ(m->count(), 12);
    EXPECT_EQ(m->noticeId, 77);
    const S_Notice& first = m->notices[0];
    EXPECT_EQ(first.bodyText, "a\nb\nc");
    EXPECT_EQ(first.secondText, "second");
    EXPECT_EQ(first.rewardCount, 8);
    EXPECT_EQ(first.rewards[7].amount, 70);
    EXPECT_EQ(first.figureA, -1);
    EXPECT_EQ(first.claimable, 1);  // any value but 0
    // The notice after the one with ten rewards is read at the right place.
    EXPECT_EQ(m->notices[1].noticeId, 1);
    EXPECT_EQ(m->notices[1].rewardCount, 1);
    EXPECT_EQ(m->notices[1].claimable, 0);
    const size_t grown = m->notices.capacity();
    BodyBuilder three;
    three.i32(1).i32(3);
    // With a reward count of 0 the three closing figures follow at once.
    for (int n = 0; n < 3; ++n) three.i32(n).str("f").str("b").str("s").str("x").i32(0).i32(0).i32(0).i32(1);
    ASSERT_TRUE(parse(40013, three));
    EXPECT_EQ(m->count(), 3);
    EXPECT_EQ(m->notices.capacity(), grown);
}

// Each frame carries one id, which takes the next free slot. Frames 1 to 29 store 101 to 129 in
// slots 0 to 28; the thirtieth is still accepted, but its 130 is stored nowhere.
TEST_F(BodyTest, OpenedFunctionsFillTwentyNineSlotsThenLeaveTheBodyUnread) {
    auto* m = PacketOpenedFunc::getInstance();
    // The slots fill up across frames and tests, so they are emptied before the test and again
    // after it.
    m->init();
    for (int i = 1; i <= 30; ++i) ASSERT_TRUE(parse(40006, BodyBuilder().i16(static_cast<int16_t>(100 + i))));
    EXPECT_EQ(m->functionIds[0], 101);
    EXPECT_EQ(m->functionIds[28], 129);
    for (int16_t id : m->functionIds) EXPECT_NE(id, 130);
    m->init();
}

TEST_F(BodyTest, TutorialFunctionListCountryActivityAndAddiction) {
    // The count has 32 bits but the entries have 16 and are widened when stored; the -2 in the
    // next list shows that the sign survives.
    ASSERT_TRUE(parse(40005, BodyBuilder().i32(3).i16(3).i16(999).i16(5)));
    EXPECT_EQ(PacketTutorial::getInstance()->steps, (std::vector<int32_t>{3, 999, 5}));
    ASSERT_TRUE(parse(40007, BodyBuilder().i32(2).i16(-2).i16(7)));
    EXPECT_EQ(PacketOFuncList::getInstance()->functionIds, (std::vector<int32_t>{-2, 7}));
    ASSERT_TRUE(parse(40008, BodyBuilder().i32(1).i32(1).i32(2).i32(3)));
    EXPECT_EQ(PacketCountryInfo::getInstance()->countries, (std::vector<S_CountryEntry>{{1, 2, 3}}));
    ASSERT_TRUE(parse(40012, BodyBuilder().i32(2).str("txt")));
    EXPECT_FALSE(PacketActivity::getInstance()->flag);  // only 1 sets it
    ASSERT_TRUE(parse(43403, BodyBuilder().i32(4)));
    EXPECT_EQ(PacketAddictionCheck::getInstance()->value, 4);
}

TEST_F(BodyTest, RequestsWriteTheirFieldsInWireOrder) {
    SocketOutputStream out;
    out.init();
    auto* create = PacketCreatePlayer::getInstance();
    create->accountId = 9;
    create->accountName = "acc";
    create->flag = 0;
    create->roleName = "Rolly";
    create->zoneId = 3;
    // The return value is the number of bytes written, 26 here. A string takes three bytes more
    // than its characters: 6 for acc and 8 for Rolly.
    EXPECT_EQ(create->write(&out), 4 + 6 + 4 + 8 + 4);
    EXPECT_EQ(wirebytes::stored(out), BodyBuilder().i32(9).str("acc").i32(0).str("Rolly").i32(3).bytes());

    SocketOutputStream token;
    token.init();
    auto* t = PacketSendToken::getInstance();
    // The highest unsigned value shows that all 32 bits reach the wire.
    t->value = 0xFFFFFFFFu;
    t->firstText = "a";
    t->secondText = "b";
    t->write(&token);
    EXPECT_EQ(wirebytes::stored(token), BodyBuilder().u32(0xFFFFFFFFu).str("a").str("b").bytes());

    SocketOutputStream step;
    step.init();
    // The step goes out with 16 bits, the same width the entries of the reply have.
    PacketTutorial::getInstance()->step = -2;
    PacketTutorial::getInstance()->write(&step);
    EXPECT_EQ(wirebytes::stored(step), BodyBuilder().i16(-2).bytes());
}

}  // namespace
