#pragma once
// The receiving side of the client: the server address, the connection flags, and the reactions
// to a refused request or a failed connection. The response dispatcher and its handlers join it.
#include <cstdint>
#include <deque>
#include <string>

#include "Network/MessageFrame.h"
#include "engine/Object.h"

class AppServer;
class PacketMFBList;
class PacketEmbattleList;
class PacketPractice;
class PacketPrctMax;
class PacketPrctInfo;
class PacketWarriorRebirth;
class PacketGetPack;
class PacketUpdatePack;
class PacketUpdateBody;
class PacketWarEquipment;
class PacketAddPack;
class PacketUseCard;
class PacketEmbattleActive;
class PacketEmbattleIn;
class PacketEmbattleOut;
class PacketEmbattleMove;
class PacketMFBDetail;
class PacketMFBCreate;
class PacketMFBJoin;
class PacketMFBQuit;
class PacketMFBKicked;
class PacketMFBDissolution;
class PacketMFBView;
class PacketMFBActiveEb;
class PacketMFBEmbattle;
class PacketMFBInvite;
class PacketMFBRefuse;
class PacketMFBAccept;
class PacketMFBStart;
class PacketMFBMemer;
class PacketMFBTeam;
class PacketSFBCamp;
class PacketSFBList;
class PacketSFBDetail;
class PacketSFBAll;
class PacketSFBUnlock;
class LabelEffects;
class Packet;
class PacketBShowUp;
class PacketLevyCount;
class PacketBuySilver;
class PacketCompensation;
class PacketHouseEarnList;
class PacketClearArray;
class PacketVipShop;
class PacketBindInvite;
class PacketBindList;
class PacketBindGift;
class PacketBindInfo;
class PacketActivityRechargeInfo;
class PacketActivityWonderfulInfo;
class PacketAnnouncementInfo;
class PacketActivityRecharge;
class PacketActivityWonderful;
class PacketGiftCode;
class PacketGiftCodeGet;
class PacketHouseEarn;
class PacketBuildingList;
class PacketGetArray;
class PacketResBreakID;
class PacketActivity;
class PacketBuildingCheck;
class PacketBCityLevy;
class PacketBuildGetLevy;
class PacketBLevyEvent;
class PacketBAvoidWar;
class PacketBuildOrUp;
class PacketBAlchemy;
class PacketBMarketCheck;
class PacketBMBusiness;
class PacketBTechnology;
class PacketBTechStudy;
class PacketBPubInfo;
class PacketBPubEnlist;
class PacketBPubFired;
class PacketWarriorAll;
class PacketUnlockWarrior;
class PacketFiredWarrior;
class PacketWarriorList;
class PacketReplaceWarrior;
class PacketAddWarrior;
class PacketVipShop;
class PacketInventSkills;
class PacketLearnSkills;
class PacketLearnSkillCount;
class PacketInventSkillInfo;
class PacketPreDebrisSize;
class PacketBuyDebrisSize;
class PacketDeleteDebris;
class PacketResUseSkillDebris;
class PacketStrengthenRate;
class PacketStrengthenFromW;
class PacketStrengthenFromB;
class PacketViewWariorList;
class PacketTaniningWarrior;
class PacketWarriorExp;
class PacketBBuySeat;
class PacketActivityList;
class PacketActivityReward;
class PacketAddictionCheck;
class PacketAddictionUndo;
class PacketCountry;
class PacketWorldMapList;
class PacketWorldMapInfo;
class PacketMapRemoval;
class PacketMapInvest;
class PacketAreaList;
class PacketSpiritList;
class PacketCityInfo;
class PacketGiveUp;
class PacketHarvest;
class PacketAgainst;
class PacketMineWar;
class PacketSpiritWar;
class PacketWarinfo;
class PacketAggressionList;
class PacketMineList;
class PacketMineInfo;
class PacketMineFighting;
class PacketDoubleMine;
class PacketGiveUpMine;
class PacketReceiveTip;
class PacketReceiveOutput;
class PacketGetReward;
class PacketRankState;
class PacketViewPVPEmail;
class PacketRevenge;
class PacketPVPEmailCount;
class PacketCountryInfo;
class PacketCreatePlayer;
class PacketEnterGame;
class PacketGSInfo;
class PacketGZoneList;
class PacketGetHandle;
class PacketGetPlayer;
class PacketInfoChange;
class PacketVipCheck;
class PacketVipLvNeed;
class PacketRecharge;
class PacketShopList;
class PacketShopBuy;
class PacketShopBlack;
class PacketMagicOutput;
class PacketMagicCall;
class PacketMagicPickup;
class PacketMagicSell;
class PacketMagicPackage;
class PacketMagicEquip;
class PacketMagicFusion;
class PacketGetGemPack;
class PacketProcessGem;
class PacketSettingGem;
class PacketRemoveGem;
class PacketSmeltList;
class PacketSmelt;
class PacketLastGZone;
class PacketLogin;
class PacketOFuncList;
class PacketOpenedFunc;
class PacketPlayerForce;
class PacketPlayerInfo;
class PacketPVEProcess;
class PacketPVEResult;
class PacketPVESeat;
class PacketPowerTime;
class PacketReconnect;
class PacketRegist;
class PacketServerTip;
class PacketTest;
class PacketTipAdventure;
class PacketAdventureRecord;
class PacketAdventurePackage;
class PacketGetPackageItems;
class PacketAdventureBegin;
class PacketGetAdventureTime;
class PacketUgCityInfo;
class PacketUgCityAdd;
class PacketUgCityEnter;
class PacketUgCityExit;
class PacketUgCityStart;
class PacketUgCityEvent;
class PacketTutorial;
class PacketChatWorld;
class PacketChatCountrie;
class PacketChatAlliance;
class PacketChatPrivate;
class PacketAnnouncement;
class PacketFriendList;
class PacketFriendAdd;
class PacketFriendRemove;
class PacketOnlineList;
class PacketEmailList;
class PacketEmailDetails;
class PacketDelEMail;
class PacketSendEmail;
class PacketEmailCount;
class PacketEmailNotice;
class PacketUnreadEmail;
class PacketEmailItems;
class PacketLeagueEmail;
class PacketLeagueList;
class PacketLeagueCheck;
class PacketLeagueCreate;
class PacketLeagueJoin;
class PacketLeagueApply;
class PacketLeagueAgree;
class PacketLeagueIconUp;
class PacketLeagueLeave;
class PacketLeagueRemove;
class PacketLeagueMember;
class PacketLeagueIconChange;
class PacketLeagueDesChange;
class PacketLeagueTechList;
class PacketLeagueTechInfo;
class PacketLeagueTechDonate;
class PacketLeagueTechDefault;
class PacketLeagueOwner;
class PacketLeaguePassed;
class PacketLeagueKicked;
class PacketLeagueStrength;
class PacketLeagueMakeJob;
class PacketLeagueWarInfo;
class PacketLWMines;
class PacketLeagueWarINReward;
class PacketLeagueWarGetINReward;
class PacketLWMove;
class PacketLWCheck;
class PacketLWArmy;
class PacketLeagueWarRank;
class PacketLeagueWarRankRewardGet;
class PacketLeagueWarGetSilver;
class PacketLWSummu;
class PacketLWOrder;
class PacketLeagueWarHelpInfo;
class PacketLeagueFailed;
class PacketCampList;
class PacketCampAll;
class PacketLevelList;
class PacketLevelDetail;
class PacketLevelClear;
class PacketLBResult;
class PacketLBInfo;
class PacketBattleReward;
class PacketHpLess;
class PacketMopupReward;
class PacketUpdateCamp;
class PacketUpdateCampLevel;
class PacketStrategyList;
class PacketMissionCheck;
class PacketTaskAccept;
class PacketMissionTips;
class PacketMissionReward;
class PacketDaylyMission;
class PacketDaylyFinished;
class PacketGiftCheck;
class PacketGiftGet;
class PacketGiftIsNew;
class PacketGiftConsumeInfo;
class PacketGiftConsume;
class PacketWelfareInfo;
class PacketWelfareReward;
class PacketLoginGift;
class PacketLoginGiftGet;
class PacketRegisterInfo;
class PacketDoRegister;
class PacketRegisterReward;
class PacketGiftPowerInfo;
class PacketGiftPowerReward;
class PacketDailyRewardInfo;
class PacketDailyReward;
class PacketMouthCardInfo;
class PacketGetMouthCard;
class PacketArenaInfo;
class PacketArenaRanking;
class PacketArenaGetReward;
class PacketArenaReward;
class PacketArenaAdd;
class PacketArenaGroup;
class PacketBossWorldRank;
class PacketBossLeague;
class PacketAttactBoss;
class PacketGetBossRankReward;
class PacketBuyBossAttackRes;
class PacketResWarriorRanking;
class PacketResBattleRanking;
class PacketResLastWeekRanking;
class PacketGetRankingGift;
class PacketStrengthRanking;
class PacketLeagueWarWinCountRank;
class PacketLeagueWarWCRewardGet;
class PacketPlayerWarriorInfo;
class PacketPlayerWarriorEqui;
namespace engine {
class Node;
}

