#pragma once
// The demo server's answers for the menu-bar functions and what they open, in a table of their own
// that the request lookup consults first. Each file of handlers declares its functions here.
#include "DemoRequests.h"
#include "Network/SocketInputStream.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/MessageBody.h"

namespace demo {

constexpr uint16_t kErrorNotEnoughStamina = 4;

// The old-style answers' reply callback, writing into the call.
inline auto replier(DemoCall& call) {
    return [&call](uint16_t replyId, const BodyWriter& b) { call.reply(replyId, b); };
}

// A reply body written piece by piece through the message declarations' wire descriptions, for the
// replies whose class reads its body by hand (a header, a count, then records).
class DeclaredBody {
public:
    DeclaredBody() { m_out.init(); }
    template <class Desc, class T>
    DeclaredBody& put(const T& record) {
        Desc::write(record, m_out);
        return *this;
    }
    DeclaredBody& count(size_t n) {
        body::Int32::put(m_out, static_cast<int32_t>(n));
        return *this;
    }
    std::vector<uint8_t> bytes() {
        const char* data = m_out.getBuffer();
        return std::vector<uint8_t>(data, data + m_out.size());
    }

private:
    SocketOutputStream m_out;
};

// The request's body read through its message's request declaration; false when it runs short.
template <class M>
bool readRequest(const DemoCall& call, M& message) {
    message.init();
    SocketInputStream in;
    in.init();
    in.fill(reinterpret_cast<const char*>(call.body.data()), static_cast<unsigned>(call.body.size()));
    M::Request::read(message, in);
    return !in.isShort();
}

// A new unread mail in the account's box, a minute after the latest one.
void deliverMail(S_DemoAccount& account, int32_t type, int32_t senderId, const std::string& senderName,
                 const std::string& title, const std::string& content);

// Puts `count` of an item into the bag (onto a slot of the same item, else the first free one) and
// pushes the slot (40602); false, nothing changed, when the bag is full.
bool grantItem(DemoCall& call, int32_t itemId, int32_t count);
// Whether grantItem can place the item.
bool bagHasRoomFor(const S_DemoAccount& account, int32_t itemId);
// Whether grantItem can place each of the (item id, count) pairs, and the grant of all of them.
bool bagHasRoomForAll(const S_DemoAccount& account, const std::vector<std::pair<int32_t, int32_t>>& items);
void grantAll(DemoCall& call, const std::vector<std::pair<int32_t, int32_t>>& items);

// The rows, ascending by request id.
std::span<const S_DemoHandler> demoMenuHandlers();
// The menu handler of a request id, or null.
DemoHandler demoMenuHandlerOf(uint16_t request);

// Smelting and the gem workshop (DemoUpgrades.cpp).
void answerSmeltList(DemoCall& call);         // 20612
void answerSmelt(DemoCall& call);             // 20613
void answerGemBag(DemoCall& call);            // 22901
void answerGemCompound(DemoCall& call);       // 22902

// Campaign progress (DemoCampaignProgress.cpp).
void answerCampaignList(DemoCall& call);      // 21001
void answerStageList(DemoCall& call);         // 21002
void answerStageBattle(DemoCall& call);       // 21003
void answerCampaignReward(DemoCall& call);    // 21004
void answerStageDetail(DemoCall& call);       // 21005
void answerMopup(DemoCall& call);             // 21006
void answerMopupCancel(DemoCall& call);       // 21007
void answerCampaignAll(DemoCall& call);       // 21008

// Chat and friends (DemoSocial.cpp).
void answerWorldChat(DemoCall& call);         // 20050
void answerCountryChat(DemoCall& call);       // 20051
void answerAllianceChat(DemoCall& call);      // 20052
void answerPrivateChat(DemoCall& call);       // 20053
void answerFriendList(DemoCall& call);        // 22801
void answerFriendAdd(DemoCall& call);         // 22802
void answerFriendRemove(DemoCall& call);      // 22803
void answerOnlineList(DemoCall& call);        // 22805

// Mail beyond the box itself (DemoMail.cpp).
void answerMailSend(DemoCall& call);          // 21304
void answerMailAttachments(DemoCall& call);   // 21307

// The battle reports and the playback of a stored battle (DemoReports.cpp).
void answerBattleReplay(DemoCall& call);      // 21305
void answerReports(DemoCall& call);           // 22301
void answerRevenge(DemoCall& call);           // 22302
void answerReportCount(DemoCall& call);       // 22303
void answerReportDelete(DemoCall& call);      // 22304

// The world map and the mines (DemoWorld.cpp).
void answerAttack(DemoCall& call);            // 20502
void answerMineWar(DemoCall& call);           // 20503
void answerSpiritWar(DemoCall& call);         // 20504
void answerWatchBattle(DemoCall& call);       // 20505
void answerRivals(DemoCall& call);            // 20508
void answerMineAreas(DemoCall& call);         // 20510
void answerMinePage(DemoCall& call);          // 20511
void answerMineOccupy(DemoCall& call);        // 20512
void answerMineDouble(DemoCall& call);        // 20513
void answerMineGiveUp(DemoCall& call);        // 20514
void answerMineNotices(DemoCall& call);       // 20515
void answerMineNoticeTaken(DemoCall& call);   // 20516
void answerWorldMaps(DemoCall& call);         // 20901
void answerMigration(DemoCall& call);         // 20903
void answerInvestment(DemoCall& call);        // 20904
void answerCityInfo(DemoCall& call);          // 20906
void answerGiveUpPlace(DemoCall& call);       // 20908
void answerHarvest(DemoCall& call);           // 20909

// Ranks and leaderboards (DemoRanks.cpp).
void answerRankReward(DemoCall& call);        // 21101
void answerRankState(DemoCall& call);         // 21102
void answerLeaderboard(DemoCall& call);       // 21901
void answerLeaderboardGift(DemoCall& call);   // 21902

// Exploration and the underground city (DemoExplore.cpp).
void answerExploreRecord(DemoCall& call);     // 21801
void answerExploreBag(DemoCall& call);        // 21802
void answerExploreTake(DemoCall& call);       // 21803
void answerExploreBegin(DemoCall& call);      // 21804
void answerExploreTime(DemoCall& call);       // 21805
void answerExploreTip(DemoCall& call);        // 21806
void answerUgInfo(DemoCall& call);            // 23301
void answerUgAdd(DemoCall& call);             // 23302
void answerUgEnter(DemoCall& call);           // 23303
void answerUgExit(DemoCall& call);            // 23304
void answerUgThrow(DemoCall& call);           // 23305
void answerUgCityEvent(DemoCall& call);       // 23306, 23307

// The alliance (DemoAlliance.cpp).
void answerLeagueCheck(DemoCall& call);       // 21702
void answerLeagueCreate(DemoCall& call);      // 21703
void answerLeagueJoin(DemoCall& call);        // 21704
void answerLeagueApplicants(DemoCall& call);  // 21705
void answerLeagueAgree(DemoCall& call);       // 21706
void answerLeagueBadgeUp(DemoCall& call);     // 21707
void answerLeagueLeave(DemoCall& call);       // 21708
void answerLeagueRemove(DemoCall& call);      // 21709
void answerLeagueMembers(DemoCall& call);     // 21710
void answerLeagueBadgeText(DemoCall& call);   // 21711
void answerLeagueDescription(DemoCall& call); // 21712
void answerLeagueTechs(DemoCall& call);       // 21713
void answerLeagueTech(DemoCall& call);        // 21714
void answerLeagueDonate(DemoCall& call);      // 21715
void answerLeagueDefaultTech(DemoCall& call); // 21716
void answerLeagueOwner(DemoCall& call);       // 21717
void answerLeagueStrength(DemoCall& call);    // 21719
void answerLeagueMail(DemoCall& call);        // 21720
void answerLeagueMakeJob(DemoCall& call);     // 21721

// The alliance war (DemoAllianceWar.cpp).
void answerWarMines(DemoCall& call);          // 22602
void answerWarRewardInfo(DemoCall& call);     // 22603
void answerWarTakeProp(DemoCall& call);       // 22604
void answerWarMove(DemoCall& call);           // 22605
void answerWarBattles(DemoCall& call);        // 22606
void answerWarArmies(DemoCall& call);         // 22607
void answerWarRanking(DemoCall& call);        // 22608
void answerWarWinsRanking(DemoCall& call);    // 22609
void answerWarRankReward(DemoCall& call);     // 22610
void answerWarSilver(DemoCall& call);         // 22611
void answerWarSummon(DemoCall& call);         // 22612
void answerWarOrder(DemoCall& call);          // 22613
void answerWarRules(DemoCall& call);          // 22614
void answerWarWinsReward(DemoCall& call);     // 22615
void answerWarFailed(DemoCall& call);         // 22616

// Tasks (DemoTasks.cpp).
void answerTaskList(DemoCall& call);          // 21501
void answerTaskClaim(DemoCall& call);         // 21502
void answerDailyList(DemoCall& call);         // 21503
void answerDailyClaim(DemoCall& call);        // 21504

// The shops, the black market and VIP (DemoShopVip.cpp).
void answerVipCheck(DemoCall& call);          // 21401
void answerBuyTrainingSeat(DemoCall& call);   // 21402
void answerBuyBuildingQueue(DemoCall& call);  // 21403
void answerBuyHeroSeat(DemoCall& call);       // 21404
void answerShopList(DemoCall& call);          // 22501
void answerShopBuy(DemoCall& call);           // 22502
void answerBlackMarketRotate(DemoCall& call); // 22503

// Gifts, welfare and activities (DemoRewards.cpp).
void answerGiftCheck(DemoCall& call);         // 21601
void answerGiftGet(DemoCall& call);           // 21602

// Gift codes and the invitation (DemoGiftCodes.cpp).
void answerGiftCodeList(DemoCall& call);      // 21606
void answerGiftCodeRedeem(DemoCall& call);    // 21607
void answerBindInvite(DemoCall& call);        // 21608
void answerBindList(DemoCall& call);          // 21609
void answerBindGift(DemoCall& call);          // 21610
void answerBindInfo(DemoCall& call);          // 21611
void answerWelfareInfo(DemoCall& call);       // 23510
void answerWelfareReward(DemoCall& call);     // 23511
void answerLoginDays(DemoCall& call);         // 23520
void answerLoginDayGet(DemoCall& call);       // 23521
void answerSignInInfo(DemoCall& call);        // 23530
void answerSignIn(DemoCall& call);            // 23531
void answerSignInReward(DemoCall& call);      // 23532
void answerPowerGiftInfo(DemoCall& call);     // 23540
void answerPowerGift(DemoCall& call);         // 23541
void answerDailyRewardInfo(DemoCall& call);   // 23550
void answerDailyReward(DemoCall& call);       // 23551 to 23554
void answerMonthCardInfo(DemoCall& call);     // 23560
void answerMonthCardGet(DemoCall& call);      // 23561
void answerNotices(DemoCall& call);           // 20009
void answerNoticeReward(DemoCall& call);      // 20010
void answerRechargeActivities(DemoCall& call); // 23501
void answerWonderfulActivities(DemoCall& call); // 23502
void answerAnnouncements(DemoCall& call);     // 23504
void answerRechargeActivity(DemoCall& call);  // 23505
void answerWonderfulActivity(DemoCall& call); // 23506
void answerSpendActivity(DemoCall& call);     // 23507
void answerSpendTier(DemoCall& call);         // 23508

// The elite and team dungeons (DemoDungeons.cpp).
void answerTeamDetail(DemoCall& call);        // 22002
void answerTeamCreate(DemoCall& call);        // 22003
void answerTeamJoin(DemoCall& call);          // 22004
void answerTeamQuit(DemoCall& call);          // 22005
void answerTeamKick(DemoCall& call);          // 22006
void answerTeamDissolve(DemoCall& call);      // 22007
void answerTeamFormations(DemoCall& call);    // 22008
void answerTeamFormationActive(DemoCall& call); // 22009
void answerTeamFormationMove(DemoCall& call); // 22010
void answerTeamInvite(DemoCall& call);        // 22011
void answerTeamRefuse(DemoCall& call);        // 22012
void answerTeamAccept(DemoCall& call);        // 22013
void answerTeamStart(DemoCall& call);         // 22015
void answerTeamLobbyLeft(DemoCall& call);     // 22016
void answerEliteCampaigns(DemoCall& call);    // 22201
void answerEliteStages(DemoCall& call);       // 22202
void answerEliteBattle(DemoCall& call);       // 22203
void answerEliteDetail(DemoCall& call);       // 22204
void answerEliteAll(DemoCall& call);          // 22205

// The arena and the world boss (DemoArenaBoss.cpp).
void answerArenaInfo(DemoCall& call);         // 23001
void answerArenaChallenge(DemoCall& call);    // 23003
void answerArenaTakeReward(DemoCall& call);   // 23004
void answerArenaTiers(DemoCall& call);        // 23005
void answerArenaAdd(DemoCall& call);          // 23006
void answerBossRanking(DemoCall& call);       // 23101
void answerBossLeague(DemoCall& call);        // 23102
void answerBossAttack(DemoCall& call);        // 23103
void answerBossRankReward(DemoCall& call);    // 23104
void answerBossBuyAttack(DemoCall& call);     // 23105

}  // namespace demo
