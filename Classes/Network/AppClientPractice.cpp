// Replies of the hero screen's practice and rebirth tabs: the hero model takes the figures first, then
// the open tab redraws.
#include "Network/AppClientPractice.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/PracticeLayer.h"
#include "System/Warrior/RebirthLayer.h"
#include "System/Warrior/WarriorInfoLayer.h"

// Four replies feed the practice and rebirth tabs, which are reached by tag through the hero
// screen. The practice reply writes only to the open tab and is ignored without one. The other
// three update the hero model even when the screen is closed, then touch the tab if it is there. A
// hero id the player does not hold ends those three before anything changes.
void registerPracticeResponses(ResponseTable& t) {
    t.add<PacketPractice, 40202, &PracticeResponses::onPracticeResponse>();
    t.add<PacketPrctMax, 40213, &PracticeResponses::onPracticeMaxResponse>();
    t.add<PacketPrctInfo, 40214, &PracticeResponses::onPracticeInfoResponse>();
    t.add<PacketWarriorRebirth, 40215, &PracticeResponses::onWarriorRebirthResponse>();
}

namespace {

WarriorInfoLayer* heroScreen() { return response::direct<WarriorInfoLayer>(kTagWarriorInfoLayer); }

// Null when the hero screen is closed or has no practice tab among its direct children, so callers
// must check.
PracticeLayer* practiceTab() {
    WarriorInfoLayer* screen = heroScreen();
    return screen ? dynamic_cast<PracticeLayer*>(screen->getChildByTag(kTagPracticeLayer)) : nullptr;
}

}  // namespace

void PracticeResponses::onPracticeResponse(PacketPractice* m) {
    WarriorInfoLayer* screen = heroScreen();
    PracticeLayer* tab = practiceTab();
    if (!screen || !tab) return;
    // pending is indexed by the attribute number and bonuses one lower: attribute 3 takes
    // bonuses[2].
    for (int attribute = kMainAttributeHealth; attribute <= kMainAttributeDodge; ++attribute)
        tab->pending[static_cast<size_t>(attribute)] = m->bonuses[static_cast<size_t>(attribute - 1)];
    // A tab still at type 0 is given the battle type before the figures are displayed.
    if (tab->practiceType == 0) tab->setPracticeType(kPracticeTypeBattle);
    tab->displayPracticeInfo(m->flag);
    screen->hideLoading(0);
}

void PracticeResponses::onPracticeMaxResponse(PacketPrctMax* m) {
    Warrior* hero = Player::getInstance()->getCurrWarriorWithID(m->heroId);
    if (!hero) return;
    hero->data.practiceMax = m->maxima;
    if (PracticeLayer* tab = practiceTab()) tab->clearPending();
}

void PracticeResponses::onPracticeInfoResponse(PacketPrctInfo* m) {
    Warrior* hero = Player::getInstance()->getCurrWarriorWithID(m->heroId);
    if (!hero) return;
    hero->data.practice = m->values;
    PracticeLayer* tab = practiceTab();
    if (!tab) return;
    // A type already chosen is kept and only redrawn; type 0 is switched to battle instead.
    if (tab->practiceType != 0)
        tab->displayPracticeInfo(false);
    else
        tab->setPracticeType(kPracticeTypeBattle);
}

void PracticeResponses::onWarriorRebirthResponse(PacketWarriorRebirth* m) {
    const int32_t heroId = m->rebirth.heroId;
    Warrior* hero = Player::getInstance()->getCurrWarriorWithID(heroId);
    if (!hero) return;
    hero->data.assignRebirth(m->rebirth);
    WarriorInfoLayer* screen = heroScreen();
    if (auto* tab = screen ? dynamic_cast<RebirthLayer*>(screen->getChildByTag(kTagRebirthLayer)) : nullptr)
        tab->displayInfo(heroId);
}
