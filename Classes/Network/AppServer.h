#pragma once
// The sending side of the client: connects on creation, runs the receive and send threads, and
// drives the two main-thread timers (parse and execute every 0.1 s, heartbeat every 5 s). It is a
// node that is never added to a scene; it is entered by hand so that its timers fire.
//
// Threads: the receive thread waits 100 ms, then reads the newest connection's socket once; the
// send thread sleeps until woken, then flushes every 100 ms and goes back to sleep after ten empty
// passes. Stopping is cooperative: each pair has an eventfd that ends the pause and any wait on a
// socket, and stopping joins both threads.
#include <cstdint>
#include <memory>
#include <string>

#include "Network/ClientConnect.h"
#include "Network/MessageIds.h"
#include "Protocol/Message.h"
#include "engine/Node.h"

class Packet;
template <class M, uint16_t Id>
class Outgoing;

// Wakes the send thread (every sender after a request was framed or held).
void wakeSendThread();

class AppServer : public engine::Node {
public:
    static constexpr float kProcessInterval = 0.1f;
    static constexpr float kHeartbeatInterval = 5.0f;
    static constexpr int kIdlePasses = 10;

    AppServer();
    ~AppServer() override;

    // Connects to the current server address and, when connected, sends the handshake.
    bool init() override;
    virtual void initConnect(E_ConnetStatus kind);
    virtual void restartThread(bool restart);
    virtual void stopConnect(bool stopThreads, E_ConnetStatus kind, bool all);

    void processInMainThread(float dt);
    void heartbeatInMainThread(float dt);
    // One flush or one socket read on the main thread; nothing schedules them.
    void sendInMainThread(float dt);
    void recvInMainThread(float dt);

    virtual int initOffline() { return 1; }
    virtual int checkNet() { return 0; }
    virtual int checkHeartbeat() { return 1; }
    virtual int connectOverTime() { return -1; }

    // 29999, only while the client is online.
    virtual int sendHeartBeat(void* data);
    // 29999 forwards to sendHeartBeat; other ids do nothing. Returns 1.
    virtual int sendRequest(unsigned short id, void* data);
    // The handshake 20012.
    virtual int sendGetHandle();
    // 11023 with the text (the int32 before it is never set).
    virtual int sendTest(const std::string& text);

    // ---- reconnection and session resume
    // A new connection to the current address, then the older one closed, then the handshake.
    virtual void restartConnect();
    // 20004: resumes the game session after a reconnection.
    virtual int sendReconnect(int playerId, const std::string& roleName);

    // ---- login, zone choice, role creation and game entry
    // The password travels as the login server's protocol asks; it is wiped from the shared
    // message as soon as the frame is written (or held) and never logged.
    virtual int sendRegist(const std::string& account, const std::string& password);
    virtual int sendLogin(const std::string& account, const std::string& password);
    virtual int sendCheckBIZNew(int channel, int userId, const std::string& text);
    // Sends nothing for an empty text.
    virtual int sendCheckBIZ(int channel, const std::string& text, const char* data, int length);
    virtual int sendGZoneList();
    virtual int sendLastGZone(const std::string& account, int zoneId);
    virtual int sendGetPlayer(int accountId, int zoneId, int id);
    virtual int sendCreatePlayer(int accountId, const std::string& accountName, const std::string& roleName, int flag,
                                 int zoneId);
    virtual int sendGSInfo();
    virtual int sendNewPName(int playerId, const std::string& name);
    virtual int sendNewPWarrior(int playerId, int heroId);
    virtual int sendEnterGame(int playerId, const std::string& name);
    virtual int sendLogoff();

    // ---- the game information asked for after entering the game
    virtual int sendWarriorList(int playerId);
    virtual int sendGetPack();
    virtual int sendWarriorEquiment();
    virtual int sendPVPEmailCount();
    virtual int sendTipAdventure();

    // ---- player state, tutorial, country, activities, anti-addiction, push token
    virtual int sendTutorial(short step);
    virtual int sendPowerTime();
    virtual int sendCountryInfo();
    virtual int sendChooseCountry(int countryId);
    virtual int sendGetActivityList(int noticeId);
    virtual int sendGetActReward(int noticeId);
    virtual int sendAddictionCheck();
    virtual int sendAddictionUndo();
    virtual int sendDeviceToken(unsigned int value, const std::string& firstText, const std::string& secondText);
    virtual int sendGetAPN();
    virtual int sendSetAPN(int a, int* b);
    virtual int sendUpdatePlayerInfo();

