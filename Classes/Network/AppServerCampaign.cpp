// Request senders of the campaigns and their stages.
#include "Network/AppServerCampaign.h"
#include "Network/Outgoing.h"
#include "Protocol/Campaign/CampaignMessages.h"

// The two switches travel as numbers: forced true with lowHpFight false goes out as 1 and 0. All
// four fields are set before send, which takes the message as it stands.
int CampaignRequests::sendLevelBattle(int campaign, int stage, bool forced, bool lowHpFight) {
    Outgoing<PacketLevelBattle, 21003> message;
    if (!message) return 0;
    message->campaign = campaign;
    message->stage = stage;
    message->forced = forced ? 1 : 0;
    message->lowHpFight = lowHpFight ? 1 : 0;
    return message.send();
}

int CampaignRequests::sendCampList() {
    Outgoing<PacketCampList, 21001> message;
    // There is nothing to fill in, so the test only keeps send from running without a message.
    if (!message) return 0;
    return message.send();
}

int CampaignRequests::sendCampAll() {
    Outgoing<PacketCampAll, 21008> message;
    if (!message) return 0;
    return message.send();
}

int CampaignRequests::sendLevelList(int campaign) {
    Outgoing<PacketLevelList, 21002> message;
    if (!message) return 0;
    message->campaignId = campaign;
    return message.send();
}

// The stage is sent along with its campaign, while sendLevelList names the campaign alone.
int CampaignRequests::sendLevelDetail(int campaign, int stage) {
    Outgoing<PacketLevelDetail, 21005> message;
    if (!message) return 0;
    message->campaignId = campaign;
    message->stageId = stage;
    return message.send();
}

int CampaignRequests::sendLevelClear(int campaign) {
    Outgoing<PacketLevelClear, 21004> message;
    if (!message) return 0;
    message->campaignId = campaign;
    return message.send();
}

// A rounds argument of 0 goes out as -1 (none chosen).
int CampaignRequests::sendLevelMopup(int campaign, int stage, int rounds) {
    Outgoing<PacketMopup, 21006> message;
    if (!message) return 0;
    message->campaignId = campaign;
    message->stageId = stage;
    // Only 0 is replaced: 3 stays 3, and a caller passing -1 sends the same value as one passing
    // 0.
    message->rounds = rounds == 0 ? -1 : rounds;
    return message.send();
}

// Names the campaign and stage but no number of rounds, so a cancel cannot ask for just part of
// them.
int CampaignRequests::sendCancelMopup(int campaign, int stage) {
    Outgoing<PacketMopupCancel, 21007> message;
    if (!message) return 0;
    message->campaignId = campaign;
    message->stageId = stage;
    return message.send();
}

// Passes a kind and a stage without a campaign, unlike the stage requests above.
int CampaignRequests::sendStrategyList(int kind, int stage) {
    Outgoing<PacketStrategyList, 22401> message;
    if (!message) return 0;
    message->kind = kind;
    message->stageId = stage;
    return message.send();
}

// The replay id and the key are both needed from the caller; neither is looked up or checked here.
int CampaignRequests::sendBattleObserve(int replayId, int key) {
    Outgoing<PacketBattleObserve, 22402> message;
    if (!message) return 0;
    message->replayId = replayId;
    message->key = key;
    return message.send();
}
