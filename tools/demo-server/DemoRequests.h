#pragma once
// The table of the demo server's own request handlers: one function per request id, each reading the
// request, changing the session's account and writing its replies. A request no row names is answered
// from the message declarations (DemoProtocol.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DemoAccount.h"
#include "DemoServer.h"

namespace demo {

// Error codes of the client's error table that the demo server refuses with.
constexpr uint16_t kErrorBadParameter = 1;
constexpr uint16_t kErrorNotEnoughGold = 3;
constexpr uint16_t kErrorNotEnoughSilver = 12;  // the client offers the silver purchase

class DemoCall {
public:
    DemoCall(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle, S_DemoAccount& account,
             std::vector<std::vector<uint8_t>>& out)
        : id(id), body(body), handle(handle), account(account), m_out(out) {}

    // The request's int32 at byte offset `at` (0 past the body's end).
    int32_t intAt(size_t at) const;
    void reply(uint16_t replyId, const std::vector<uint8_t>& bytes, uint16_t result = 0);
    void reply(uint16_t replyId, const BodyWriter& b) { reply(replyId, b.bytes()); }
    // The error reply for this request (the client's error table names the code).
    void refuse(uint16_t code, const std::string& text = "");
    // The purse and figures after a change (the profile-change push).
    void pushFigures();

    const uint16_t id;
    const std::vector<uint8_t>& body;
    const uint16_t handle;
    S_DemoAccount& account;

private:
    std::vector<std::vector<uint8_t>>& m_out;
};

using DemoHandler = void (*)(DemoCall& call);
struct S_DemoHandler {
    uint16_t request;
    DemoHandler handler;
};

// The rows, ascending by request id.
std::span<const S_DemoHandler> demoHandlers();
// The handler of a request id, or null.
DemoHandler demoHandlerOf(uint16_t request);

// One handler per request; each file of handlers declares its own here.
void answerBuildingList(DemoCall& call);     // 20101
void answerBuildingCheck(DemoCall& call);    // 20102
void answerBuildingUpgrade(DemoCall& call);  // 20107
void answerMarketTrade(DemoCall& call);      // 20110
void answerQueueList(DemoCall& call);        // 20114
void answerQueueClear(DemoCall& call);       // 20115
void answerBuySilver(DemoCall& call);        // 20118
void answerHouseIncomeList(DemoCall& call);  // 20119
void answerHouseIncome(DemoCall& call);      // 20120
void answerHeroList(DemoCall& call);         // 20201
void answerHeroRecord(DemoCall& call);       // 20211, 20214, 20219
void answerPackageList(DemoCall& call);      // 20601, and after a quick equip or a tidy (20610, 20611)
void answerSaleItem(DemoCall& call);         // 20603
void answerUseItem(DemoCall& call);          // 20604, 20614
void answerTakeEquipment(DemoCall& call);    // 20605
void answerTavernList(DemoCall& call);       // 20801
void answerTavernEnlist(DemoCall& call);     // 20802
void answerMailList(DemoCall& call);         // 21301
void answerMailDetails(DemoCall& call);      // 21302
void answerMailDelete(DemoCall& call);       // 21303
void answerMailCount(DemoCall& call);        // 21306
void answerPlayerInfo(DemoCall& call);       // 20013
void answerBuyStamina(DemoCall& call);       // 21405
void answerAcknowledge(DemoCall& call);      // requests whose answer nothing reads

// A hero's block of the hero list and the hero record.
void heroBlock(BodyWriter& b, const S_DemoHero& hero);
// The player-info push of the account.
std::vector<uint8_t> playerInfoBody(const S_DemoAccount& account, int32_t headHeroId);

}  // namespace demo
