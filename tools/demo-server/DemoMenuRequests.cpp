/*
 * Maps request ids to the functions that answer them through one sorted constant table, and holds
 * the shared steps for changing the bag and the mail box. A lookup is a binary search in that
 * table, so the order of its rows matters and is checked at compile time. The bag functions rest
 * on one slot choice: the room checks ask it without changing anything, while a grant asks it
 * again, changes the account and pushes the slot to the client. Delivering a mail changes the
 * account but sends nothing.
 */
#include "DemoMenuRequests.h"

#include <algorithm>
#include <iterator>

#include "DemoProtocol.h"
#include "Protocol/Package/PackageMessages.h"

namespace demo {
namespace {

// One row per request; a new answer is a row here and its function in the feature's file.
constexpr S_DemoHandler kMenuHandlers[] = {
    {20009, answerNotices},        {20010, answerNoticeReward},   {20050, answerWorldChat},
    {20051, answerCountryChat},    {20052, answerAllianceChat},   {20053, answerPrivateChat},
    {20502, answerAttack},         {20503, answerMineWar},        {20504, answerSpiritWar},
    {20505, answerWatchBattle},    {20508, answerRivals},         {20510, answerMineAreas},      {20511, answerMinePage},
    {20512, answerMineOccupy},     {20513, answerMineDouble},     {20514, answerMineGiveUp},
    {20515, answerMineNotices},    {20516, answerMineNoticeTaken},
    {20612, answerSmeltList},      {20613, answerSmelt},          {20901, answerWorldMaps},      {20903, answerMigration},      {20904, answerInvestment},
    {20906, answerCityInfo},       {20908, answerGiveUpPlace},    {20909, answerHarvest},
    {21001, answerCampaignList},   {21002, answerStageList},      {21003, answerStageBattle},
    {21004, answerCampaignReward}, {21005, answerStageDetail},    {21006, answerMopup},
    {21007, answerMopupCancel},    {21008, answerCampaignAll},
    {21101, answerRankReward},     {21102, answerRankState},      {21304, answerMailSend},       {21305, answerBattleReplay},
    {21307, answerMailAttachments}, {21401, answerVipCheck},       {21402, answerBuyTrainingSeat},
    {21403, answerBuyBuildingQueue}, {21404, answerBuyHeroSeat},    {21501, answerTaskList},
    {21502, answerTaskClaim},      {21503, answerDailyList},      {21504, answerDailyClaim},
    {21601, answerGiftCheck},      {21602, answerGiftGet},
    {21606, answerGiftCodeList},   {21607, answerGiftCodeRedeem}, {21608, answerBindInvite},
    {21609, answerBindList},       {21610, answerBindGift},       {21611, answerBindInfo},        {21702, answerLeagueCheck},
    {21703, answerLeagueCreate},   {21704, answerLeagueJoin},     {21705, answerLeagueApplicants},
    {21706, answerLeagueAgree},    {21707, answerLeagueBadgeUp},  {21708, answerLeagueLeave},
    {21709, answerLeagueRemove},   {21710, answerLeagueMembers},  {21711, answerLeagueBadgeText},
    {21712, answerLeagueDescription}, {21713, answerLeagueTechs},    {21714, answerLeagueTech},
    {21715, answerLeagueDonate},   {21716, answerLeagueDefaultTech}, {21717, answerLeagueOwner},
    {21719, answerLeagueStrength}, {21720, answerLeagueMail},     {21721, answerLeagueMakeJob},
    {21801, answerExploreRecord},  {21802, answerExploreBag},     {21803, answerExploreTake},
    {21804, answerExploreBegin},   {21805, answerExploreTime},    {21806, answerExploreTip},
    {21901, answerLeaderboard},    {21902, answerLeaderboardGift}, {22002, answerTeamDetail},
    {22003, answerTeamCreate},     {22004, answerTeamJoin},       {22005, answerTeamQuit},
    {22006, answerTeamKick},       {22007, answerTeamDissolve},   {22008, answerTeamFormations},
    {22009, answerTeamFormationActive}, {22010, answerTeamFormationMove}, {22011, answerTeamInvite},
    {22012, answerTeamRefuse},     {22013, answerTeamAccept},     {22015, answerTeamStart},
    {22016, answerTeamLobbyLeft},      {22201, answerEliteCampaigns}, {22202, answerEliteStages},
    {22203, answerEliteBattle},    {22204, answerEliteDetail},    {22205, answerEliteAll},
    {22301, answerReports},        {22302, answerRevenge},        {22303, answerReportCount},
    {22304, answerReportDelete},
    {22501, answerShopList},       {22502, answerShopBuy},        {22503, answerBlackMarketRotate},
    {22602, answerWarMines},       {22603, answerWarRewardInfo},  {22604, answerWarTakeProp},
    {22605, answerWarMove},        {22606, answerWarBattles},     {22607, answerWarArmies},
    {22608, answerWarRanking},     {22609, answerWarWinsRanking}, {22610, answerWarRankReward},
    {22611, answerWarSilver},      {22612, answerWarSummon},      {22613, answerWarOrder},
    {22614, answerWarRules},       {22615, answerWarWinsReward},  {22616, answerWarFailed},
    {22801, answerFriendList},     {22802, answerFriendAdd},      {22803, answerFriendRemove},
    {22805, answerOnlineList},     {22901, answerGemBag},         {22902, answerGemCompound},     {23001, answerArenaInfo},      {23003, answerArenaChallenge},
    {23004, answerArenaTakeReward}, {23005, answerArenaTiers},     {23006, answerArenaAdd},
    {23101, answerBossRanking},    {23102, answerBossLeague},     {23103, answerBossAttack},
    {23104, answerBossRankReward}, {23105, answerBossBuyAttack},  {23301, answerUgInfo},
    {23302, answerUgAdd},          {23303, answerUgEnter},        {23304, answerUgExit},
    {23305, answerUgThrow},        {23306, answerUgCityEvent},    {23307, answerUgCityEvent},        {23501, answerRechargeActivities}, {23502, answerWonderfulActivities},
    {23504, answerAnnouncements},  {23505, answerRechargeActivity}, {23506, answerWonderfulActivity},
    {23507, answerSpendActivity},  {23508, answerSpendTier},      {23510, answerWelfareInfo},
    {23511, answerWelfareReward},  {23520, answerLoginDays},      {23521, answerLoginDayGet},
    {23530, answerSignInInfo},     {23531, answerSignIn},         {23532, answerSignInReward},
    {23540, answerPowerGiftInfo},  {23541, answerPowerGift},      {23550, answerDailyRewardInfo},
    {23551, answerDailyReward},    {23552, answerDailyReward},    {23553, answerDailyReward},
    {23554, answerDailyReward},    {23560, answerMonthCardInfo},  {23561, answerMonthCardGet},
};
// The lookup's binary search needs ascending ids, so a row added out of order stops the build
// instead of making some requests unfindable. Equal neighbours pass this check, and the lookup
// would then return the first of them.
static_assert(std::is_sorted(std::begin(kMenuHandlers), std::end(kMenuHandlers),
                             [](const S_DemoHandler& a, const S_DemoHandler& b) { return a.request < b.request; }));

// The slot the package keeps for the worn armour piece.
constexpr int32_t kKeptSlot = 3;

// The slot an item goes to: one holding it already, else the first free one; -1 when full.
int32_t slotFor(const S_DemoAccount& account, int32_t itemId) {
    // A piece of equipment takes a slot of its own; other items stack.
    if (!isEquipmentId(itemId))
        for (const S_PackItem& item : account.bag)
            if (item.itemId == itemId && item.count > 0) return item.slot;
    // Rows with a count of 0 do not occupy their slot. With a capacity of 5 and slots 0, 1 and 2
    // in use, slot 3 is passed over and the result is 4.
    for (int32_t slot = 0; slot < account.packageCapacity; ++slot) {
        if (slot == kKeptSlot) continue;
        bool used = false;
        for (const S_PackItem& item : account.bag) used = used || (item.slot == slot && item.count > 0);
        if (!used) return slot;
    }
    return -1;
}

}  // namespace

void deliverMail(S_DemoAccount& account, int32_t type, int32_t senderId, const std::string& senderName,
                 const std::string& title, const std::string& content) {
    S_EmailDetails mail;
    // The new id is one above the highest in the box: ids 4 and 9 give 10, and an empty box gives
    // 1. If 9 was deleted before, the next mail gets 5.
    mail.id = 1;
    for (const S_EmailDetails& m : account.mails) mail.id = std::max(mail.id, m.id + 1);
    mail.type = type;
    // Counted from the last mail in the list, so appended mails keep rising times; the first one
    // in an empty box gets 0.
    mail.time = account.mails.empty() ? 0 : account.mails.back().time + 60;
    mail.senderId = senderId;
    mail.senderName = senderName;
    mail.title = title;
    mail.content = content;
    account.mails.push_back(mail);
    // An empty entry keeps the attachments in step with the mails, since the mail handlers find
    // them by the mail's index.
    account.attachments.emplace_back();
}

// Uses the same slot choice as the grant, so a yes here holds as long as the bag is unchanged in
// between.
bool bagHasRoomFor(const S_DemoAccount& account, int32_t itemId) { return slotFor(account, itemId) >= 0; }

// Stops at the first item without a slot; an empty list counts as having room.
bool bagHasRoomForAll(const S_DemoAccount& account, const std::vector<std::pair<int32_t, int32_t>>& items) {
    return std::all_of(items.begin(), items.end(), [&](const auto& item) { return bagHasRoomFor(account, item.first); });
}

// The pairs are granted in list order, each against the bag as the earlier ones left it. A second
// pair of the same stackable item therefore lands on the slot the first one opened, and each
// successful grant pushes its own update.
void grantAll(DemoCall& call, const std::vector<std::pair<int32_t, int32_t>>& items) {
    for (const auto& [itemId, count] : items) grantItem(call, itemId, count);
}

bool grantItem(DemoCall& call, int32_t itemId, int32_t count) {
    const int32_t slot = slotFor(call.account, itemId);
    if (slot < 0) return false;
    S_PackItem* item = call.account.itemInSlot(slot);
    if (item) {
        item->count += count;
    } else {
        // A used-up row with a count of 0 may still carry this slot number, because the slot
        // choice treats it as free. Removing it first keeps a single row for the slot.
        std::erase_if(call.account.bag, [&](const S_PackItem& i) { return i.slot == slot; });
        call.account.bag.push_back({slot, itemId, count});
        // The erase and the insertion can move the bag's rows, so the pointer is taken from the
        // new last row only now.
        item = &call.account.bag.back();
    }
    PacketUpdatePack update;
    update.init();
    update.entry.slot = item->slot;
    update.entry.itemId = item->itemId;
    // The push carries the slot's new total, not the amount added: 5 held and 3 granted sends 8.
    update.entry.count = item->count;
    call.reply(40602, replyBody(update));
    return true;
}

// The span views the constant table itself without copying it, so it stays valid for the whole
// run.
std::span<const S_DemoHandler> demoMenuHandlers() { return kMenuHandlers; }

DemoHandler demoMenuHandlerOf(uint16_t request) {
    const auto* it = std::lower_bound(std::begin(kMenuHandlers), std::end(kMenuHandlers), request,
                                      [](const S_DemoHandler& h, uint16_t id) { return h.request < id; });
    // The search stops at the first row whose id is not below the request, which need not be a
    // match: 20011 lands on the row for 20050 and gives null. An id above the last row gives the
    // end, so that is tested before the row is read.
    return it != std::end(kMenuHandlers) && it->request == request ? it->handler : nullptr;
}

}  // namespace demo
