// The tavern's replies and pushes, and the hero rows the tavern uses: what they leave in the tavern
// model and the player's heroes, and the tavern panel they open or refresh.
#include "Common/UnlockInfo.h"
#include "Network/AppClientTavern.h"
#include "Network/AppServerTavern.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Tavern/TavernMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/PubLayer.h"
#include "System/Player/Player.h"

// Tavern replies update the tavern model or the hero lists and then refresh the tavern panel if it
// is open. The unlock reply can also open the panel: openOnReply, set before the request, decides
// between opening and a plain refresh. The enlist and dismissal replies change the hero lists
// through the panel itself, so without one they leave those lists alone.
void registerTavernResponses(ResponseTable& t) {
    t.add<PacketBPubInfo, 40801, &TavernResponses::onBPubUnlockResponse>();
    t.add<PacketBPubEnlist, 40802, &TavernResponses::onBPubEnlistResponse>();
    t.add<PacketBPubFired, 40803, &TavernResponses::onBPubFiredResponse>();
    t.add<PacketWarriorAll, 40804, &TavernResponses::onWarriorAllResponse>();
    t.add<PacketUnlockWarrior, 40805, &TavernResponses::onUnlockWarriorResponse>();
    t.add<PacketFiredWarrior, 40206, &TavernResponses::onFiredWarriorResponse>();
}

namespace {
constexpr engine::Color3B kBlue{0, 0, 255};

// The open tavern panel: the scene layer's direct child under its tag.
PubLayer* openTavern() { return response::direct<PubLayer>(kTagPubLayer); }
}  // namespace

// The unlocked list is stored before heroToCheck is tested against it. If heroToCheck were 17 and
// 17 were not in the list, a tip would appear, touch would come back and no panel would open. A
// value of 0 skips the test.
void TavernResponses::onBPubUnlockResponse(PacketBPubInfo* m) {
    PubInfo* pub = PubInfo::getInstance();
    pub->unlockedCount = m->count;
    pub->unlockedHeroes = m->heroIds;
    if (pub->openOnReply != 1) {
        if (PubLayer* panel = openTavern()) panel->upDateUnlockInfo(0);
        return;
    }
    // Cleared at once, so the next unlock reply only refreshes the panel.
    pub->openOnReply = 0;
    engine::Node* layer = response::runningLayer();
    if (pub->heroToCheck > 0 && !pub->isWarriorUnlock(pub->heroToCheck)) {
        if (layer) {
            FloatingTip::flyTip(layer, "数据错误，勇者未解锁", 20);
            TouchSwitch::setAcceptTouch(layer, true, true);
        }
    } else if (PubLayer* panel = PubLayer::layer(); panel && layer) {
        layer->addChild(panel, 10, kTagPubLayer);
        panel->upDateUnlockInfo(0);
        panel->display(true);
    }
    // Cleared on both outcomes, so an old hero id cannot block a later opening.
    pub->heroToCheck = 0;
    if (auto* scene = response::running<HometownScene>()) scene->awaitingReply = false;
    response::hideLoading(layer, 0);
}

// lastEnlisted is set even when the panel is closed. The reply is used only for the hero's id, so
// the hero's details are requested separately.
void TavernResponses::onBPubEnlistResponse(PacketBPubEnlist* m) {
    PubInfo::getInstance()->lastEnlisted = m->heroId;
    PubLayer* panel = openTavern();
    if (!panel) return;
    panel->pushWarriorData(m->heroId);
    TavernRequests::get()->sendWarriorInfo(m->heroId);
    FloatingTip::flyTip(panel, "招募成功！", kBlue, 18);
}

void TavernResponses::onBPubFiredResponse(PacketBPubFired* m) {
    // A count of 0 leaves the stored list as it was; the panel is refreshed either way.
    if (m->count != 0) {
        PubInfo* pub = PubInfo::getInstance();
        pub->firedCount = m->count;
        pub->firedHeroes = m->heroes;
    }
    if (PubLayer* panel = openTavern()) panel->upDateFiredInfo(0);
}

void TavernResponses::onWarriorAllResponse(PacketWarriorAll*) {}

// In battle the battle type is set to replay first and the unlock is passed with false. In the
// hometown the flag is true only while rankUpFlag is 0. Other states ignore the push.
void TavernResponses::onUnlockWarriorResponse(PacketUnlockWarrior* m) {
    const E_GameState state = Player::getInstance()->gameState;
    if (state == kGameStateBattleLoading || state == kGameStateBattle) {
        Battle::getInstance()->battleType = kBattleTypeReplay;
        UnlockInfo::getInstance()->unlockWarrior(m->heroId, false);
    } else if (state == kGameStateHometown) {
        UnlockInfo::getInstance()->unlockWarrior(m->heroId, Player::getInstance()->rankUpFlag == 0);
    }
}

void TavernResponses::onFiredWarriorResponse(PacketFiredWarrior* m) {
    PubLayer* panel = openTavern();
    if (!panel) return;
    // The hero is taken out before the list is redrawn, so the dismissed hero is no longer shown.
    panel->popWarriorData(m->firedHeroId);
    panel->upDateExistInfo();
    FloatingTip::flyTip(panel, "解雇成功！", kBlue, 18);
}
