/*
 * Routes a request id to its handler and gives that handler the DemoCall through which it reads
 * the body and queues replies. demoHandlerOf asks the menu handlers first and then searches the
 * sorted table here. reply, refuse and pushFigures append encoded frames to the vector the
 * DemoCall was built with, so the order of those calls is the order of the frames.
 */
#include "DemoRequests.h"

#include <algorithm>
#include <iterator>

#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/Player/PlayerMessages.h"

namespace demo {
namespace {

// One row per request; a new answer is a row here and its function.
constexpr S_DemoHandler kHandlers[] = {
    {20011, answerAcknowledge},      {20013, answerPlayerInfo},    {20101, answerBuildingList},
    {20102, answerBuildingCheck},    {20107, answerBuildingUpgrade}, {20116, answerAcknowledge},
    {20211, answerHeroRecord},       {20214, answerHeroRecord},    {20219, answerHeroRecord},
    {20601, answerPackageList},      {20603, answerSaleItem},      {20604, answerUseItem},
    {20605, answerTakeEquipment},    {20610, answerPackageList},   {20611, answerPackageList},
    {20614, answerUseItem},          {20801, answerTavernList},    {20802, answerTavernEnlist},
    {21301, answerMailList},      {21302, answerMailDetails},
    {21303, answerMailDelete},       {21306, answerMailCount},
};
// The lookup is a binary search, so a row out of order could make ids unreachable; this stops the
// build instead. Equal ids pass the check, and the search would then find the first of them.
static_assert(std::is_sorted(std::begin(kHandlers), std::end(kHandlers),
                             [](const S_DemoHandler& a, const S_DemoHandler& b) { return a.request < b.request; }));

}  // namespace

// Little endian: the bytes 2C 01 00 00 give 300, and four FF bytes give -1. A handler can't tell a
// short body from a 0 that was sent.
int32_t DemoCall::intAt(size_t at) const {
    if (body.size() < at + 4) return 0;
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(body[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

void DemoCall::reply(uint16_t replyId, const std::vector<uint8_t>& bytes, uint16_t result) {
    m_out.push_back(encodeFrame(replyId, bytes, handle, result));
}

void DemoCall::refuse(uint16_t code, const std::string& text) { m_out.push_back(errorReplyFrame(id, code, text, handle)); }

// Copies the account as it stands now, so a handler calls it after its last change to these
// figures.
void DemoCall::pushFigures() {
    PacketInfoChange change;
    change.init();
    change.militaryRank = account.militaryRank;
    change.stamina = account.stamina;
    change.staminaCap = account.staminaCap;
    change.gold = account.gold;
    change.silver = account.silver;
    change.reikiStock = account.reikiStock;
    change.prestige = account.prestige;
    change.vipLevel = account.vipLevel;
    change.level = account.level;
    change.heroSeats = account.heroSeats;
    reply(40003, replyBody(change));
}

std::span<const S_DemoHandler> demoHandlers() { return kHandlers; }

DemoHandler demoHandlerOf(uint16_t request) {
    if (DemoHandler menu = demoMenuHandlerOf(request)) return menu;
    // The search stops at the first row not below the request, which may be a larger id: 20012
    // stops at the 20013 row, and the comparison below then gives null.
    const auto* it = std::lower_bound(std::begin(kHandlers), std::end(kHandlers), request,
                                      [](const S_DemoHandler& h, uint16_t id) { return h.request < id; });
    return it != std::end(kHandlers) && it->request == request ? it->handler : nullptr;
}

std::vector<uint8_t> playerInfoBody(const S_DemoAccount& account, int32_t headHeroId) {
    PacketPlayerInfo info;
    info.init();
    info.playerId = account.roleId;
    info.roleName = account.roleName;
    info.figureA = 1;
    info.countryId = 1;
    info.worldMapId = 1;
    info.level = static_cast<int16_t>(account.level);
    info.militaryRank = account.militaryRank;
    info.stamina = account.stamina;
    info.gold = account.gold;
    info.silver = account.silver;
    info.reikiStock = account.reikiStock;
    info.prestige = account.prestige;
    info.vip = {account.vipLevel, 0, 0, 0, 0};
    info.staminaCap = account.staminaCap;
    info.headHeroId = headHeroId;
    info.honor = 10;
    return replyBody(info);
}

void answerPlayerInfo(DemoCall& call) { call.reply(40001, playerInfoBody(call.account, 10003)); }

// The reply id is derived from the request id, so one function serves 20011 and 20116 alike.
void answerAcknowledge(DemoCall& call) { call.reply(replyIdOf(call.id), BodyWriter()); }

}  // namespace demo
