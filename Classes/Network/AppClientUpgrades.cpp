// The item upgrades' replies: the magic-stone workshop model and panel, the smelting lists and panel,
// the gem bag and the gem workshop.
#include "Config/ItemTables.h"
#include "Network/AppClientUpgrades.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/GemPacketLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Hometown/SmeltLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"

// Pairs each reply number with a packet type and a handler, so a reply is routed by its number
// alone. The magic-stone handlers first write the reply into the shared MagicStoneInfo model and
// then, if the workshop panel is found, call it to refresh, so the model is up to date even when
// the panel is closed. Gem and smelting lists go into the Player singleton in the same order, data
// before screen. Fusing or removing a gem does not edit the pack here: those handlers ask for it
// again, and the reply to 42901 refills it.
void registerUpgradesResponses(ResponseTable& t) {
    t.add<PacketMagicOutput, 42101, &UpgradesResponses::onMStoneOutputResponse>();
    t.add<PacketMagicCall, 42102, &UpgradesResponses::onMStoneCallResponse>();
    t.add<PacketMagicPickup, 42103, &UpgradesResponses::onMStonePickupResponse>();
    t.add<PacketMagicSell, 42104, &UpgradesResponses::onMStoneSellResponse>();
    t.add<PacketMagicPackage, 42105, &UpgradesResponses::onMStonePackageResponse>();
    t.add<PacketMagicEquip, 42106, &UpgradesResponses::onMStoneEquipResponse>();
    t.add<PacketMagicFusion, 42107, &UpgradesResponses::onMStoneFusionResponse>();
    t.add<PacketGetGemPack, 42901, &UpgradesResponses::onGemPackGetResponse>();
    t.add<PacketProcessGem, 42902, &UpgradesResponses::onProcessGemResponse>();
    t.add<PacketSettingGem, 42903, &UpgradesResponses::onSettingGemResponse>();
    t.add<PacketRemoveGem, 42904, &UpgradesResponses::onRemoveGemResponse>();
    t.add<PacketSmeltList, 40608, &UpgradesResponses::onGetSmeltListResponse>();
    t.add<PacketSmelt, 40610, &UpgradesResponses::onSmeltResponse>();
}

namespace {

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{0, 255, 0};

MagicStoneLayer* workshop() { return response::searched<MagicStoneLayer>(kTagMagicStoneLayer); }

// The tap that sent the request has its answer: the busy mark cleared, the spinner hidden.
void finishTap() {
    // The busy mark exists only on the home scene, so it is skipped when another scene runs, while
    // the spinner is hidden on whatever layer is running.
    if (auto* scene = response::running<HometownScene>()) scene->awaitingReply = false;
    response::hideLoading(response::runningLayer(), 0);
}

// Gives null for a null gem layer, for a missing bag child and for a child of another type, so
// callers need only one test.
GemPacketLayer* gemBag(GemLayer* gem) {
    return gem ? dynamic_cast<GemPacketLayer*>(gem->getChildByTag(GemLayer::kTagBag)) : nullptr;
}

// " + n" or " - n" after a power text.
std::string signedChange(int change) {
    // The sign is written apart from the digits, so a negative number is negated first: -35 gives
    // " - 35" and 0 gives " + 0". The widening to long long comes before the negation because the
    // smallest int has no positive counterpart in int.
    return (change < 0 ? " - " : " + ") + std::to_string(change < 0 ? -static_cast<long long>(change) : change);
}

}  // namespace

// ---- magic stones

void UpgradesResponses::onMStoneOutputResponse(PacketMagicOutput* m) {
    // The panel calls below carry none of the reply's data, so the model has to be filled before
    // them.
    MagicStoneInfo* model = MagicStoneInfo::getInstance();
    model->summoners = m->summoners;
    model->outputCells = m->outputs;
    if (MagicStoneLayer* panel = workshop()) {
        panel->unblock();
        panel->switchPanel(kMagicPanelOutput);
        panel->setPanelOutput();
    }
}

void UpgradesResponses::onMStoneCallResponse(PacketMagicCall* m) {
    MagicStoneInfo* model = MagicStoneInfo::getInstance();
    // The result code is stored whatever its value; no branch here depends on it, and the panel is
    // unblocked in either case.
    model->lastResult = m->result;
    model->summonResults = m->results;
    if (MagicStoneLayer* panel = workshop()) {
        panel->unblock();
        panel->updateInfoCall();
    }
}