class AppClient : public engine::Object {
public:
    static constexpr const char* kDefaultLoginHost = "127.0.0.1";
    static constexpr int kDefaultLoginPort = 7000;

    AppClient();
    ~AppClient() override;
    virtual bool init();

    // The sending side; the first call opens the first connection.
    virtual AppServer* startServer();
    // Stores the address, then as startServer().
    virtual AppServer* startServer(const std::string& host, int port);

    // Hands a request by id to the sending side (AppServer::sendRequest: 29999 sends the heartbeat
    // while online, other ids nothing). Returns 1.
    virtual int onRequest(unsigned short id, void* data);

    // A refused request (fromSender true) or a failed connection attempt (false).
    virtual void connectFail(bool fromSender);
    // Scheduled 0.5 s after the application returns to the foreground: resumes the session or
    // returns to the login flow.
    virtual void resumeConnect(float dt);

    // ---- dispatch (ResponseTable.h holds the table of ids and handlers)
    // Every received message ends here: the reconnect count goes back to 0, then, while dispatching
    // is on, the message's handler runs. The layer is passed to the handlers that take one.
    virtual void onResponse(Packet* message, engine::Node* layer);
    // The server's error push: a tip, or the code's own reaction.
    virtual void onResponseError(Packet* message, int failedRequestId, engine::Node* layer);
    virtual void onResponseServerTip(PacketServerTip* message);
    void resetServerTip(float dt);
    virtual void onTipSuccessResponse(Packet* message);
    virtual void onTestResponse(PacketTest* message);

