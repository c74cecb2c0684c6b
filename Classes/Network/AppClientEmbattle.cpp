// Replies of the formation screen: the list opens the screen, the seat replies change the formation
// in the player model and redraw the board.
#include "Network/AppClientEmbattle.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Protocol/MessageBody.h"
#include "Protocol/Embattle/EmbattleMessages.h"
#include "System/Embattle/EmbattleLayer.h"
#include "System/Player/Player.h"

// A row's message class has to agree with the parameter of the handler beside it.
void registerEmbattleResponses(ResponseTable& t) {
    t.add<PacketEmbattleList, 40301, &EmbattleResponses::onEmbattleListResponse>();
    t.add<PacketEmbattleActive, 40302, &EmbattleResponses::onEmbattleActiveResponse>();
    t.add<PacketEmbattleIn, 40303, &EmbattleResponses::onEmbattleInResponse>();
    t.add<PacketEmbattleOut, 40304, &EmbattleResponses::onEmbattleOutResponse>();
    t.add<PacketEmbattleMove, 40305, &EmbattleResponses::onEmbattleMoveResponse>();
}

namespace {

// Null while the formation screen is closed; the handlers then update the model alone.
EmbattleLayer* screen() { return response::direct<EmbattleLayer>(kTagEmbattleLayer); }

// The new power and the change it makes; then the open screen redraws (and tells the change).
void applyPower(Embattle* formation, int32_t power) {
    // The power is stored before the redraw, which reads the formation as it now stands.
    formation->setPower(power);
    if (EmbattleLayer* s = screen()) s->updateCurrEmbattle();
}

}  // namespace

void EmbattleResponses::onEmbattleListResponse(PacketEmbattleList* m) {
    Player* player = Player::getInstance();
    player->embattleCount = m->count;
    player->activeEmbattleId = m->activeId;
    // The formations are moved out of the message, and the clear() after it leaves the message's
    // container definitely empty. The model is complete before a new screen is created.
    player->setEmbattle(std::move(m->embattles));
    m->embattles.clear();
    // An open screen keeps its drawing.
    if (screen()) return;
    // Reached only when the screen is closed. Without a running layer the model keeps the data and
    // nothing opens.
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    if (EmbattleLayer* created = EmbattleLayer::layer())
        layer->addChild(created, EmbattleLayer::kZScreen, kTagEmbattleLayer);
}

void EmbattleResponses::onEmbattleActiveResponse(PacketEmbattleActive* m) {
    Player::getInstance()->activeEmbattleId = m->embattleId;
    // Selecting the same row again shows the new active formation without changing the player's
    // selection.
    if (EmbattleLayer* s = screen()) s->setCurrSelect(s->selectedRow);
}

void EmbattleResponses::onEmbattleInResponse(PacketEmbattleIn* m) {
    Embattle* formation = Player::getInstance()->getEmbattle(m->embattleId);
    // An unknown formation id drops the reply whole, power included.
    if (!formation) return;
    formation->setWarrior(body::zeroBased(m->seat), m->heroId);
    applyPower(formation, m->power);
}

void EmbattleResponses::onEmbattleOutResponse(PacketEmbattleOut* m) {
    Embattle* formation = Player::getInstance()->getEmbattle(m->embattleId);
    if (!formation) return;
    // Hero id 0 empties the seat.
    formation->setWarrior(body::zeroBased(m->seat), 0);
    applyPower(formation, m->power);
}

void EmbattleResponses::onEmbattleMoveResponse(PacketEmbattleMove* m) {
    Embattle* formation = Player::getInstance()->getEmbattle(m->embattleId);
    if (!formation) return;
    // Both seats are written from the message rather than swapped locally, so the model ends with
    // the server's result whatever it held before.
    formation->setWarrior(body::zeroBased(m->seatA), m->heroA);
    formation->setWarrior(body::zeroBased(m->seatB), m->heroB);
    applyPower(formation, m->power);
}
