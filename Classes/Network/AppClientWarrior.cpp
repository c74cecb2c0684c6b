// The hero list, one hero's record and the hero-seat purchase: what they leave in the player's heroes
// and the hero screen, tavern or workshop they refresh.
#include <memory>

#include "Common/TipsSmall.h"
#include "Network/AppClientWarrior.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Protocol/Vip/VipMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/GemWarriorInfoLayer.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Hometown/PubLayer.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/WarriorInfo.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "System/Warrior/WarriorState.h"

// Routes the hero list, a hero's changed record and the seat purchase to their handlers. The first
// two update the Player singleton, and the record is then also passed to those open screens that
// show the hero. The purchase reply changes no player data here and only refreshes a screen.
// Screens are looked up at the time of the reply, so a closed one is skipped.
void registerWarriorResponses(ResponseTable& t) {
    t.add<PacketWarriorList, 40201, &WarriorResponses::onWarriorListResponse>();
    t.add<PacketReplaceWarrior, 40207, &WarriorResponses::onReplaceWarriorResponse>();
    t.add<PacketVipShop, 41404, &WarriorResponses::onVipAddWarrSeatResponse>();
}

namespace {
constexpr engine::Color3B kGreen{0, 255, 0};
}  // namespace

void WarriorResponses::onWarriorListResponse(PacketWarriorList* m) {
    Player* p = Player::getInstance();
    // The heroes already held are not cleared here; each record goes in through insertWarrior.
    // init() runs before the record is assigned, so whatever it sets in data is overwritten by the
    // reply. Ownership of the new hero passes to the player with the move.
    for (const S_WarriorData& record : m->heroes) {
        auto hero = std::make_unique<Warrior>();
        hero->init();
        hero->data = record;
        p->insertWarrior(std::move(hero));
    }
    p->heroCount = m->count;
    p->heroSeats = m->seatCount;
}

void WarriorResponses::onReplaceWarriorResponse(PacketReplaceWarrior* m) {
    // A hero the player does not hold is skipped here, but the screens below are still offered the
    // record.
    if (Warrior* hero = Player::getInstance()->getCurrWarriorWithID(m->warrior.heroId))
        hero->setInfo(m->warrior, false, false);
    // The gem workshop's socket panel waits for the hero it asked for.
    if (auto* gem = response::direct<GemLayer>(kTagGemLayer))
        if (GemWarriorInfoLayer* heroes = gem->heroPanel(); heroes && heroes->awaitedHeroId == m->warrior.heroId) {
            // The panel gets a pointer to this local copy, which lives only until the end of the
            // block.
            S_WarriorData record = m->warrior;
            heroes->loadWarriorInfo(&record);
        }
    // The hero screen is either the top layer itself or a tagged child of the adventure layer when
    // that is on top. In other cases there is nothing to refresh.
    engine::Node* top = response::topLayer(false);
    auto* screen = dynamic_cast<WarriorInfoLayer*>(top);
    if (!screen && dynamic_cast<AdventureLayer*>(top))
        screen = dynamic_cast<WarriorInfoLayer*>(top->getChildByTag(kTagWarriorInfoLayer));
    if (!screen) return;
    // The two parts are checked separately, so one can be refreshed while the other is absent.
    if (WarriorState* state = screen->attributes()) state->loadWarriorState(m->warrior);
    if (WarriorInfo* body = screen->body()) body->loadWarriorInfo(m->warrior);
}

// No row: the dispatcher has no case for its reply.
void WarriorResponses::onAddWarriorResponse(PacketAddWarrior* m) {
    if (auto* screen = response::searched<WarriorInfoLayer>(kTagWarriorInfoLayer)) screen->updateWarriorCount(m->value);
}

void WarriorResponses::onVipAddWarrSeatResponse(PacketVipShop*) {
    // The purchase dialog is closed through its own cancel path, before the tip is shown.
    if (auto* dialog = response::searched<TipsSmall>(kTagTipsSmall)) dialog->onCancel(nullptr, 0);
    const char* done = "购买成功!勇者位+1";
    // Only the first screen found is refreshed and carries the tip: the hero screen, then the
    // tavern, then the workshop. With none of them open the purchase passes without a message.
    if (auto* screen = response::searched<WarriorInfoLayer>(kTagWarriorInfoLayer)) {
        screen->updateWarriorCount(Player::getInstance()->heroSeats);
        FloatingTip::flyTip(screen, done, kGreen, 20);
    } else if (auto* tavern = response::searched<PubLayer>(kTagPubLayer)) {
        tavern->setMaxNumbers();
        FloatingTip::flyTip(tavern, done, kGreen, 20);
    } else if (auto* workshop = response::searched<MagicStoneLayer>(kTagMagicStoneLayer)) {
        workshop->updateInfoHeroSeats();
        FloatingTip::flyTip(workshop, done, kGreen, 20);
    }
}