    // ---- reconnection and session resume
    // The login server reported by the update check; it also becomes the current address.
    virtual void setDetectioned(const std::string& newHost, int newPort);
    // Switches to another address: nothing when unchanged and not forced; at most four attempts in
    // a row without a received message.
    virtual void reconnect(const std::string& newHost, int newPort, bool force);
    // One attempt to the current address (subject to the same limit).
    virtual void reconnect();
    virtual void onGetHandleResponse(PacketGetHandle* message);
    virtual void onReconnectGame();
    void onSendReconnect(float dt);
    virtual void onReconnectResponse(PacketReconnect* message);

    // ---- login, zone choice, role creation and game entry
    virtual void onRegistResponse(PacketRegist* message);
    virtual void onLoginResponse(PacketLogin* message);
    virtual void onGZoneListResponse(PacketGZoneList* message);
    virtual void onLastGZoneResponse(PacketLastGZone* message);
    virtual void onGetPlayerResponse(PacketGetPlayer* message);
    virtual void onCreatePlayerResponse(PacketCreatePlayer* message);
    virtual void onGSInfoResponse(PacketGSInfo* message);
    virtual void onEnterGameResponse(PacketEnterGame* message);
    virtual void onPlayerInfoResponse(PacketPlayerInfo* message);
    virtual void onTipAdventureResponse(PacketTipAdventure* message);

    // ---- the home city
    virtual void onBuidingListResponse(PacketBuildingList* message);
    virtual void onBShowUpResponse(PacketBShowUp* message);
    virtual void onGetArrayResponse(PacketGetArray* message);
    virtual void onResBreakIDResponse(PacketResBreakID* message);
    virtual void onCompensationResponse(PacketCompensation* message);
    virtual void onHouseEarnListResponse(PacketHouseEarnList* message);
    virtual void onClearArrayResponse(PacketClearArray* message);
    virtual void onHouseEarnResponse(PacketHouseEarn* message);
    // The queue list's purchases: one more training queue (41402), one more building queue (41403).
    virtual void onVipAddTrainSeatResponse(PacketVipShop* message);
    virtual void onVipAddBuildingResponse(PacketVipShop* message);

    // ---- the building panels
    virtual void onBuidingCheckResponse(PacketBuildingCheck* message);
    virtual void onBToCityLevyResponse(PacketBCityLevy* message);
    virtual void onBGetLevyResponse(PacketBuildGetLevy* message);
    virtual void onBLevyEventResponse(PacketBLevyEvent* message);
    virtual void onBAvoidWarResponse(PacketBAvoidWar* message);
    virtual void onBuildOrUpResponse(PacketBuildOrUp* message);
    virtual void onBAlchemyResponse(PacketBAlchemy* message);
    virtual void onBMarketCheckResponse(PacketBMarketCheck* message);
    virtual void onBMarketBusyResponse(PacketBMBusiness* message);
    virtual void onBTechnologyResponse(PacketBTechnology* message);
    virtual void onBTechStudyResponse(PacketBTechStudy* message);

