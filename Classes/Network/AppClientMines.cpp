// Replies of the attacks on players, the rival list, the mine screens and their notices, the
// military-rank reward and the battle reports: they fill the territory, battle-result and mail
// models and open or refresh the rival scene, the mine screens, the rank ladder and the report list.
#include <string>
#include <vector>

#include "Common/TipsSmall.h"
#include "Config/CityTables.h"
#include "Config/SkillTables.h"
#include "Network/AppClientMines.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"
#include "System/Area/AreaNew.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Area/MineUILayer.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "Common/MainUINewLayer.h"
#include "System/Mail/Email.h"
#include "System/Mail/WarEmailLayer.h"
#include "System/Player/Player.h"
#include "System/Rank/RankLayer.h"

// The mine and spirit war replies have separate packet types and rows, yet both handlers pass on
// to the same mineWar template. Their results are therefore stored and announced alike.
void registerMinesResponses(ResponseTable& t) {
    t.add<PacketAgainst, 40504, &MinesResponses::onAgainstResponse>();
    t.add<PacketMineWar, 40505, &MinesResponses::onMineWarResponse>();
    t.add<PacketSpiritWar, 40506, &MinesResponses::onSpiritWarResponse>();
    t.add<PacketWarinfo, 40507, &MinesResponses::onWarInfoResponse>();
    t.add<PacketAggressionList, 40508, &MinesResponses::onAggressionListResponse>();
    t.add<PacketMineList, 40510, &MinesResponses::onMineListResponse>();
    t.add<PacketMineInfo, 40511, &MinesResponses::onMineInfoResponse>();
    t.add<PacketMineFighting, 40512, &MinesResponses::onMineFightingResponse>();
    t.add<PacketDoubleMine, 40513, &MinesResponses::onDoubleMineResponse>();
    t.add<PacketGiveUpMine, 40514, &MinesResponses::onGiveUpMineResponse>();
    t.add<PacketReceiveTip, 40515, &MinesResponses::onReceiveTipResponse>();
    t.add<PacketReceiveOutput, 40516, &MinesResponses::onReceiveOutputResponse>();
    t.add<PacketGetReward, 41101, &MinesResponses::onGetRewardResponse>();
    t.add<PacketRankState, 41102, &MinesResponses::onRankStateResponse>();
    t.add<PacketViewPVPEmail, 42301, &MinesResponses::onViewPVPEmailResponse>();
    t.add<PacketRevenge, 42302, &MinesResponses::onRevengeResponse>();
    t.add<PacketPVPEmailCount, 42303, &MinesResponses::onPVPEmailCountResponse>();
}

