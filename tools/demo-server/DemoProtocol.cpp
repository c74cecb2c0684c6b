/*
 * Pairs request ids with reply ids through a fixed table and produces default reply bodies from
 * the client's own message classes. The AllMessages list is unrolled once into a table of writers
 * sorted by reply id, each an instance of one template for its class. A lookup runs the matching
 * writer the first time its id is asked for and serves later calls from a cache guarded by a
 * mutex. A default body counts only when the class's own reader consumes it exactly. Error replies
 * bypass the writers and are built straight from PacketError.
 */
#include "DemoProtocol.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <type_traits>

#include "DemoServer.h"
#include "Network/SocketInputStream.h"

#include "Protocol/AllMessages.h"

namespace demo {
namespace {

// Request id -> the reply that answers it. Mostly the request's own class's reply; the requests the
// client reads no reply class for get the push that carries their outcome (a package slot, a hero's
// record, a battle record), and the two whose answer nothing reads (the log-off, the free-of-war
// check) get the heartbeat reply as a bare acknowledgement.
constexpr S_DemoRequest kRequests[] = {
    {11023, 11023}, {20001, 40001}, {20002, 40002}, {20003, 40002}, {20004, 40004}, {20005, 40005}, {20006, 40008},
    {20007, 40009}, {20008, 40010}, {20009, 40013}, {20010, 40014}, {20011, 49999}, {20012, 40015}, {20013, 40001},
    {20050, 40050}, {20051, 40051}, {20052, 40052}, {20053, 40053}, {20101, 40101}, {20102, 40102}, {20103, 40103},
    {20106, 40106}, {20107, 40107}, {20108, 40108}, {20109, 40109}, {20110, 40110}, {20111, 40111}, {20112, 40112},
    {20113, 40113}, {20114, 40115}, {20115, 40116}, {20116, 49999}, {20117, 40118}, {20118, 40119}, {20119, 40120},
    {20120, 40121}, {20201, 40201}, {20202, 40202}, {20203, 40214}, {20205, 40205}, {20206, 40206}, {20207, 40207},
    {20208, 40208}, {20209, 40209}, {20210, 40211}, {20211, 40207}, {20212, 40212}, {20213, 40213}, {20214, 40207},
    {20215, 40215}, {20219, 40207}, {20301, 40301}, {20302, 40302}, {20303, 40303}, {20304, 40304}, {20305, 40305},
    {20401, 40401}, {20502, 40504}, {20503, 40505}, {20504, 40506}, {20505, 40507}, {20508, 40508}, {20510, 40510},
    {20511, 40511}, {20512, 40512}, {20513, 40513}, {20514, 40514}, {20515, 40515}, {20516, 40516}, {20601, 40601},
    {20603, 40602}, {20604, 40602}, {20605, 40603}, {20606, 40604}, {20608, 40605}, {20609, 40606}, {20610, 40601},
    {20611, 40601}, {20612, 40608}, {20613, 40610}, {20614, 40602}, {20701, 40701}, {20702, 40702}, {20703, 40703},
    {20801, 40801}, {20802, 40802}, {20803, 40803}, {20901, 40901}, {20902, 40902}, {20903, 40903}, {20904, 40904},
    {20905, 40905}, {20906, 40906}, {20907, 40907}, {20908, 40908}, {20909, 40909}, {21001, 41001}, {21002, 41002},
    {21003, 40401}, {21004, 41004}, {21005, 41005}, {21006, 41012}, {21007, 41012}, {21008, 41010}, {21101, 41101},
    {21102, 41102}, {21201, 41201}, {21202, 41202}, {21203, 41203}, {21204, 41204}, {21205, 41205}, {21206, 41206},
    {21207, 41207}, {21208, 41209}, {21301, 41301}, {21302, 41302}, {21303, 41303}, {21304, 41304}, {21305, 41305},
    {21306, 41307}, {21307, 41309}, {21401, 41401}, {21402, 41402}, {21403, 41403}, {21404, 41404}, {21407, 41407},
    {21501, 41503}, {21502, 41504}, {21503, 41505}, {21504, 41506}, {21601, 41601}, {21602, 41602}, {21606, 41606},
    {21607, 41607}, {21608, 41608}, {21609, 41609}, {21610, 41610}, {21611, 41611}, {21701, 41701}, {21702, 41702},
    {21703, 41703}, {21704, 41704}, {21705, 41705}, {21706, 41706}, {21707, 41707}, {21708, 41708}, {21709, 41709},
    {21710, 41710}, {21711, 41711}, {21712, 41712}, {21713, 41713}, {21714, 41714}, {21715, 41715}, {21716, 41716},
    {21717, 41719}, {21719, 41720}, {21720, 41721}, {21721, 41722}, {21801, 41801}, {21802, 41802}, {21803, 41803},
    {21804, 41804}, {21805, 41805}, {21806, 41806}, {21901, 41901}, {21902, 41904}, {22001, 42001}, {22002, 42002},
    {22003, 42003}, {22004, 42019}, {22005, 42006}, {22006, 42007}, {22007, 42009}, {22008, 42010}, {22009, 42011},
    {22010, 42012}, {22011, 42014}, {22012, 42017}, {22013, 42020}, {22015, 42021}, {22016, 42018}, {22101, 42101},
    {22102, 42102}, {22103, 42103}, {22104, 42104}, {22105, 42105}, {22106, 42106}, {22107, 42107}, {22201, 42201},
    {22202, 42202}, {22203, 42203}, {22204, 42204}, {22205, 42206}, {22301, 42301}, {22302, 42302}, {22303, 42303},
    {22304, 42304}, {22401, 42401}, {22402, 40401}, {22501, 42501}, {22502, 42502}, {22503, 42503}, {22601, 42601},
    {22602, 42602}, {22603, 42603}, {22604, 42604}, {22605, 42605}, {22606, 42606}, {22607, 42607}, {22608, 42608},
    {22609, 42609}, {22610, 42610}, {22611, 42611}, {22612, 42612}, {22613, 42613}, {22614, 42614}, {22615, 42615},
    {22616, 42616}, {22701, 42701}, {22702, 42702}, {22703, 42703}, {22801, 42801}, {22802, 42802}, {22803, 42803},
    {22805, 42805}, {22901, 42901}, {22902, 42902}, {22903, 42903}, {22904, 42904}, {23001, 43001}, {23002, 43003},
    {23003, 40401}, {23004, 43004}, {23005, 43002}, {23006, 43005}, {23101, 43101}, {23102, 43102}, {23103, 43103},
    {23104, 43104}, {23105, 43105}, {23301, 43301}, {23302, 43302}, {23303, 43303}, {23304, 43304}, {23305, 43305},
    {23306, 43306}, {23307, 43307}, {23401, 43401}, {23402, 43402}, {23501, 43501}, {23502, 43502}, {23504, 43504},
    {23505, 43505}, {23506, 43506}, {23507, 43507}, {23508, 43508}, {23510, 43510}, {23511, 43511}, {23520, 43520},
    {23521, 43521}, {23530, 43530}, {23531, 43531}, {23532, 43532}, {23540, 43540}, {23541, 43541}, {23550, 43550},
    {23551, 43551}, {23552, 43552}, {23553, 43553}, {23554, 43554}, {23560, 43560}, {23561, 43561}, {29999, 49999},
    {30001, 50001}, {30002, 50002}, {30004, 50005}, {30005, 50004}, {30006, 50002}, {30007, 50002}, {30102, 50102},
    {30103, 50103},
};

// Whether the class's own reader, reading under the id, takes the body whole.
template <class M>
bool readsWhole(uint16_t replyId, const std::vector<uint8_t>& bytes) {
    // A fresh message for each attempt, so values left by an earlier, rejected read cannot
    // influence this one.
    M message;
    if (!message.init()) return false;
    message.receivedId = replyId;  // some readers take the form of their id
    SocketInputStream in;
    in.init();
    in.fill(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    // Both tests count: the result of the read must equal the body's length, which rejects
    // leftover bytes, and the stream must not have run short, which rejects a reader that wanted
    // more than it got.
    return message.read(&in) == static_cast<int>(bytes.size()) && !in.isShort();
}

// The body of a reply id from its class's defaults: the reply description as written, unless the
// class reads this id by hand in another form; then the shortest body of zero bytes its reader takes
// whole (every count 0, every text empty). False when none up to the limit is.
template <class M>
bool writeDefaults(uint16_t replyId, std::vector<uint8_t>& out) {
    // An empty Fields list means the class describes no reply, so there is nothing to write and
    // the zero bodies below are tried at once. A described body that its reader rejects falls
    // through to them as well.
    if constexpr (!std::is_same_v<typename M::Reply, body::Fields<>>) {
        M message;
        if (!message.init()) return false;
        out = replyBody(message);
        if (readsWhole<M>(replyId, out)) return true;
    }
    constexpr size_t kLimit = 256;
    // Growing from 0 makes the first accepted length the shortest one. A reader that takes a
    // single four-byte number, for example, fails at 0 to 3 and is accepted at 4.
    for (size_t n = 0; n <= kLimit; ++n) {
        out.assign(n, 0);
        if (readsWhole<M>(replyId, out)) return true;
    }
    // The buffer still holds the last 256 zero bytes here, so a caller must not use it after a
    // false result.
    return false;
}

// The function pointer hides the message class: every writeDefaults instance has the same
// signature, so writers of different classes fit in one sortable table.
struct S_ReplyWriter {
    uint16_t id;
    bool (*write)(uint16_t, std::vector<uint8_t>&);
};

template <class... T>
std::vector<S_ReplyWriter> writersOf(TypeList<T...>) {
    std::vector<S_ReplyWriter> out;
    auto add = [&]<class C>() {
        // A class that declares several ids gets one row per id, all with the same writer, which
        // is why the writer is also passed the id. Ids below 40000 get no row; among the replies
        // of the request table that concerns only 11023.
        for (uint16_t id : C::kIds)
            if (id >= 40000) out.push_back({id, &writeDefaults<C>});
    };
    // Calls add once for each class in the list. The braces fix the order from left to right, and
    // the leading 0 keeps the array from being empty when the list is.
    const int expand[] = {0, (add.template operator()<T>(), 0)...};
    (void)expand;
    // The binary search in declaredReplyBody depends on this order. Rows with equal ids would end
    // up in no particular order and only the first would be found, so an id should belong to one
    // class.
    std::sort(out.begin(), out.end(), [](const S_ReplyWriter& a, const S_ReplyWriter& b) { return a.id < b.id; });
    return out;
}

}  // namespace

// The span points into the constant table, so it stays valid for the whole run and nothing is
// copied.
std::span<const S_DemoRequest> demoRequests() { return kRequests; }

// Binary search, so new rows of kRequests must keep the request ids ascending. 20003 finds its row
// and gives 40002; 20054 stops at the row of 20101, the ids differ, and the result is 0.
uint16_t replyIdOf(uint16_t request) {
    const auto* it = std::lower_bound(std::begin(kRequests), std::end(kRequests), request,
                                      [](const S_DemoRequest& r, uint16_t id) { return r.request < id; });
    return it != std::end(kRequests) && it->request == request ? it->reply : 0;
}

bool declaredReplyBody(uint16_t replyId, std::vector<uint8_t>& bodyOut) {
    // Built on the first call; the language makes that initialization thread-safe, and the table
    // is only read afterwards, so it needs no lock of its own.
    static const std::vector<S_ReplyWriter> writers = writersOf(AllMessages{});
    // A class's defaults never change: each body is made once.
    static std::mutex mutex;
    static std::map<uint16_t, std::pair<bool, std::vector<uint8_t>>> made;
    // Held while a body is being made too, so a second thread asking for the same id waits for the
    // finished entry instead of seeing a half-written one.
    std::lock_guard<std::mutex> lock(mutex);
    // Inserts a (false, empty) entry if the id is new. Failures stay cached as well, so an id
    // without a usable body is not probed again.
    auto [entry, fresh] = made.try_emplace(replyId);
    if (fresh) {
        const auto it = std::lower_bound(writers.begin(), writers.end(), replyId,
                                         [](const S_ReplyWriter& w, uint16_t id) { return w.id < id; });
        // The order of the tests matters: the end check protects the dereference, and the id check
        // rejects the next higher row that the search returns for an unknown id.
        entry->second.first = it != writers.end() && it->id == replyId && it->write(replyId, entry->second.second);
        // Drops the zero bytes a failed search leaves behind, so false comes with an empty body.
        if (!entry->second.first) entry->second.second.clear();
    }
    bodyOut = entry->second.second;
    return entry->second.first;
}

// The error code is not part of this body; errorReplyFrame puts it into the frame's header.
std::vector<uint8_t> errorReplyBody(uint16_t failedRequest, const std::string& text) {
    PacketError error;
    error.init();
    error.errorText = text;
    error.failedRequestId = failedRequest;
    return replyBody(error);
}

std::vector<uint8_t> errorReplyFrame(uint16_t failedRequest, uint16_t code, const std::string& text, uint16_t handle) {
    return encodeFrame(kErrorReplyId, errorReplyBody(failedRequest, text), handle, code);
}

}  // namespace demo
