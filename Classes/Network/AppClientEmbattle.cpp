// Replies of the formation screen: the list opens the screen, the seat replies change the formation
// in the player model and redraw the board.
#include "Network/AppClient.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Protocol/MessageBody.h"
#include "Protocol/Embattle/EmbattleMessages.h"
#include "System/Embattle/EmbattleLayer.h"
#include "System/Player/Player.h"

void registerEmbattleResponses(ResponseTable& t) {
    t.add<PacketEmbattleList, &AppClient::onEmbattleListResponse>(40301);
    t.add<PacketEmbattleActive, &AppClient::onEmbattleActiveResponse>(40302);
    t.add<PacketEmbattleIn, &AppClient::onEmbattleInResponse>(40303);
    t.add<PacketEmbattleOut, &AppClient::onEmbattleOutResponse>(40304);
    t.add<PacketEmbattleMove, &AppClient::onEmbattleMoveResponse>(40305);
}

namespace {

EmbattleLayer* screen() { return response::direct<EmbattleLayer>(kTagEmbattleLayer); }

// The new power and the change it makes; then the open screen redraws (and tells the change).
void applyPower(Embattle* formation, int32_t power) {
    formation->powerChange = power - formation->power;
    formation->power = power;
    if (EmbattleLayer* s = screen()) s->updateCurrEmbattle();
}

}  // namespace

void AppClient::onEmbattleListResponse(PacketEmbattleList* m) {
    Player* player = Player::getInstance();
    player->embattleCount = m->count;
    player->activeEmbattleId = m->activeId;
    player->setEmbattle(std::move(m->embattles));
    m->embattles.clear();
    // An open screen keeps its drawing.
    if (screen()) return;
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    if (EmbattleLayer* created = EmbattleLayer::layer())
        layer->addChild(created, EmbattleLayer::kZScreen, kTagEmbattleLayer);
}

void AppClient::onEmbattleActiveResponse(PacketEmbattleActive* m) {
    Player::getInstance()->activeEmbattleId = m->embattleId;
    if (EmbattleLayer* s = screen()) s->setCurrSelect(s->selectedRow);
}

void AppClient::onEmbattleInResponse(PacketEmbattleIn* m) {
    Embattle* formation = Player::getInstance()->getEmbattle(m->embattleId);
    if (!formation) return;
    formation->setWarrior(body::zeroBased(m->seat), m->heroId);
    applyPower(formation, m->power);
}

void AppClient::onEmbattleOutResponse(PacketEmbattleOut* m) {
    Embattle* formation = Player::getInstance()->getEmbattle(m->embattleId);
    if (!formation) return;
    formation->setWarrior(body::zeroBased(m->seat), 0);
    applyPower(formation, m->power);
}

void AppClient::onEmbattleMoveResponse(PacketEmbattleMove* m) {
    Embattle* formation = Player::getInstance()->getEmbattle(m->embattleId);
    if (!formation) return;
    formation->setWarrior(body::zeroBased(m->seatA), m->heroA);
    formation->setWarrior(body::zeroBased(m->seatB), m->heroB);
    applyPower(formation, m->power);
}