void UpgradesResponses::onMStonePickupResponse(PacketMagicPickup* m) {
    MagicStoneInfo* model = MagicStoneInfo::getInstance();
    model->lastResult = m->result;
    // Replaces the cells of the previous pickup, so the model holds those of the latest reply
    // only.
    model->pickedCells = m->cells;
    if (MagicStoneLayer* panel = workshop()) {
        panel->unblock();
        panel->updateInfoPickup();
    }
}

void UpgradesResponses::onMStoneSellResponse(PacketMagicSell* m) {
    MagicStoneInfo* model = MagicStoneInfo::getInstance();
    // This value outlives the sale: onMStonePackageResponse reads it to choose how the panel shows
    // the next bag.
    model->source = m->source;
    model->soldCells = m->sold;
    if (MagicStoneLayer* panel = workshop()) {
        panel->unblock();
        panel->updateInfoSell();
    }
}

void UpgradesResponses::onMStonePackageResponse(PacketMagicPackage* m) {
    MagicStoneInfo* model = MagicStoneInfo::getInstance();
    // The bag is taken into the model before the panel is looked up, so a reply that arrives with
    // the workshop closed still counts.
    model->takePackage(m->capacity, m->stones);
    MagicStoneLayer* panel = workshop();
    if (!panel) return;
    // The package reply has no say in this choice; it rests on what the model's source holds at
    // that moment. With 0 or 1 the panel updates and is unblocked, while from 2 upwards the stones
    // are shown on the equipment node and no unblock is made here.
    if (model->source < 2) {
        panel->switchUpdateInfo();
        panel->unblock();
    } else {
        // A copy, so the seats handed to the panel stay the same during the call even if the
        // model's map changes.
        const std::map<int32_t, S_MagicStoneInfo> seats = model->heroSeats;
        panel->showPackageItem(panel->nodeEquipment, seats);
    }
}

void UpgradesResponses::onMStoneEquipResponse(PacketMagicEquip* m) {
    MagicStoneInfo* model = MagicStoneInfo::getInstance();
    // Both ends of the move and the new power are in place before the panel is told. Unlike the
    // output, call, pickup and sell replies, this one does not unblock the panel.
    model->lastMove = {m->first, m->second};
    model->power = m->power;
    if (MagicStoneLayer* panel = workshop()) panel->updateInfoEquip();
}

void UpgradesResponses::onMStoneFusionResponse(PacketMagicFusion* m) {
    // The fusion changes the bag only: the output cells hold summoned stones, not bag stones.
    MagicStoneInfo::getInstance()->applyFusion(m->changed);
    if (MagicStoneLayer* panel = workshop()) panel->updateInfoMixStone();
}

// ---- gems

void UpgradesResponses::onGemPackGetResponse(PacketGetGemPack* m) {
    Player* p = Player::getInstance();
    // The old pack is emptied first because entries are pushed by index from 0; without this, gems
    // of the previous pack could stay beside the new ones.
    p->clearGemPack();
    p->gemCount = m->count;
    // Bounded by the announced count and by the entries received, so a short list is not read past
    // its end. With a count of 5 and 3 entries, indices 0 to 2 are pushed while gemCount stays 5.
    // A count of zero or less pushes nothing.
    for (int32_t i = 0; i < m->count && i < static_cast<int32_t>(m->entries.size()); ++i) {
        const S_GemEntry& e = m->entries[static_cast<size_t>(i)];
        p->pushGemItem(GemItem::create(e.gemId, e.count), i);
    }
    // An open gem layer is refreshed in place and the handler returns, so a second one is not
    // stacked on top. This is the path taken after a fusion or removal while the layer stays open.
    if (GemLayer* gem = response::direct<GemLayer>(kTagGemLayer)) {
        if (GemPacketLayer* bag = gemBag(gem)) bag->updatePackage();
        gem->hideLoading(0);
        return;
    }
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    // Done before the gem layer is created and added, so this call cannot reach the new child.
    TouchSwitch::setAcceptTouch(layer, false, true);
    if (GemLayer* gem = GemLayer::layer()) {
        // The tag matters: the other gem handlers find the layer by it.
        layer->addChild(gem, 10, kTagGemLayer);
        if (GemPacketLayer* bag = gemBag(gem)) bag->updatePackage();
        gem->display(true);
    }
    // Reached only when the home layer was tapped to open the gems; the refresh path above hides
    // the gem layer's own spinner instead.
    finishTap();
}

