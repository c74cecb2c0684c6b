// Request senders of the home HUD's buttons that no feature screen sends yet: the battle reports,
// gift codes, invitations, exploration time and the alliance-war overview.
#include "Network/AppServerHud.h"
#include "Network/Outgoing.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/Mail/MailMessages.h"

int HudRequests::sendViewPVPEmail() { return Outgoing<PacketViewPVPEmail, 22301>().send(); }

int HudRequests::sendGiftCodeCheck() { return Outgoing<PacketGiftCode, 21606>().send(); }

int HudRequests::sendBindList() { return Outgoing<PacketBindList, 21609>().send(); }

int HudRequests::sendGetAdventureTime() { return Outgoing<PacketGetAdventureTime, 21805>().send(); }

int HudRequests::sendLeagueWarINReward() { return Outgoing<PacketLeagueWarINReward, 22603>().send(); }

int HudRequests::sendLeagueWarWinCountRank(int page, int pageSize) {
    Outgoing<PacketLeagueWarWinCountRank, 22609> message;
    if (!message) return 0;
    // The server counts pages from 1.
    message->page = page + 1;
    message->pageSize = pageSize;
    return message.send();
}

int HudRequests::sendLeagueFailedCount() { return Outgoing<PacketLeagueFailed, 22616>().send(); }