    // ---- battle records and the returns after a battle
    virtual int sendPVE(short mode, short stage);
    virtual int sendAggressionList(int request);
    virtual int sendMineInfo(int kind, int area, int page);
    virtual int sendMFBList();
    virtual int sendLeagueWarMineInfo();
    virtual int sendUgCityEnter(int entrance);
    // ---- asked from several screens: the mine areas and the task check
    virtual int sendMineList();
    virtual int sendMissionCheck();
    // ---- the task panel's claims and daily list
    virtual int sendGetTaskReward(int taskId);
    virtual int sendDaylyMission();
    virtual int sendDaylyFinished(int daylyId, int mode);
    // ---- campaign stages
    virtual int sendLevelBattle(int campaign, int stage, bool forced, bool lowHpFight);
    // ---- what the home city asks of other features (training ground, formations, mines, smelting,
    // gifts, league war, gems, arena, world boss, underground city)
    virtual int sendViewWariorList();
    virtual int sendEmbattleList();
    virtual int sendReceieTip();
    virtual int sendGetSmeltList();
    virtual int sendGiftCheck(int refreshFlag, int kind);
    virtual int sendLeagueWarInfo();
    virtual int sendLeagueWarRank(int page, int pageSize);
    virtual int sendGetGemPack();
    virtual int sendArenaInfo();
    virtual int sendGetWorldBoss();
    virtual int sendUgCityInfo();
    virtual int sendCampList();
    virtual int sendCampAll();
    virtual int sendLevelList(int campaign);
    virtual int sendLevelDetail(int campaign, int stage);
    virtual int sendLevelClear(int campaign);
    // A rounds argument of 0 goes out as -1 (none chosen).
    virtual int sendLevelMopup(int campaign, int stage, int rounds);
    virtual int sendCancelMopup(int campaign, int stage);
    virtual int sendStrategyList(int kind, int stage);
    virtual int sendBattleObserve(int replayId, int key);
    // ---- the tavern
    virtual int sendBPubUnlock();
    virtual int sendBPubFired();
    virtual int sendBPubEnlistId(int mode, int heroId);
    virtual int sendFiredWarrior(int heroId);
    virtual int sendWarriorInfo(int heroId);
    // ---- the hero screen: practice and rebirth figures, the seat and record requests without a
    // caller, taking a worn piece off
    virtual int sendPracticeInfo(int heroId);
    virtual int sendAddWarrior();
    virtual int sendReplaceWarrior();
    virtual int sendPracticeMax(int heroId);
    virtual int sendRebirthInfo(int heroId);
    virtual int sendTakeEquiment(int heroId, int part, int itemId);
    // ---- the forge's strengthening and the skill store's capacity
    virtual int sendStrengthenFromB(int packageIndex, int itemId, int mode);
    virtual int sendStrengthenFromW(int heroId, int part, int itemId, int mode);
    virtual int sendBuyDebrisSize();
    // ---- the college (learning, invention, fragment store), the forge's rate and the training ground
    // 21208 when `choice` is true, else 21202.
    virtual int sendLearnSkills(int heroId, bool choice);
    virtual int sendLearnSkillsCount(int bookKind);
    virtual int sendInventSkills(int bookKind);
    virtual int sendInventSkillsInfo(int bookKind);
    virtual int sendPreDebrisSize();
    virtual int sendDeleteDebris(int bookKind, int cardKind);
    virtual int sendStrengthenRate();
    virtual int sendTaniningWarrior(int mode, int heroId);
    virtual int sendBBuySeat(int mode);
    // ---- the VIP shop: training seat, hero seat, stamina (0 asks the price, 1 buys)
    virtual int sendBuyTraining();
    virtual int sendAddWarriorSeat();
    virtual int sendAddPower(int argument);
    virtual int sendBuyBuilding();
    virtual int sendVipCheck();
    virtual int sendShopList(int shopTab);
    // ---- recharge switch, shop purchase (entry, count, tab, price kind) and black-market rotation
    virtual int sendRechargeEnable();
    virtual int sendShopBuy(int entryId, int count, int shopTab, int priceKind);
    virtual int sendShopBlack();
    // ---- the alliance list and the player's own alliance
    virtual int sendLeagueList(int page, int pageSize);
    virtual int sendLeagueOwnerId();
    virtual int sendLeagueCheck(int leagueId);
    virtual int sendLeagueCreate(const std::string& name, const std::string& description);
    virtual int sendLeagueJoin(int leagueId);
    virtual int sendLeagueApplyList();
    virtual int sendLeagueAgree(int applicantId, int decision);
    virtual int sendLeagueIconUp();
    virtual int sendLeagueLeave();
    virtual int sendLeagueRemove(int memberId);
    virtual int sendLeagueMembers();
    virtual int sendLeagueIconChange(const std::string& name);
    virtual int sendLeagueDesChange(const std::string& description);
    virtual int sendLeagueTechList();
    virtual int sendLeagueTechInfo(int techId);
    virtual int sendLeagueTechDonate(int techId, int silver);
    virtual int sendLeagueTechDefault(int techId);
    virtual int sendLeagueStrength(int memberId);
    virtual int sendLeagueMakeJob(int memberId);
    // ---- what the home HUD's buttons ask (battle reports, gift codes, invitations, exploration,
    // the alliance-war overview); the war ranking's page counts from 0 here, from 1 on the wire
    virtual int sendViewPVPEmail();
    virtual int sendGiftCodeCheck();
    virtual int sendBindList();
    virtual int sendGetAdventureTime();
    virtual int sendLeagueWarINReward();
    virtual int sendLeagueWarWinCountRank(int page, int pageSize);
    virtual int sendLeagueFailedCount();
    // ---- the alliance war's screen, mine board, battlefield and rules (AppServerLeagueWar.cpp)
    virtual int sendLeagueWarINRewardGet();
    virtual int sendLeagueWarMove(int mine);
    virtual int sendLeagueWarCheck(int mine, int page, int pageSize);
    virtual int sendLeagueWarArmy(int mine, int page, int pageSize);
    virtual int sendLeagueWarRankRewardGet();
    virtual int sendLeagueWarGetSilver();
    virtual int sendLeagueWarSummu(int mine, int troops);
    virtual int sendLeagueWarOrder(int mine);
    virtual int sendLeagueWarHelpInfo();
    // ---- the invitation, the gift codes and the official activities
    virtual int sendBindInvite(int code);
    virtual int sendBindGift(int friendId, int level);
    virtual int sendBindInfo();
    virtual int sendGetGiftCode(const std::string& code);
    virtual int sendActivityRechargeCheck();
    virtual int sendActivityWonderfulCheck();
    virtual int sendAnnouncementCheck();
    virtual int sendGetActivityRecharge(int id);
    virtual int sendGetActivityWonderful(int id);
    // ---- the world map, its mines and the attacks on players
    virtual int sendAgainst(int targetId, int attackKind, int confirm);
    virtual int sendWarInfo(int first, int second);
    virtual int sendMineFighting(int targetId, int source);
    virtual int sendDoubleMine(int slotId);
    virtual int sendGiveUpMine(int slotId);
    virtual int sendReceiveOutput(int noticeId);
    virtual int sendWorldMapList();
    virtual int sendMapInvest(int mapId, int amount);
    virtual int sendWorldMapInfo(int mapId);
    virtual int sendMapRemoval(int mapId);
    virtual int sendAreaList(int areaId, int page);
    virtual int sendSpiritList(int areaId, int page);
    virtual int sendCityInfo(int first, int second);
    virtual int sendGiveUp(int first, int second, int third);
    virtual int sendHarvest(int first, int second, int third);
    // ---- team and elite dungeons
    virtual int sendMFBInviteRefuse(int dungeonId, int teamId, bool checked);
    virtual int sendSFBBattle(int campaignId, int stageId, bool lowHpFight);
    virtual int sendSFBAll();
    virtual int sendMFBDetail(int dungeonId);
    virtual int sendMFBCreate(int dungeonId, int powerLimit, int allianceOnly, int heroId);
    virtual int sendMFBJoin(int dungeonId, int teamId, int heroId);
    virtual int sendMFBQuit();
    virtual int sendMFBKicked(int value, const std::string& text);
    virtual int sendMFBDissolution();
    virtual int sendMFBViewEmbattle();
    virtual int sendMFBActiveEmbattle(int embattleId);
    virtual int sendMFBEmbattle(int embattleId, int fromSlot, int toSlot, int memberTag);
    virtual int sendMFBInvite();
    virtual int sendMFBInviteAccept(int dungeonId, int teamId, int heroId, bool fourth);
    virtual int sendMFBStart();
    virtual int sendMFBRemove();
    virtual int sendSFBCamp();
    virtual int sendSFBList(int campaignId);
    virtual int sendSFBDetail(int campaignId, int stageId);
    // ---- the month card
    virtual int sendGetMouthCard();
    // ---- the gift claims and the welfare pages (AppServerGifts.cpp)
    virtual int sendGetFRchGift(int kind);
    virtual int sendGiftConsumeCheck();
    virtual int sendGetConsumeProfit(int tierId);
    virtual int sendCheckWelfareInfo();
    virtual int sendGetWelfareReward(int entryId);
    virtual int sendLoginGiftInfo();
    virtual int sendGetLoginGift(int activityId, int vipLevel);
    virtual int sendRegisterCheck();
    virtual int sendDoRegister();
    virtual int sendGetRegisterReward(int daysRequired);
    virtual int sendGiftPowerCheck();
    virtual int sendGiftPowerReward(int threshold);
    virtual int sendDailyRewardCheck();
    virtual int sendGetDailyRewardVip();
    virtual int sendGetDailyRewardLeague();
    virtual int sendGetDailyRewardGuanqia();
    virtual int sendGetDailyRewardMouthCard();
    virtual int sendMouthCardCheck();
    // ---- the home city: building list, building checks, levy, market, laboratory, queues, houses
    virtual int sendBuildingList(int playerId);
    // Also remembers the build id as the one whose check reply is awaited.
    virtual int sendBuildingCheck(int ownerId, int buildId, int buildingType);
    virtual int sendBToCityLevy(int playerId);
    virtual int sendBGetLevy(int ownerId, short levyKind);
    virtual int sendBLevyEvent(int ownerId, short choice);
    virtual int sendBAvoidWar(int ownerId, short firstOption, short secondOption);
    virtual int sendBuildOrUp(int ownerId, int buildId, int buildingType);
    virtual int sendBAlchemyFree(int first, int second, int third);
    virtual int sendBMarketCheck(int ownerId);
    virtual int sendBMarketBusy(int ownerId, short action, int amount);
    virtual int sendBTechnology();
    virtual int sendBTechStudy(int technologyId);
    // The node tag stays in the message for the reply; only build id and type are sent.
    virtual int sendCompensation(int buildId, int buildingType, int nodeTag);
    virtual int sendGetArray();
    virtual int sendClearArray(int queueId, int queueType);
    virtual int sendGetFreeOfWar();
    virtual int sendGetLevyCount();
    virtual int sendBuySilver(int gold);
    virtual int sendHouseEarnList();
    // Only the ten houses (build ids 2 to 11) have an income slot: another id sends nothing (0).
    virtual int sendHouseEarn(int buildId);