    // ---- the tavern
    virtual void onBPubUnlockResponse(PacketBPubInfo* message);
    virtual void onBPubEnlistResponse(PacketBPubEnlist* message);
    virtual void onBPubFiredResponse(PacketBPubFired* message);
    virtual void onWarriorAllResponse(PacketWarriorAll* message);
    virtual void onUnlockWarriorResponse(PacketUnlockWarrior* message);
    virtual void onFiredWarriorResponse(PacketFiredWarrior* message);

    // ---- the player's heroes and the hero screen
    virtual void onWarriorListResponse(PacketWarriorList* message);
    virtual void onReplaceWarriorResponse(PacketReplaceWarrior* message);
    // No row: the dispatcher has no case for its reply.
    virtual void onAddWarriorResponse(PacketAddWarrior* message);
    virtual void onVipAddWarrSeatResponse(PacketVipShop* message);
    // The stamina purchase: the offer (asked with step 0) or the purchase done.
    virtual void onVipAddStrengthResponse(PacketVipShop* message);

    // ---- the invitation panel
    virtual void onBindInviteResponse(PacketBindInvite* message);
    virtual void onBindListResponse(PacketBindList* message);
    virtual void onBindGiftResponse(PacketBindGift* message);
    virtual void onBindInfoResponse(PacketBindInfo* message);

    // ---- the official activities and the gift codes
    virtual void onActivityRechargeCheckResponse(PacketActivityRechargeInfo* message);
    virtual void onActivityWonderfulCheckResponse(PacketActivityWonderfulInfo* message);
    virtual void onAnnouncementInfoResponse(PacketAnnouncementInfo* message);
    virtual void onActivityRechargeResponse(PacketActivityRecharge* message);
    virtual void onActivityWonderfulResponse(PacketActivityWonderful* message);
    virtual void onGiftCodeCheckResponse(PacketGiftCode* message);
    virtual void onGiftCodeRewardResponse(PacketGiftCodeGet* message);

    // ---- the college, the forge and the training ground
    virtual void onLearnSkillsResponse(PacketLearnSkills* message);
    virtual void onInventSkillsResponse(PacketInventSkills* message);
    virtual void onLearnSkillCountResponse(PacketLearnSkillCount* message);
    virtual void onInventSkillInfoResponse(PacketInventSkillInfo* message);
    virtual void onPreDebrisSizeResponse(PacketPreDebrisSize* message);
    virtual void onBuyDebrisSizeResponse(PacketBuyDebrisSize* message);
    virtual void onDeleteDebrisResponse(PacketDeleteDebris* message);
    virtual void onResUseSkillBookResponse(PacketResUseSkillDebris* message);
    virtual void onStrengthenRateResponse(PacketStrengthenRate* message);
    virtual void onStrengthenFromWResponse(PacketStrengthenFromW* message);
    virtual void onStrengthenFromBResponse(PacketStrengthenFromB* message);
    virtual void onViewWariorListResponse(PacketViewWariorList* message);
    virtual void onBTrainingResponse(PacketTaniningWarrior* message);
    virtual void onWarriorExpResponse(PacketWarriorExp* message);
    virtual void onBBuySeatResponse(PacketBBuySeat* message);

    // ---- the arena, the world boss, the leaderboards and another player's hero
    virtual void onArenaInfoResponse(PacketArenaInfo* message);
    virtual void onArenaRankingResponse(PacketArenaRanking* message);
    virtual void onArenaRewardResponse(PacketArenaReward* message);
    virtual void onArenaAddResponse(PacketArenaAdd* message);
    virtual void onArenaGetRewardResponse(PacketArenaGetReward* message);
    virtual void onArenaGroupResponse(PacketArenaGroup* message);
    virtual void onGetLeagueBossRank(PacketBossWorldRank* message);
    virtual void onShowBossLeagueInfo(PacketBossLeague* message);
    virtual void onAttactLeagueBoss(PacketAttactBoss* message);
    virtual void onGetBossRankReward(PacketGetBossRankReward* message);
    virtual void onBuyBossAttackRes(PacketBuyBossAttackRes* message);
    virtual void onWarriorRankingResponse(PacketResWarriorRanking* message);
    virtual void onBattleRankingResponse(PacketResBattleRanking* message);
    virtual void onStrengthRankingResponse(PacketStrengthRanking* message);
    virtual void onLastWeekRankingResponse(PacketResLastWeekRanking* message);
    virtual void onGetRankingGiftResponse(PacketGetRankingGift* message);
    virtual void onLeagueWarWinCountRankResponse(PacketLeagueWarWinCountRank* message);
    virtual void onLeagueWarWCRewardGetResponse(PacketLeagueWarWCRewardGet* message);
    virtual void onPlayerWarriorInfoResponse(PacketPlayerWarriorInfo* message);
    virtual void onPlayerWarriorEquiResponse(PacketPlayerWarriorEqui* message);

