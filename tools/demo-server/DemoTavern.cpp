// The tavern: the heroes the demo player can recruit, and a recruitment, which takes the hero off the
// list.
#include <algorithm>

#include "DemoProtocol.h"
#include "DemoRequests.h"
#include "Protocol/Tavern/TavernMessages.h"

namespace demo {

void answerTavernList(DemoCall& call) {
    PacketBPubInfo list;
    list.init();
    list.heroIds = call.account.recruitable;
    call.reply(40801, replyBody(list));
}

void answerTavernEnlist(DemoCall& call) {
    const int32_t heroId = call.intAt(4);
    auto& heroes = call.account.recruitable;
    const auto it = std::find(heroes.begin(), heroes.end(), heroId);
    if (it == heroes.end()) return call.refuse(kErrorBadParameter);
    heroes.erase(it);
    PacketBPubEnlist enlisted;
    enlisted.init();
    enlisted.heroId = heroId;
    call.reply(40802, replyBody(enlisted));
}

}  // namespace demo