    // ---- chat, friends and mail
    virtual int sendChatWorld(int senderId, const std::string& senderName, const std::string& text);
    virtual int sendChatCountrie(int countryId, int senderId, const std::string& senderName, const std::string& text);
    virtual int sendChatAlliance(int allianceId, int senderId, const std::string& senderName, const std::string& text);
    virtual int sendChatPrivate(int receiverId, int senderId, const std::string& receiverName,
                                const std::string& senderName, const std::string& text);
    virtual int sendFriendList(int page, int pageSize);
    virtual int sendOnlineList(int page, int pageSize);
    virtual int sendFriendAdd(int playerId);
    virtual int sendFriendRemove(int playerId);
    virtual int sendEmailList(int type, int start, int count);
    virtual int sendEmailDetails(int mailId);
    virtual int sendDelEmail(int mailId);
    virtual int sendEmail(int receiverId, const std::string& title, const std::string& content);
    virtual int sendEmailCount(int value);
    virtual int sendEmailItems(int claimId);
    // The battle record first, the replay kind second; the kind goes first on the wire.
    virtual int sendWarEmail(int recordId, int kind);
    // ---- the mine fights nobody calls, the rank reward, the battle reports' revenge and delete
    virtual int sendMineWar(int first, int second);
    virtual int sendSpiritWar(int first, int second);
    virtual int sendGetReward();
    virtual int sendRankState();
    virtual int sendRevenge(int reportId);
    virtual int sendPVPDelete(int reportId);
    virtual int sendLeagueEmail(const std::string& title, const std::string& content);
    // ---- exploration, its reward bag and the underground city
    virtual int sendAdventureRecord();
    virtual int sendAdventurePackage(int start, int count);
    virtual int sendGetPackageItems(int entryId);
    virtual int sendAdventureBegin(int tier, int mode);
    virtual int sendUgCityAdd();
    virtual int sendUgCityExit();
    virtual int sendUgCityStart(int startTag);
    // Only 23306 and 23307 are sent; another id sends nothing (0).
    virtual int sendUgCityEvent(int id);