    // ---- player-state pushes, functions, tutorial, country and anti-addiction
    virtual void onInfoChangeResponse(PacketInfoChange* message);
    // ---- the VIP check, the VIP-level refusal, the recharge switch and the shop
    virtual void onVipCheckResponse(PacketVipCheck* message);
    virtual void onVipLvNeedResponse(PacketVipLvNeed* message);
    virtual void onRechargeEnableResponse(PacketRecharge* message);
    virtual void onShopListResponse(PacketShopList* message);
    virtual void onShopBuyResponse(PacketShopBuy* message);
    virtual void onShopBlackResponse(PacketShopBlack* message);
    // ---- magic stones, smelting and gems
    virtual void onMStoneOutputResponse(PacketMagicOutput* message);
    virtual void onMStoneCallResponse(PacketMagicCall* message);
    virtual void onMStonePickupResponse(PacketMagicPickup* message);
    virtual void onMStoneSellResponse(PacketMagicSell* message);
    virtual void onMStonePackageResponse(PacketMagicPackage* message);
    virtual void onMStoneEquipResponse(PacketMagicEquip* message);
    virtual void onMStoneFusionResponse(PacketMagicFusion* message);
    virtual void onGemPackGetResponse(PacketGetGemPack* message);
    virtual void onProcessGemResponse(PacketProcessGem* message);
    virtual void onSettingGemResponse(PacketSettingGem* message);
    virtual void onRemoveGemResponse(PacketRemoveGem* message);
    virtual void onGetSmeltListResponse(PacketSmeltList* message);
    virtual void onSmeltResponse(PacketSmelt* message);
    virtual void onPowerTimeResponse(PacketPowerTime* message);
    virtual void onPlayerForceResponse(PacketPlayerForce* message);
    virtual void onOpenedFuncResponse(PacketOpenedFunc* message);
    virtual void onOFuncListResponse(PacketOFuncList* message);
    virtual void onTutorialListResponse(PacketTutorial* message);
    virtual void onChooseCountryResponse(PacketCountry* message);
    virtual void onCountryInfoResponse(PacketCountryInfo* message);
    virtual void onActivityResponse(PacketActivity* message);
    virtual void onActivityListResponse(PacketActivityList* message);
    virtual void onActivityRewardResponse(PacketActivityReward* message);
    virtual void onAddictionCheckResponse(PacketAddictionCheck* message);
    virtual void onAddictionWarningResponse(PacketAddictionCheck* message);
    virtual void onAddictionUndoResponse(PacketAddictionUndo* message);

    // ---- battle records
    virtual void onPVESeatResponse(PacketPVESeat* message);
    virtual void onPVEProcessResponse(PacketPVEProcess* message);
    virtual void onPVEResultResponse(PacketPVEResult* message);
    // The silver-shortage dialog's buy box: the rate opens it, the purchase closes it.
    virtual void onGetLevyCountResponse(PacketLevyCount* message);
    virtual void onBuySilverResponse(PacketBuySilver* message);

    // ---- chat, announcements, friends and mail
    virtual void onChatWorldResponse(PacketChatWorld* message);
    virtual void onChatCountrieResponse(PacketChatCountrie* message);
    virtual void onChatAllianceResponse(PacketChatAlliance* message);
    virtual void onChatPrivateResponse(PacketChatPrivate* message);
    virtual void onAnnouncementResponse(PacketAnnouncement* message);
    virtual void onFriendListResponse(PacketFriendList* message);
    virtual void onOnlineListResponse(PacketOnlineList* message);
    virtual void onFriendAddResponse(PacketFriendAdd* message);
    virtual void onFriendRemoveResponse(PacketFriendRemove* message);
    virtual void onEmailListResponse(PacketEmailList* message);
    virtual void onEmailDetailsResponse(PacketEmailDetails* message);
    virtual void onDelEmailResponse(PacketDelEMail* message);
    virtual void onSendEmailResponse(PacketSendEmail* message);
    virtual void onEmailNoticeResponse(PacketEmailNotice* message);
    virtual void onEmailCountResponse(PacketEmailCount* message);
    virtual void onUnreadEmailResponse(PacketUnreadEmail* message);
    virtual void onEmailItemsResponse(PacketEmailItems* message);
    virtual void onLeagueEmailResponse(PacketLeagueEmail* message);

