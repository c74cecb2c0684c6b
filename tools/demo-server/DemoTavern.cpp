// The tavern: the heroes the demo player can recruit, and a recruitment, which takes the hero off the
// list and into the player's heroes (at level 1, while a seat is free).
#include <algorithm>

#include "DemoProtocol.h"
#include "DemoRequests.h"
#include "Protocol/Tavern/TavernMessages.h"

namespace demo {

void answerTavernList(DemoCall& call) {
    PacketBPubInfo list;
    list.init();
    for (const S_DemoRecruit& r : call.account.recruitable) list.heroIds.push_back(r.id);
    call.reply(40801, replyBody(list));
}

void answerTavernEnlist(DemoCall& call) {
    const int32_t heroId = call.intAt(4);
    auto& heroes = call.account.recruitable;
    const auto it = std::find_if(heroes.begin(), heroes.end(), [heroId](const S_DemoRecruit& r) { return r.id == heroId; });
    if (it == heroes.end()) return call.refuse(kErrorBadParameter);
    if (static_cast<int32_t>(call.account.heroes.size()) >= call.account.heroSeats) return call.refuse(kErrorBadParameter, "武将位已满");
    // Before the head hero, which stays last.
    call.account.heroes.insert(call.account.heroes.end() - 1, S_DemoHero{heroId, it->name, 1, 100.f, 1001});
    heroes.erase(it);
    PacketBPubEnlist enlisted;
    enlisted.init();
    enlisted.heroId = heroId;
    call.reply(40802, replyBody(enlisted));
}

}  // namespace demo