    // ---- formations: activate, place, take off, move (seats 1 .. 9)
    virtual int sendEmbattleActive(int embattleId);
    virtual int sendEmbattleIn(int embattleId, int seat, int heroId);
    virtual int sendEmbattleOut(int embattleId, int heroId, int seat);
    virtual int sendEmbattleMove(int embattleId, int heroId, int fromSeat, int toSeat);
    // ---- the inventory: sell, use (one or several) on the current hero, expand, tidy, equip best
    virtual int sendSaleItem(int slot, int itemId, int count);
    virtual int sendUseItem(int slot, int itemId, int heroId);
    virtual int sendUseItemWithNum(int slot, int itemId, int heroId, int count);
    virtual int sendAddPack();
    virtual int sendQuickEquip(int heroId);
    virtual int sendPackReform();
    // ---- hero practice and rebirth
    virtual int sendPractice(int heroId, int practiceType, int practiceMode);
    // Sends the first, third and fourth arguments (hero, type, mode); the others are not sent.
    virtual int sendBattlePractice(int heroId, int unused1, int practiceType, int practiceMode, int unused2,
                                   int unused3, int unused4);
    virtual int sendSkillsPractice(int heroId, int unused1, int practiceType, int practiceMode, int unused2,
                                   int unused3, int unused4);
    // 20214 keeps the rolled practice, 20219 discards it; another id sends nothing (0).
    virtual int sendPracticeReplace(int requestId, int heroId, int practiceType);
    virtual int sendRebirth(int heroId);
    virtual int sendWarriorRebirth(int heroId);
    virtual int sendRebirthAuto(int heroId);
    virtual int sendRebirthDown(int heroId);
    // ---- magic stones, smelting and gems
    virtual int sendMagicStoneOutput();
    virtual int sendMagicStoneCall(int summoner);
    virtual int sendMagicStonePickup(int cell);
    virtual int sendMagicStoneSell(int cell, int source);
    virtual int sendMagicStonePackage(int place);
    virtual int sendMagicStoneEquip(int fromPlace, int fromCell, int toPlace, int toCell);
    // The count is cut to 6 (-1 stays: fuse all, no cells); only that many cells are read.
    virtual int sendMagicStoneFusion(int count, int mainCell, const int* cells);
    virtual int sendSmelt(int recipeId);
    virtual int sendProcessGem(int gemId, int mode);
    virtual int sendSettingGem(int gemId, int heroId, int part);
    virtual int sendRemoveGem(int heroId, int part);
    // ---- the arena, the world boss, the leaderboards and another player's hero
    virtual int sendArenaRanking(int group);
    virtual int sendArenaMatch();
    virtual int sendArenaGetReward();
    virtual int sendArenaViewReward();
    virtual int sendArenaAdd();
    virtual int sendShowBossLeagueInfo();
    virtual int sendAttactLeagueBoss();
    virtual int sendGetBossRankReward();
    virtual int sendBuyBossAttackRes();
    virtual int sendRankingInfo(int board, int page, int pageSize);
    virtual int sendGetRankingGift(int board);
    virtual int sendLeaguewarWCRewardGet();
    virtual int sendPlayerWarriorInfo(int playerId, int heroId);
    virtual int sendPlayerWarriorEqui(int playerId, int heroId);