    // ---- the alliance (AppClientLeague.cpp)
    virtual void onLeagueListResponse(PacketLeagueList* message);
    virtual void onLeagueCheckResponse(PacketLeagueCheck* message);
    virtual void onLeagueCreateResponse(PacketLeagueCreate* message);
    virtual void onLeagueJoinResponse(PacketLeagueJoin* message);
    virtual void onLeagueApplyListResponse(PacketLeagueApply* message);
    virtual void onLeagueAgreeResponse(PacketLeagueAgree* message);
    virtual void onLeagueIconUpResponse(PacketLeagueIconUp* message);
    virtual void onLeagueLeaveResponse(PacketLeagueLeave* message);
    virtual void onLeagueRemoveResponse(PacketLeagueRemove* message);
    virtual void onLeagueMembersResponse(PacketLeagueMember* message);
    virtual void onLeagueIconChangeResponse(PacketLeagueIconChange* message);
    virtual void onLeagueDesChangeResponse(PacketLeagueDesChange* message);
    virtual void onLeagueTechListResponse(PacketLeagueTechList* message);
    virtual void onLeagueTechInfoResponse(PacketLeagueTechInfo* message);
    virtual void onLeagueTechDonateResponse(PacketLeagueTechDonate* message);
    virtual void onLeagueTechDefaultResponse(PacketLeagueTechDefault* message);
    virtual void onLeaguePassedResponse(PacketLeaguePassed* message);
    virtual void onLeagueKickedResponse(PacketLeagueKicked* message);
    virtual void onLeagueOwnerIdResponse(PacketLeagueOwner* message);
    virtual void onLeagueStrengthResponse(PacketLeagueStrength* message);
    virtual void onLeagueMakeJobResponse(PacketLeagueMakeJob* message);

    // ---- the alliance war (AppClientLeagueWar.cpp)
    virtual void onLeagueWarInfoResponse(PacketLeagueWarInfo* message);
    virtual void onLeagueWarMineInfoResponse(PacketLWMines* message);
    virtual void onLeagueWarINRewardResponse(PacketLeagueWarINReward* message);
    virtual void onLeagueWarINRewardGetResponse(PacketLeagueWarGetINReward* message);
    virtual void onLeagueWarMoveResponse(PacketLWMove* message);
    virtual void onLeagueWarCheckResponse(PacketLWCheck* message);
    virtual void onLeagueWarArmyResponse(PacketLWArmy* message);
    virtual void onLeagueWarRankResponse(PacketLeagueWarRank* message);
    virtual void onLeagueWarRankRewardGetResponse(PacketLeagueWarRankRewardGet* message);
    virtual void onLeagueWarSilverGetResponse(PacketLeagueWarGetSilver* message);
    virtual void onLeagueWarSummuResponse(PacketLWSummu* message);
    virtual void onLeagueWarOrderResponse(PacketLWOrder* message);
    virtual void onLeagueWarHelpResponse(PacketLeagueWarHelpInfo* message);
    virtual void onLeagueFailCountResponse(PacketLeagueFailed* message);

    // ---- campaigns and stages (AppClientCampaign.cpp)
    virtual void onCampaignListResponse(PacketCampList* message);
    virtual void onCampAllResponse(PacketCampAll* message);
    virtual void onLevelListResponse(PacketLevelList* message);
    // The layer is the stage list to refill; null takes the running layer's.
    virtual void onLevelDetailResponse(PacketLevelDetail* message, engine::Node* layer);
    virtual void onLevelClearResponse(PacketLevelClear* message);
    virtual void onLBResultResponse(PacketLBResult* message);
    virtual void onLBInfoResponse(PacketLBInfo* message);
    virtual void onBattleRewardResponse(PacketBattleReward* message);
    virtual void onHpLessResponse(PacketHpLess* message);
    virtual void onMopupRewardResponse(PacketMopupReward* message);
    virtual void onUpdateCampResponse(PacketUpdateCamp* message);
    virtual void onUpdateCampLevelResponse(PacketUpdateCampLevel* message);
    virtual void onStrategyListResponse(PacketStrategyList* message);