void UpgradesResponses::onProcessGemResponse(PacketProcessGem* m) {
    GemLayer* gem = response::direct<GemLayer>(kTagGemLayer);
    if (gem) gem->resetGemsRound();
    // Sent whether or not the gem layer is open and however many gems were made. The answer comes
    // through onGemPackGetResponse.
    HomeRequests::get()->sendGetGemPack();
    // Only a batch is announced: one gem made gives no tip, two or more do.
    if (m->made < 2 || !gem) return;
    // The pack still holds its state from before the fusion, since the new one has only just been
    // requested. The selected cell therefore still gives the source gem, and its toid leads to the
    // product named in the tip. An empty cell or an unknown toid ends the handler without a tip.
    GemItem* current = Player::getInstance()->getGemItemAtIndex(gem->currentCell);
    GemItem* next = current ? ConfigGem::getInstance()->getGemItem(current->toid) : nullptr;
    if (!next) return;
    char text[256];
    // snprintf limits the text to the buffer, so long names are cut rather than written past its
    // end.
    std::snprintf(text, sizeof text, "成功合成%s%s%d个，消费银币%d", next->lv.c_str(), next->name.c_str(), m->made, m->silver);
    FloatingTip::flyTip(gem, text, kRed, 18);
}

void UpgradesResponses::onSettingGemResponse(PacketSettingGem* m) {
    GemLayer* gem = response::direct<GemLayer>(kTagGemLayer);
    GemPacketLayer* bag = gemBag(gem);
    // A bag can only come from a non-null gem layer, so this one test also covers the use of gem
    // below.
    if (!bag) return;
    FloatingTip::flyTip(gem, PlatformServices::localizedString("镶嵌成功\n战斗力") + signedChange(m->powerChange), kGreen, 18);
    // No pack request follows here, unlike after a removal.
    bag->updateGemPackData();
}

void UpgradesResponses::onRemoveGemResponse(PacketRemoveGem* m) {
    GemLayer* gem = response::direct<GemLayer>(kTagGemLayer);
    if (!gemBag(gem)) return;
    // A change of 0 gets its own sentence instead of a " + 0"; a change of -12 ends the other text
    // with " - 12".
    const std::string text = m->powerChange != 0
                                 ? PlatformServices::localizedString("取出成功\n战斗力") + signedChange(m->powerChange)
                                 : PlatformServices::localizedString("队伍战斗力没有变化");
    FloatingTip::flyTip(gem, text, kRed, 18);
    // Sent only when the bag was found, since the handler has returned otherwise.
    HomeRequests::get()->sendGetGemPack();
}

// ---- smelting

void UpgradesResponses::onGetSmeltListResponse(PacketSmeltList* m) {
    Player* p = Player::getInstance();
    // Both lists are stored before any panel is touched, because an open panel reselects its tab
    // and a new one is displayed further down.
    p->setSynEquipment(m->items);
    p->setSynWarrior(m->heroes);
    finishTap();
    if (SmeltLayer* panel = response::direct<SmeltLayer>(kTagSmeltLayer)) {
        // The tab is remembered and then cleared, so setCurrTab does not find the requested tab
        // already current and the new lists get shown. A negative tab means none was chosen, and
        // the items tab is taken.
        const int tab = panel->currentTab;
        panel->currentTab = kSmeltTabNone;
        panel->setCurrTab(tab < 0 ? kSmeltTabItems : tab);
        return;
    }
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    if (SmeltLayer* panel = SmeltLayer::layer()) {
        // onSmeltResponse finds the panel by this tag.
        layer->addChild(panel, 10, kTagSmeltLayer);
        panel->display(true);
    }
}

void UpgradesResponses::onSmeltResponse(PacketSmelt*) {
    // The packet is not read; its arrival means success. With the panel closed the tip goes on the
    // running layer, and with no layer nothing is shown.
    if (SmeltLayer* panel = response::direct<SmeltLayer>(kTagSmeltLayer)) {
        panel->refresh();
        FloatingTip::flyTip(panel, "合成成功", kGreen, 20);
    } else if (engine::Node* layer = response::runningLayer()) {
        FloatingTip::flyTip(layer, "合成成功", kGreen, 20);
    }
}