namespace {

// Green marks a success and red a defeat in the tips below.
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr float kTipSize = 18.f;
constexpr int kZReportList = 10;
constexpr int kZWarInfo = 1;

// While a battle record is awaited, the attack handlers store their outcome but show no tip, since
// the result screen reports it. Handlers that feed that screen must fill BattleLBInfo before they
// ask this.
bool battlePending() { return Battle::getInstance()->awaitingRecord; }

// Shown on the running layer; when there is none the text is lost.
void tip(const std::string& text, const engine::Color3B& color) {
    if (engine::Node* layer = response::runningLayer()) FloatingTip::flyTip(layer, text, color, kTipSize);
}

// Fills each "%s" or "%d" of a (translated) format with the next value, in order; the format never
// reaches a formatting function.
std::string fill(const std::string& format, const std::vector<std::string>& values) {
    // Values are appended to the output and not scanned again, so a player name that contains "%s"
    // stays as it is. For example "+%d" with "50" gives "+50".
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            // A placeholder with no value left is removed from the text, as both its characters
            // are skipped either way. Surplus values are ignored, and a "%" followed by any other
            // character, or at the very end, is copied.
            if (next < values.size()) out += values[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// The victory text of an attack: the reward parts present pick the format. False when a fragment of
// a book the table does not know was won: then no tip is shown.
bool againstText(const PacketAgainst& m, std::string& text) {
    // These four flags alone choose the format further down. A zero or negative merit, silver or
    // part counts as absent, while a building counts as present for any id but 0.
    const bool building = m.buildingId != 0;
    const bool fragment = m.part > 0;
    const bool merit = m.merit > 0;
    const bool silver = m.silver >= 1;
    std::string buildingName, bookName, letter;
    // If the table is missing the name stays empty, and the victory tip is still shown with a gap
    // in its place.
    if (building)
        if (ConfigArchitecture* table = ConfigArchitecture::getInstance()) buildingName = table->getName(m.buildingId);
    if (fragment) {
        ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
        if (!books || !books->getItem(m.bookId)) return false;
        bookName = books->getProName(m.bookId);
        static const char* const kLetters[] = {"A", "B", "C"};
        // Parts 1, 2 and 3 become A, B and C; a higher part leaves the letter empty, which keeps
        // the index inside the array.
        letter = m.part >= 1 && m.part <= 3 ? kLetters[m.part - 1] : "";
    }
    // Shown in every victory text; with no reward part present it is the whole text.
    const std::string head = "对方没有生命值，您获得胜利！！";
    const std::string b = "\n占领了该玩家的 %s", f = "\n获得 %s 残卷%s x1", fShort = "\n%s 残卷%s x1";
    const std::string me = "\n获得功勋 +%d", si = "\n获得银币 +%d";
    std::string format = head;
    std::vector<std::string> values;
    // Numbers are turned into text here because fill() treats "%d" and "%s" alike and takes
    // strings for both.
    const std::string meritText = std::to_string(m.merit), silverText = std::to_string(m.silver);
    // Each set of parts has its own order of lines; the three-part sets with a fragment drop its
    // "获得", as the server's texts do.
    if (building && merit && silver && fragment) {
        // The tests run from four parts down to one, since a shorter test placed earlier would
        // also match a larger set and lose lines. With a building, merit 20 and silver 50 but no
        // fragment, this test fails and the next one matches, giving the building, +20 and +50 in
        // that order. In each branch the values must follow the order of the placeholders.
        format += b + me + fShort + si;
        values = {buildingName, meritText, bookName, letter, silverText};
    } else if (building && merit && silver) {
        format += b + me + si;
        values = {buildingName, meritText, silverText};
    } else if (merit && silver && fragment) {
        format += me + si + fShort;
        values = {meritText, silverText, bookName, letter};
    } else if (building && silver && fragment) {
        format += b + si + fShort;
        values = {buildingName, silverText, bookName, letter};
    } else if (building && merit && fragment) {
        format += b + me + fShort;
        values = {buildingName, meritText, bookName, letter};
    } else if (silver && merit) {
        // Silver comes before merit when these are the only two parts, the reverse of the sets
        // that also have a building.
        format += si + me;
        values = {silverText, meritText};
    } else if (building && silver) {
        format += b + si;
        values = {buildingName, silverText};
    } else if (silver && fragment) {
        format += si + f;
        values = {silverText, bookName, letter};
    } else if (merit && fragment) {
        format += me + f;
        values = {meritText, bookName, letter};
    } else if (building && merit) {
        format += b + me;
        values = {buildingName, meritText};
    } else if (building && fragment) {
        format += b + f;
        values = {buildingName, bookName, letter};
    } else if (silver) {
        format += si;
        values = {silverText};
    } else if (merit) {
        format += me;
        values = {meritText};
    } else if (fragment) {
        format += f;
        values = {bookName, letter};
    } else if (building) {
        format += b;
        values = {buildingName};
    }
    // The joined format is translated as one string before the values go in. Changing a fragment
    // or the order of the lines therefore changes the text that is looked up, and a translation
    // must keep its placeholders in the same order as the values.
    text = fill(PlatformServices::localizedString(format), values);
    return true;
}

// Works for any packet with outcome, outcomeValue, defenderId and defenderName, which is what the
// two callers share.
template <class M>
void mineWar(M* m) {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    info->outcome = m->outcome;
    info->outcomeValue = m->outcomeValue;
    info->mineBeaten = m->defenderId;
    info->mineDefender = m->defenderName;
    // Tells which result was filled in last: 2 for the mine fields set here, 1 for the againstRes
    // block set by onAgainstResponse. It must change together with the fields it refers to.
    info->resultBlockKind = 2;
    if (battlePending()) return;
    // A defender id of 0 means monsters held the mine, so there is no name to put into the text.
    if (m->defenderId != 0)
        tip(fill(PlatformServices::localizedString("对方没有生命值，您获得胜利！！！\n您打败 %s 成功占领了的矿场"),
                 {m->defenderName}),
            kGreen);
    else
        tip(PlatformServices::localizedString("您打败了矿场的怪物，成功占领了矿场"), kGreen);
}

// Does nothing when the mine screen is not open. The flag tells updateArea() whether a mine was
// given up or doubled.
void updateMinePages(bool giveUp) {
    if (auto* bar = response::searched<MineUILayer>(kTagMineUILayer)) bar->updateArea(giveUp);
}

}  // namespace

// The whole result goes into BattleLBInfo first, because the handler may leave early and the
// result screen then depends on these fields.
void MinesResponses::onAgainstResponse(PacketAgainst* m) {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    info->outcome = m->outcome;
    info->outcomeValue = m->outcomeValue;
    S_AgainstRes& res = info->againstRes;
    res.buildingId = m->buildingId;
    res.skillBookId = m->bookId;
    res.pieceKind = m->part;
    res.value = m->value;
    res.silver = m->silver;
    res.exploit = m->merit;
    res.itemId = m->itemId;
    res.itemCount = m->itemCount;
    info->resultBlockKind = 1;
    // Comes before the early return below, so in the area state the loading cover goes away
    // whether or not a battle record is still awaited.
    if (Player::getInstance()->gameState == kGameStateArea) response::hideLoading(response::runningLayer(), 0);
    PlatformServices::logFile("======== onAgainstResponse silver=" + std::to_string(m->silver) +
                              ", legion=" + std::to_string(m->merit));
    if (battlePending()) return;  // the result screen reports
    // Zero and negative outcomes both count as a defeat.
    if (m->outcome <= 0) {
        tip(PlatformServices::localizedString("已方没有生命值，对方获得胜利！！"), kRed);
        return;
    }
    std::string text;
    if (againstText(*m, text)) tip(text, kGreen);
}

void MinesResponses::onMineWarResponse(PacketMineWar* m) { mineWar(m); }

void MinesResponses::onSpiritWarResponse(PacketSpiritWar* m) { mineWar(m); }

void MinesResponses::onWarInfoResponse(PacketWarinfo* m) {
    const int state = Player::getInstance()->gameState;
    // While a battle is loading or running the notice is dropped; it is not kept for afterwards.
    if (state == kGameStateBattleLoading || state == kGameStateBattle) return;
    engine::Node* top = response::topLayer(false);
    if (!top) return;
    // Copied so that the dialog's setup function holds plain numbers and does not depend on the
    // message still existing.
    const int32_t first = m->first, second = m->second;
    presentTipsSmall(
        top, kZWarInfo,
        [first, second](TipsSmall* d) {
            d->setTipType(kTipSmallWarInfo);
            d->extraArgs[0] = first;
            d->extraArgs[1] = second;
        },
        response::blockedBehind(top));
}

void MinesResponses::onAggressionListResponse(PacketAggressionList* m) {
    AreaNew* area = AreaNew::getInstance();
    if (!area) return;
    // The cost and the rivals are stored before the view is built from the area model; without
    // that model the reply is ignored.
    area->refreshCost = m->cost;
    area->setListItem(m->rivals);
    area->viewAreaList();
}

void MinesResponses::onMineListResponse(PacketMineList* m) {
    // The chooser gets its own copy of the map, so the message keeps its areas.
    if (auto* chooser = response::direct<MineAreaLayer>(kTagMineAreaLayer))
        chooser->setMineListData(std::map<int32_t, S_MineItem>(m->areas));
}

void MinesResponses::onMineInfoResponse(PacketMineInfo* m) {
    AreaNew* area = AreaNew::getInstance();
    if (!area) return;
    // The page position, counts and places belong together and are all set before viewMineList(),
    // so the screen is not drawn from a mix of the old page and the new one.
    area->kind = m->kind;
    area->area = m->area;
    area->page = m->page;
    area->pageCount = m->pageCount;
    area->slotCount = m->count;
    area->setMapMineInfo(m->places);
    area->viewMineList();
}

void MinesResponses::onMineFightingResponse(PacketMineFighting* m) {
    // Nothing is stored from this reply, so while a battle record is awaited it has no effect at
    // all.
    if (battlePending()) return;
    if (m->outcome >= 1)
        tip(PlatformServices::localizedString("对方没有生命值，您成功占领矿场！！"), kGreen);
    else
        tip(PlatformServices::localizedString("已方没有生命值，占领矿场失败！！"), kRed);
}

void MinesResponses::onDoubleMineResponse(PacketDoubleMine*) { updateMinePages(false); }

void MinesResponses::onGiveUpMineResponse(PacketGiveUpMine*) { updateMinePages(true); }

void MinesResponses::onReceiveTipResponse(PacketReceiveTip* m) {
    AreaNew* area = AreaNew::getInstance();
    const std::vector<S_MineTip> tips = std::move(m->tips);
    m->tips.clear();  // every notice leaves the message, queued or not
    if (!area) return;
    // Notices with a key of 0 or less are skipped; the others are added in the order the server
    // sent them.
    for (const S_MineTip& t : tips)
        if (t.key > 0) area->addMapMineTip(t);
}

void MinesResponses::onReceiveOutputResponse(PacketReceiveOutput* m) {
    // The counterpart of onReceiveTipResponse: once the output is collected, its notice is taken
    // out of the area model.
    if (AreaNew* area = AreaNew::getInstance()) area->delMapMineTip(m->noticeId);
}

void MinesResponses::onGetRewardResponse(PacketGetReward*) {
    if (auto* ladder = response::searched<RankLayer>(kTagRankLayer)) ladder->GetReward(false);
}

void MinesResponses::onRankStateResponse(PacketRankState* m) {
    // Any non-zero claimable value counts as true.
    if (auto* ladder = response::searched<RankLayer>(kTagRankLayer)) ladder->getRankState(m->claimable != 0, m->seconds);
}

void MinesResponses::onViewPVPEmailResponse(PacketViewPVPEmail* m) {
    engine::Node* screen = response::runningLayer();
    auto* list = response::direct<WarEmailLayer>(kTagWarEmailLayer);
    // A list that is already open is refilled in place. A new one is filled first and added to the
    // screen further down, so it does not appear empty.
    const bool fresh = list == nullptr;
    if (fresh) list = WarEmailLayer::layer();
    if (list) {
        list->viewWarEmailData(PVPReportMap(m->reports), 1);
        list->setUnread(m->unread);
    }
    // The unread battle reports are cleared in the player and on the HUD, even if no list could be
    // created.
    Player::getInstance()->unreadBattleReports = 0;
    if (auto* hud = response::direct<HomeUINewLayer>(kTagHomeUINewLayer)) hud->setGrandCount(0);
    if (fresh && list && screen) screen->addChild(list, kZReportList, kTagWarEmailLayer);
    // The cast gives null when the screen is missing or is not the home scene, and then there is
    // no waiting flag to clear.
    if (auto* home = dynamic_cast<HometownScene*>(screen)) home->awaitingReply = false;
    response::hideLoading(screen, 0);
}

// The ids are kept in Email, then one of three ways is taken, with the mine tested first. Mine 7
// leads to a mine fight whatever the target; mine 0 with target 9 and mode 1 attacks at once; the
// same target with mode 2 opens a dialog. With neither id above 0, storing them is all that
// happens.
void MinesResponses::onRevengeResponse(PacketRevenge* m) {
    Email* mail = Email::getInstance();
    mail->revengeReportId = m->reportId;
    mail->revengeMode = m->mode;
    mail->revengeMineId = m->mineId;
    mail->revengeTargetId = m->targetId;
    if (m->mineId > 0) {
        WorldMapRequests::get()->sendMineFighting(m->mineId, 0);
    } else if (m->targetId > 0 && m->mode < 2) {
        Battle* battle = Battle::getInstance();
        battle->reset();
        // Set after reset(), so that clearing the previous battle cannot undo it, and before the
        // attack is sent, so the type is known when the reply comes.
        battle->battleType = kBattleTypeAgainst;
        WorldMapRequests::get()->sendAgainst(m->targetId, 1, 0);
    } else if (m->targetId > 0) {
        engine::Node* top = response::topLayer(false);
        if (!top) return;
        // The loading cover is removed before the dialog opens on the same layer.
        response::hideLoading(top, 0);
        const bool overHud = dynamic_cast<HomeUINewLayer*>(top) != nullptr;
        const int32_t target = m->targetId;
        // When the revenge dialog opens over some other layer, the home HUD and the main bar stop
        // taking touches, so they cannot be pressed behind it. If the HUD itself is the top layer
        // this step is skipped, and both keep their touch state.
        if (!overHud) {
            if (engine::Node* hud = response::findDirect(kTagHomeUINewLayer)) TouchSwitch::setAcceptTouch(hud, false, true);
            if (engine::Node* bar = response::findSearched(kTagMainUINewLayer)) TouchSwitch::setAcceptTouch(bar, false, true);
        }
        presentTipsSmall(top, 0, [target](TipsSmall* d) {
            d->setTipType(kTipSmallRevenge, 0);
            d->tipValue = target;
        }, response::blockedBehind(top));
    }
}

void MinesResponses::onPVPEmailCountResponse(PacketPVPEmailCount* m) {
    // Stores the number and refreshes no badge; opening the report list sets it back to 0.
    Player::getInstance()->unreadBattleReports = m->unread;
}