    // ---- tasks
    virtual void onMissionCheckResponse(PacketMissionCheck* message);
    virtual void onMissionAcceptedResponse(PacketTaskAccept* message);
    virtual void onMissionDoneResponse(PacketMissionTips* message);
    virtual void onMissionRewardResponse(PacketMissionReward* message);
    virtual void onDaylyMissionResponse(PacketDaylyMission* message);
    virtual void onDaylyFinishedResponse(PacketDaylyFinished* message);

    // ---- the gift states and the gift panels (AppClientGifts.cpp)
    virtual void onGiftCheckResponse(PacketGiftCheck* message);
    virtual void onGetGiftFRchResponse(PacketGiftGet* message);
    virtual void onGiftIsNewResponse(PacketGiftIsNew* message);

    // ---- the welfare pages (AppClientWelfare.cpp)
    virtual void onGiftConsumeInfoResponse(PacketGiftConsumeInfo* message);
    virtual void onGetGiftConsumeResponse(PacketGiftConsume* message);
    virtual void onWelfareInfoResponse(PacketWelfareInfo* message);
    virtual void onWelfareRewardResponse(PacketWelfareReward* message);
    virtual void onLoginGiftInfoResponse(PacketLoginGift* message);
    virtual void onLoginGiftRewardResponse(PacketLoginGiftGet* message);
    virtual void onRegisterInfoResponse(PacketRegisterInfo* message);
    virtual void onDoRegisterResponse(PacketDoRegister* message);
    virtual void onGetRegisterRewardResponse(PacketRegisterReward* message);
    virtual void onGiftPowerInfoResponse(PacketGiftPowerInfo* message);
    virtual void onGetGiftPowerResponse(PacketGiftPowerReward* message);
    virtual void onDailyRewardResponse(PacketDailyRewardInfo* message);
    virtual void onGetDailyRewardResponse(PacketDailyReward* message);
    virtual void onMouthCardResponse(PacketMouthCardInfo* message);
    virtual void onGetMouthCardResponse(PacketGetMouthCard* message);