    bool threadsRunning() const;

    // The send thread's state, for tests: awake (wake flag set) and passes made so far.
    static bool sendThreadAwake();
    static unsigned long sendThreadPasses();
    static unsigned long recvThreadPasses();

private:
    template <class M, uint16_t Id>
    friend class Outgoing;
    // The common steps of every request sender: the outgoing id, then the frame (or the hold); on
    // success the send thread is woken, on refusal AppClient::connectFail(true) runs. 1 or 0.
    // Reached only through Outgoing, which has checked the id against the message class.
    int sendMessage(Packet* message, unsigned short id);

    struct IoThreads;
    void stopThreads();
    std::unique_ptr<IoThreads> m_threads;
};

// The shared object a request sender fills and sends under the id Id. The id is checked against
// the class when the sender compiles, so a sender can never send one class under another's id:
//
//     Outgoing<PacketTutorial, 20005> message;
//     if (!message) return 0;
//     message->step = step;
//     return message.send(*this);
template <class M, uint16_t Id>
class Outgoing {
    static_assert(isRequestIdOf<M>(Id), "the id is not a request id of this message class");

public:
    Outgoing() : m_message(M::getInstance()) {}
    explicit operator bool() const { return m_message != nullptr; }
    M* operator->() const { return m_message; }
    M* get() const { return m_message; }
    // The common sender steps under Id. 0 when the shared object could not be made.
    int send(AppServer& server) const { return m_message ? server.sendMessage(m_message, Id) : 0; }

private:
    M* m_message;
};
