// The demo server's home city: what its replies to the city's requests hold.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DemoCity.h"
#include "DemoServer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads a reply body field by field, little-endian as the client reads it.
class Reader {
public:
    // Starts behind the 14-byte frame header. The reader keeps a reference, so the frame must
    // outlive it; a temporary frame works only within a single expression, as in the one-line
    // checks below.
    explicit Reader(const Bytes& frame) : m_b(frame), m_at(14) {}
    // The bytes are joined in an unsigned value, so that shifting the top byte never touches a
    // sign bit, and converted at the end.
    int32_t i32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at(m_at + static_cast<size_t>(i))) << (8 * i);
        m_at += 4;
        return static_cast<int32_t>(v);
    }
    // The two-byte length counts the terminating zero: a length of 5 yields four characters but
    // moves the position by 5.
    std::string str() {
        const size_t n = at(m_at) | (at(m_at + 1) << 8);
        m_at += 2;
        std::string s(m_b.begin() + static_cast<long>(m_at), m_b.begin() + static_cast<long>(m_at + n - 1));
        m_at += n;
        return s;
    }
    // Exact equality catches leftover bytes as well as reading too far.
    bool atEnd() const { return m_at == m_b.size(); }

private:
    // Past the end this gives 0 while the callers still advance, so a short frame shows up as a
    // failed `atEnd()`.
    uint8_t at(size_t i) const { return i < m_b.size() ? m_b[i] : 0; }
    const Bytes& m_b;
    size_t m_at;
};

// The id follows the four length bytes, low byte first: 40101 arrives as 0xA5, 0x9C.
uint16_t idOf(const Bytes& frame) { return static_cast<uint16_t>(frame[4] | (frame[5] << 8)); }

class DemoCityTest : public ::testing::Test {
protected:
    std::vector<Bytes> ask(uint16_t id, const Bytes& body = {}) { return server.answer(id, body, 5); }
    demo::DemoServer server{demo::S_DemoSettings{}};
};

TEST_F(DemoCityTest, TheListHoldsTwentyFourSitesWithOneOccupiedHouse) {
    const auto frames = ask(20101, demo::BodyWriter().i32(80001).bytes());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(idOf(frames[0]), 40101);
    Reader r(frames[0]);
    // Fields a test does not check must still be read, or every later field would be taken from
    // the wrong position.
    r.i32();
    ASSERT_EQ(r.i32(), 24);
    std::set<int32_t> ids, levels;
    int occupied = 0;
    for (int i = 0; i < 24; ++i) {
        const int32_t id = r.i32();
        ids.insert(id);
        r.i32();
        levels.insert(r.i32());
        const int32_t state = r.i32();
        const int32_t remaining = r.i32();
        r.i32();
        const std::string name = r.str();
        r.i32();
        r.i32();
        if (state) {
            ++occupied;
            EXPECT_EQ(id, demo::kCityOccupiedHouse);
            EXPECT_EQ(remaining, 600);
            EXPECT_FALSE(name.empty());
        }
    }
    EXPECT_TRUE(r.atEnd());
    // Twenty-four distinct whole numbers with 1 as the smallest and 24 as the largest can only be
    // 1 to 24 without a gap.
    EXPECT_EQ(ids.size(), 24u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 24);
    EXPECT_EQ(levels, (std::set<int32_t>{1, 3}));
    EXPECT_EQ(occupied, 1);
}

TEST_F(DemoCityTest, IncomeWaitsInThreeFreeHousesAndIsCollectedThere) {
    const auto list = ask(20119);
    ASSERT_EQ(list.size(), 1u);
    Reader r(list[0]);
    ASSERT_EQ(r.i32(), 3);
    for (int i = 0; i < 3; ++i) {
        const int32_t house = r.i32();
        const int32_t silver = r.i32();
        // Free houses lie at sites 2 to 11, and the occupied one among the sites must not offer
        // income.
        EXPECT_TRUE(house >= 2 && house <= 11) << house;
        EXPECT_NE(house, demo::kCityOccupiedHouse);
        EXPECT_GT(silver, 0);
        // The income goes into the purse, which is pushed after it; the house is empty then.
        const auto collected = ask(20120, demo::BodyWriter().i32(house).bytes());
        ASSERT_EQ(collected.size(), 2u);
        EXPECT_EQ(idOf(collected[0]), 40121);
        EXPECT_EQ(Reader(collected[0]).i32(), silver);
        EXPECT_EQ(idOf(collected[1]), 40003);
        // Collecting again is answered with an amount of 0 rather than refused.
        EXPECT_EQ(Reader(ask(20120, demo::BodyWriter().i32(house).bytes())[0]).i32(), 0);
    }
    // House 11 has nothing to collect by now, whether or not it was one of the three emptied in
    // the loop.
    EXPECT_EQ(Reader(ask(20120, demo::BodyWriter().i32(11).bytes())[0]).i32(), 0);
    EXPECT_EQ(Reader(ask(20119)[0]).i32(), 0);
}

TEST_F(DemoCityTest, TwoQueuesOneBusyAndTheReplyIdsOfTheOtherRequests) {
    const auto queues = ask(20114);
    ASSERT_EQ(queues.size(), 1u);
    Reader r(queues[0]);
    r.i32();
    r.i32();
    ASSERT_EQ(r.i32(), 2);
    int busy = 0;
    for (int i = 0; i < 2; ++i) {
        r.i32();
        r.i32();
        // The third of the five numbers in a queue record is 1 when the queue is busy.
        if (r.i32() == 1) ++busy;
        r.i32();
        r.i32();
    }
    EXPECT_EQ(busy, 1);
    struct Case {
        uint16_t request;
        uint16_t replyId;  // the first frame; what spends or pays adds the purse after it
    };
    // These three requests change the purse, so a second frame follows their reply; the others
    // must bring exactly one.
    auto paysOrSpends = [](uint16_t request) { return request == 20107 || request == 20115 || request == 20118; };
    for (const Case& c : {Case{20102, 40102}, Case{20103, 40103}, Case{20107, 40107}, Case{20111, 40111},
                          Case{20113, 40113}, Case{20115, 40116}, Case{20116, 49999}, Case{20117, 40118},
                          Case{20118, 40119}, Case{20801, 40801}}) {
        // Adds the request id to a failure message, which would otherwise not tell which case of
        // the loop failed.
        SCOPED_TRACE(c.request);
        // Silver is bought with 10 gold; the rest name the role, site or queue 1.
        const auto frames = ask(c.request, c.request == 20118 ? demo::BodyWriter().i32(10).bytes()
                                                              : demo::BodyWriter().i32(80001).i32(1).i32(1).bytes());
        ASSERT_EQ(frames.size(), paysOrSpends(c.request) ? 2u : 1u);
        EXPECT_EQ(idOf(frames[0]), c.replyId);
    }
}

}  // namespace