    // ---- the world map and its area pages (AppClientWorldMap.cpp)
    virtual void onWorldMapListResponse(PacketWorldMapList* message);
    virtual void onWorldMapInfoResponse(PacketWorldMapInfo* message);
    virtual void onMapRemovalResponse(PacketMapRemoval* message);
    virtual void onMapInvestResponse(PacketMapInvest* message);
    virtual void onAreaListResponse(PacketAreaList* message);
    virtual void onSpiritListResponse(PacketSpiritList* message);
    virtual void onCityInfoResponse(PacketCityInfo* message);
    virtual void onGiveUpResponse(PacketGiveUp* message);
    virtual void onHarvestResponse(PacketHarvest* message);
    // ---- the formation screen (AppClientEmbattle.cpp)
    virtual void onEmbattleListResponse(PacketEmbattleList* message);
    virtual void onEmbattleActiveResponse(PacketEmbattleActive* message);
    virtual void onEmbattleInResponse(PacketEmbattleIn* message);
    virtual void onEmbattleOutResponse(PacketEmbattleOut* message);
    virtual void onEmbattleMoveResponse(PacketEmbattleMove* message);
    // ---- the package and the worn equipment (AppClientPackage.cpp)
    virtual void onGetPackageResponse(PacketGetPack* message);
    virtual void onUpdatePackageResponse(PacketUpdatePack* message);
    virtual void onUpdateBodyResponse(PacketUpdateBody* message);
    virtual void onWarriorEquipmentResponse(PacketWarEquipment* message);
    virtual void onAddPackageResponse(PacketAddPack* message);
    virtual void onUseCardResponse(PacketUseCard* message);
    // ---- hero practice and rebirth (AppClientPractice.cpp)
    virtual void onPracticeResponse(PacketPractice* message);
    virtual void onPracticeMaxResponse(PacketPrctMax* message);
    virtual void onPracticeInfoResponse(PacketPrctInfo* message);
    virtual void onWarriorRebirthResponse(PacketWarriorRebirth* message);
    // ---- attacks on players, the rival list, the mine screens and their notices
    virtual void onAgainstResponse(PacketAgainst* message);
    virtual void onMineWarResponse(PacketMineWar* message);
    virtual void onSpiritWarResponse(PacketSpiritWar* message);
    virtual void onWarInfoResponse(PacketWarinfo* message);
    virtual void onAggressionListResponse(PacketAggressionList* message);
    virtual void onMineListResponse(PacketMineList* message);
    virtual void onMineInfoResponse(PacketMineInfo* message);
    virtual void onMineFightingResponse(PacketMineFighting* message);
    virtual void onDoubleMineResponse(PacketDoubleMine* message);
    virtual void onGiveUpMineResponse(PacketGiveUpMine* message);
    virtual void onReceiveTipResponse(PacketReceiveTip* message);
    virtual void onReceiveOutputResponse(PacketReceiveOutput* message);
    // ---- the military-rank reward and the battle reports
    virtual void onGetRewardResponse(PacketGetReward* message);
    virtual void onRankStateResponse(PacketRankState* message);
    virtual void onViewPVPEmailResponse(PacketViewPVPEmail* message);
    virtual void onRevengeResponse(PacketRevenge* message);
    virtual void onPVPEmailCountResponse(PacketPVPEmailCount* message);
    // ---- team and elite dungeons (AppClientDungeon.cpp)
    virtual void onMFBListResponse(PacketMFBList* message);
    virtual void onMFBDetailResponse(PacketMFBDetail* message);
    virtual void onMFBCreateResponse(PacketMFBCreate* message);
    virtual void onMFBJoinResponse(PacketMFBJoin* message);
    virtual void onMFBQuitResponse(PacketMFBQuit* message);
    virtual void onMFBKickedResponse(PacketMFBKicked* message);
    virtual void onMFBDissolutionResponse(PacketMFBDissolution* message);
    virtual void onMFBViewEmbattleResponse(PacketMFBView* message);
    virtual void onMFBActiveEmbattleResponse(PacketMFBActiveEb* message);
    virtual void onMFBEmbattleResponse(PacketMFBEmbattle* message);
    virtual void onMFBInviteResponse(PacketMFBInvite* message);
    virtual void onMFBInviteRefuseResponse(PacketMFBRefuse* message);
    virtual void onMFBInviteAcceptResponse(PacketMFBAccept* message);
    virtual void onMFBStartResponse(PacketMFBStart* message);
    // The answer to leaving the lobby on the server has no class of its own.
    virtual void onMFBUpdateResponse(Packet* message);
    virtual void onMFBMemberResponse(PacketMFBMemer* message);
    virtual void onMFBTeamResponse(PacketMFBTeam* message);
    virtual void onSFBCampResponse(PacketSFBCamp* message);
    virtual void onSFBListResponse(PacketSFBList* message);
    virtual void onSFBDetailResponse(PacketSFBDetail* message);
    virtual void onSFBAllResponse(PacketSFBAll* message);
    virtual void onSFBUnlockResponse(PacketSFBUnlock* message);
    // ---- exploration, its reward bag and the underground city
    virtual void onAdventureRecordResponse(PacketAdventureRecord* message);
    virtual void onAdventurePackageResponse(PacketAdventurePackage* message);
    virtual void onResGetItemsResultResponse(PacketGetPackageItems* message);
    virtual void onAdventureResultResponse(PacketAdventureBegin* message);
    virtual void onAdventureTimeResponse(PacketGetAdventureTime* message);
    virtual void onUgCityInfoResponse(PacketUgCityInfo* message);
    virtual void onUgCityAddResponse(PacketUgCityAdd* message);
    virtual void onUgCityEnterResponse(PacketUgCityEnter* message);
    virtual void onUgCityExitResponse(PacketUgCityExit* message);
    virtual void onUgCityStartResponse(PacketUgCityStart* message);
    virtual void onUgCityEventResponse(PacketUgCityEvent* message);

    // The frame parser's error texts (installed by init): the error table's text for every result
    // code, 0 included; while the table is absent every code reads as absent ("未知错误: " and
    // the code).
    static MessageFrame::ErrorTextLookup errorTextsFromTable();

    // Logging to "log.txt": also routes the connection's own lines (sends, receipts) there.
    void setLogToFile(bool on);
    // Appends the line to the log file while logToFile is set.
    void logLine(const std::string& line) const;

    uint8_t logToFile = 0;
    uint8_t online = 0;
    std::string host = kDefaultLoginHost;
    std::string detectedHost;
    int32_t port = kDefaultLoginPort;
    int32_t detectedPort = 0;
    float tipDelay = 0.5f;
    // Server tips waiting for their turn are bounded: beyond this many the oldest waiting ones are
    // dropped (counted here, one log line per frame at most) and the newest take their turns.
    static constexpr int kMaxWaitingServerTips = 10;
    int64_t droppedServerTips = 0;
    int32_t lastCheckedBuilding = 0;
    int32_t reconnectCount = 0;

private:
    struct WaitingTip {
        engine::Ref<LabelEffects> label;
        int32_t kind = 0;
        std::string text;
    };
    std::deque<WaitingTip> m_waitingTips;  // oldest (next to show) first
    unsigned long m_tipDropLogFrame = ~0ul;
};
