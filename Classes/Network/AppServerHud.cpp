// Request senders of the home HUD's buttons that no feature screen sends yet: the battle reports,
// gift codes, invitations, exploration time and the alliance-war overview.
#include "Network/AppServerHud.h"
#include "Network/Outgoing.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/Mail/MailMessages.h"

int HudRequests::sendViewPVPEmail() {
    Outgoing<PacketViewPVPEmail, 22301> message;
    return message ? message.send() : 0;
}

int HudRequests::sendGiftCodeCheck() {
    Outgoing<PacketGiftCode, 21606> message;
    return message ? message.send() : 0;
}

int HudRequests::sendBindList() {
    Outgoing<PacketBindList, 21609> message;
    return message ? message.send() : 0;
}

int HudRequests::sendGetAdventureTime() {
    Outgoing<PacketGetAdventureTime, 21805> message;
    return message ? message.send() : 0;
}

int HudRequests::sendLeagueWarINReward() {
    Outgoing<PacketLeagueWarINReward, 22603> message;
    return message ? message.send() : 0;
}

// The page counts from 0 here, from 1 on the wire.
int HudRequests::sendLeagueWarWinCountRank(int page, int pageSize) {
    Outgoing<PacketLeagueWarWinCountRank, 22609> message;
    if (!message) return 0;
    // The server counts pages from 1.
    message->page = page + 1;
    message->pageSize = pageSize;
    return message.send();
}

int HudRequests::sendLeagueFailedCount() {
    Outgoing<PacketLeagueFailed, 22616> message;
    return message ? message.send() : 0;
}
