// Every request the client's senders can send, asked of the demo server: each gets a reply, every reply
// frame is one the client's reader takes whole (nothing short, nothing left over) and its frame parser
// accepts, and a request the server refuses is told so with the error reply.
#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "DemoAnswerTest.h"
#include "DemoProtocol.h"
#include "Network/PacketManager.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/Session/SessionMessages.h"

namespace {

using demotest::Bytes;

// The ids of the client's senders (the request senders, the heartbeat, the two bare requests).
constexpr uint16_t kClientRequests[] = {
    11023, 20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009, 20010, 20011, 20012, 20013, 20050, 20051,
    20052, 20053, 20101, 20102, 20103, 20106, 20107, 20108, 20109, 20110, 20111, 20112, 20113, 20114, 20115, 20116,
    20117, 20118, 20119, 20120, 20201, 20202, 20203, 20205, 20206, 20207, 20208, 20209, 20210, 20211, 20212, 20213,
    20214, 20215, 20219, 20301, 20302, 20303, 20304, 20305, 20401, 20502, 20503, 20504, 20505, 20508, 20510, 20511,
    20512, 20513, 20514, 20515, 20516, 20601, 20603, 20604, 20605, 20606, 20608, 20609, 20610, 20611, 20612, 20613,
    20614, 20701, 20702, 20703, 20801, 20802, 20803, 20901, 20902, 20903, 20904, 20905, 20906, 20907, 20908, 20909,
    21001, 21002, 21003, 21004, 21005, 21006, 21007, 21008, 21101, 21102, 21201, 21202, 21203, 21204, 21205, 21206,
    21207, 21208, 21301, 21302, 21303, 21304, 21305, 21306, 21307, 21401, 21402, 21403, 21404, 21407, 21501, 21502,
    21503, 21504, 21601, 21602, 21606, 21607, 21608, 21609, 21610, 21611, 21701, 21702, 21703, 21704, 21705, 21706,
    21707, 21708, 21709, 21710, 21711, 21712, 21713, 21714, 21715, 21716, 21717, 21719, 21720, 21721, 21801, 21802,
    21803, 21804, 21805, 21806, 21901, 21902, 22001, 22002, 22003, 22004, 22005, 22006, 22007, 22008, 22009, 22010,
    22011, 22012, 22013, 22015, 22016, 22101, 22102, 22103, 22104, 22105, 22106, 22107, 22201, 22202, 22203, 22204,
    22205, 22301, 22302, 22303, 22304, 22401, 22402, 22501, 22502, 22503, 22601, 22602, 22603, 22604, 22605, 22606,
    22607, 22608, 22609, 22610, 22611, 22612, 22613, 22614, 22615, 22616, 22701, 22702, 22703, 22801, 22802, 22803,
    22805, 22901, 22902, 22903, 22904, 23001, 23002, 23003, 23004, 23005, 23006, 23101, 23102, 23103, 23104, 23105,
    23301, 23302, 23303, 23304, 23305, 23306, 23307, 23401, 23402, 23501, 23502, 23504, 23505, 23506, 23507, 23508,
    23510, 23511, 23520, 23521, 23530, 23531, 23532, 23540, 23541, 23550, 23551, 23552, 23553, 23554, 23560, 23561,
    29999, 30001, 30002, 30004, 30005, 30006, 30007, 30102, 30103,
};

// The request body the client's own writer makes from its message's current fields.
Bytes clientBody(uint16_t id) {
    Packet* message = PacketManager::getInstance()->getPacket(id, true);
    SocketOutputStream out;
    out.init();
    if (message) message->write(&out);
    const char* bytes = out.getBuffer();
    return Bytes(bytes, bytes + out.size());
}

// Reads a reply body with the message the registry hands out on receipt; the bytes the reader took.
int readWhole(uint16_t id, const Bytes& body, bool& shortBody) {
    Packet* message = PacketManager::getInstance()->getPacket(id, false);
    if (!message) return -1;
    message->receivedId = id;  // as the frame parser sets it: some readers take the form of their id
    SocketInputStream in;
    in.init();
    wirebytes::fill(in, body);
    const int consumed = message->read(&in);
    shortBody = in.isShort();
    if (!message->shared) message->release();
    return consumed;
}

class DemoEveryRequestTest : public demotest::DemoAnswerTest {};

TEST_F(DemoEveryRequestTest, EveryClientRequestGetsAReplyTheClientReadsWhole) {
    // The requests change the account (a reward taken is refused the second time): the bytes are read
    // from a twin server that has seen the same requests, the frames parsed from the fixture's.
    demo::DemoServer twin{demo::S_DemoSettings{}};
    std::set<uint16_t> unanswered;
    for (uint16_t id : kClientRequests) {
        SCOPED_TRACE(id);
        const Bytes request = clientBody(id);
        const auto frames = twin.answer(id, request, 7);
        if (frames.empty()) unanswered.insert(id);
        for (const Bytes& frame : frames) {
            ASSERT_GE(frame.size(), 14u);
            const uint16_t replyId = static_cast<uint16_t>(frame[4] | frame[5] << 8);
            const Bytes body(frame.begin() + 14, frame.end());
            bool shortBody = false;
            const int consumed = readWhole(replyId, body, shortBody);
            EXPECT_FALSE(shortBody) << "reply " << replyId;
            EXPECT_EQ(consumed, static_cast<int>(body.size())) << "reply " << replyId;
        }
        const std::vector<uint16_t> parsed = ask(id, request);
        EXPECT_EQ(parsed.size(), frames.size());
    }
    EXPECT_TRUE(unanswered.empty()) << unanswered.size() << " requests without a reply, the first "
                                    << (unanswered.empty() ? 0 : *unanswered.begin());
}

// The table above is the client's: every id the server's request table knows is in it and the other
// way round, so a sender added without a demo answer fails here.
TEST(DemoRequestTable, NamesEveryClientRequest) {
    std::set<uint16_t> server;
    for (const demo::S_DemoRequest& r : demo::demoRequests()) server.insert(r.request);
    EXPECT_EQ(server, std::set<uint16_t>(std::begin(kClientRequests), std::end(kClientRequests)));
}

TEST_F(DemoEveryRequestTest, AnUnknownRequestGetsTheErrorReplyNamingIt) {
    const auto frames = server.answer(20999, {}, 7);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][4] | frames[0][5] << 8, demo::kErrorReplyId);
    EXPECT_NE(frames[0][6] | frames[0][7] << 8, 0) << "an error code in the header";
    const std::vector<uint16_t> parsed = ask(20999, {});
    ASSERT_EQ(parsed, std::vector<uint16_t>{demo::kErrorReplyId});
    EXPECT_EQ(static_cast<PacketError*>(PacketManager::getInstance()->getPacket(49991, true))->failedRequestId, 20999);
}

}  // namespace
