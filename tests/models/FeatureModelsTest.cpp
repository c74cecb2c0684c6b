// The feature-model singletons: created on first use with their initial state; a failing init leaves
// no object and the next call tries again.
#include <gtest/gtest.h>

#include "Common/UnlockInfo.h"
#include "Platform/BIZInterface.h"
#include "System/Adventure/Adventure.h"
#include "System/Area/AreaNew.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/Campaign.h"
#include "System/Chat/Chat.h"
#include "System/Hometown/HometownModels.h"
#include "System/League/LeagueModels.h"
#include "System/Mail/Email.h"
#include "System/Mission/MissionInfo.h"
#include "System/Reward/Reward.h"
#include "System/Trading/ShopInfo.h"
#include "System/UgCity/UgCityInfo.h"
#include "System/VIP/VipInfo.h"

namespace {

// A fresh model, as the first call of the process creates it.
template <class T>
T* fresh() {
    // Destroys any object that an earlier test left and creates a new one. The singleton keeps
    // ownership, so callers must not delete the result. EXPECT is used because the ASSERT macros
    // of GoogleTest return without a value and cannot stand in a function that returns a pointer.
    T::destroyInstance();
    T* a = T::getInstance();
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(T::getInstance(), a);  // the stored object on later calls
    return a;
}

// Checks the four fields that the building models share through their base Building; each caller
// checks the fields its own model adds.
void expectZeroBuilding(const Building& b) {
    EXPECT_EQ(b.buildId, 0);
    EXPECT_EQ(b.level, 0);
    EXPECT_EQ(b.upgradeCost, 0);
    EXPECT_EQ(b.upgradeTime, 0);
}

TEST(FeatureModels, TrainingResetKeepsWhatTheServerOpened) {
    // Every field checked after the reset gets a value other than its initial one, except
    // modeFlags[0], so a field that the reset skips or wrongly clears is noticed.
    TrainingInfo* t = fresh<TrainingInfo>();
    // The flags start at mode 3, so index 1 stands for mode 4. That is why isModeOpen(4) is true
    // below while isModeOpen(3) is false.
    t->modeFlags[1] = 1;
    t->seatCount = 4;
    t->seatsUsed = 2;
    t->selection = 3;
    t->listPageNormal = false;
    t->normalMode = 4;
    t->specialMode = 2;
    t->groups[10001] = TrainGroup{1, 10001, 60};
    t->durationFactor = 3;
    t->renownFactor = 2;
    t->lastQueueId = 7;
    t->lastSeconds = 60;
    t->resetDatas();
    // The mode flags and both seat numbers survive the reset, since they hold what the server
    // granted and not what the player chose.
    EXPECT_EQ(t->modeFlags[0], 0);
    EXPECT_EQ(t->modeFlags[1], 1);
    EXPECT_EQ(t->seatCount, 4);
    EXPECT_EQ(t->seatsUsed, 2);
    EXPECT_EQ(t->selection, 0);
    EXPECT_TRUE(t->listPageNormal);
    // Both modes go back to 1, not 0, the same values a newly created model has.
    EXPECT_EQ(t->normalMode, 1);
    EXPECT_EQ(t->specialMode, 1);
    EXPECT_TRUE(t->groups.empty());
    EXPECT_EQ(t->durationFactor, 0);
    EXPECT_EQ(t->renownFactor, 0);
    EXPECT_EQ(t->lastQueueId, 0);
    EXPECT_EQ(t->lastSeconds, 0);
    // Mode 2 is open although no flag was set for it, and mode 6, past the three flags, counts as
    // closed.
    EXPECT_TRUE(t->isModeOpen(2));
    EXPECT_TRUE(t->isModeOpen(4));
    EXPECT_FALSE(t->isModeOpen(3));
    EXPECT_FALSE(t->isModeOpen(6));
    // Removes the altered object so that its open mode and seats do not carry over to later users
    // of the singleton.
    TrainingInfo::destroyInstance();
}

TEST(FeatureModels, HomeCityModels) {
    BuildingListInfo* list = fresh<BuildingListInfo>();
    expectZeroBuilding(*list);
    EXPECT_EQ(list->ownerId, 0);
    EXPECT_EQ(list->buildingCount, 0);
    EXPECT_FALSE(list->listShown);
    // The start value -1 differs from the 0 that an empty show-up push leaves, so the two
    // situations can be told apart.
    EXPECT_EQ(list->unlockingBuildId, -1);
    EXPECT_TRUE(list->buildings.empty());
    EXPECT_TRUE(list->pendingOccupations.empty());

    CityInfo* city = fresh<CityInfo>();
    expectZeroBuilding(*city);
    EXPECT_EQ(city->ownerId, 0);
    EXPECT_EQ(city->levyCount, 0);
    // Starts at 1, a valid build id, where most other numbers of this model start at 0.
    EXPECT_EQ(city->upgradeBuildId, 1);
    EXPECT_EQ(city->avoidRequestA, 0);
    EXPECT_EQ(city->avoidRequestB, 0);
    EXPECT_EQ(city->eventId, 0);
    EXPECT_TRUE(city->event.empty());

    QuarryInfo* quarry = fresh<QuarryInfo>();
    expectZeroBuilding(*quarry);

    HouseInfo* house = fresh<HouseInfo>();
    expectZeroBuilding(*house);
    EXPECT_EQ(house->ownerId, 0);

    AlchemyInfo* alchemy = fresh<AlchemyInfo>();
    expectZeroBuilding(*alchemy);
    EXPECT_EQ(alchemy->freeLeft, 0);
    EXPECT_EQ(alchemy->ownerId, 0);

    MarketInfo* market = fresh<MarketInfo>();
    expectZeroBuilding(*market);
    EXPECT_EQ(market->unitPrice, 0.0f);
    EXPECT_EQ(market->tradedVolume, 0);

    LabInfo* lab = fresh<LabInfo>();
    expectZeroBuilding(*lab);
    EXPECT_TRUE(lab->technologies.empty());
    // The factor starts at -1, so code that reads it before a value arrives must not take it for a
    // usable factor.
    EXPECT_EQ(lab->factor, -1);
    EXPECT_EQ(lab->researchSeconds, 0);

    CollegeInfo* college = fresh<CollegeInfo>();
    expectZeroBuilding(*college);
    EXPECT_EQ(college->inventCoolEnd, 0);
    EXPECT_EQ(college->capacity, 0);

    ForgeInfo* forge = fresh<ForgeInfo>();
    expectZeroBuilding(*forge);

    TrainingInfo* training = fresh<TrainingInfo>();
    // These four values match what resetDatas restores, so a reset model and a new one agree on
    // selection, page and modes.
    EXPECT_EQ(training->selection, 0);
    EXPECT_TRUE(training->listPageNormal);
    EXPECT_EQ(training->normalMode, 1);
    EXPECT_EQ(training->specialMode, 1);
    // Modes 3 to 5 start closed and no seat is owned until the server says so.
    EXPECT_EQ(training->modeFlags[0], 0);
    EXPECT_EQ(training->modeFlags[1], 0);
    EXPECT_EQ(training->modeFlags[2], 0);
    EXPECT_EQ(training->seatCount, 0);
    EXPECT_TRUE(training->groups.empty());

    PubInfo* pub = fresh<PubInfo>();
    expectZeroBuilding(*pub);
    EXPECT_TRUE(pub->firedHeroes.empty());
    EXPECT_TRUE(pub->unlockedHeroes.empty());
    EXPECT_EQ(pub->heroToCheck, 0);
    EXPECT_EQ(pub->openOnReply, 0);

    MagicStoneInfo* stones = fresh<MagicStoneInfo>();
    expectZeroBuilding(*stones);
    EXPECT_TRUE(stones->bag.empty());
    EXPECT_TRUE(stones->heroSeats.empty());
    EXPECT_TRUE(stones->outputCells.empty());
    EXPECT_TRUE(stones->summoners.empty());
    EXPECT_EQ(stones->source, 0);
    EXPECT_EQ(stones->capacity, 0);

    ArenaInfo* arena = fresh<ArenaInfo>();
    // ArenaInfo gets no check of the shared building fields, unlike the models above.
    EXPECT_EQ(arena->groupCount, 0);
}

TEST(FeatureModels, SocialBattleAndRewardModels) {
    Chat* chat = fresh<Chat>();
    EXPECT_TRUE(chat->getChatFromWorld().empty());
    EXPECT_TRUE(chat->getChatFromPrivate().empty());
    // The remembered channel starts at 1; 0 is not its initial value.
    EXPECT_EQ(chat->rememberedChannel, 1);
    EXPECT_EQ(chat->counter, 0);
    EXPECT_EQ(chat->tag, 0);
    EXPECT_TRUE(chat->text.empty());

    Email* mail = fresh<Email>();
    EXPECT_EQ(mail->unreadCount(), 0);
    EXPECT_EQ(mail->revengeTargetId, 0);

    UnlockInfo* unlock = fresh<UnlockInfo>();
    EXPECT_TRUE(unlock->notices.empty());
    // Without a screen to show it on, even a notice to show at once stays queued.
    unlock->unlockFunction(19, true);
    unlock->unlockRank(3, false);
    // The first argument is the notice's id, while 5 and 501 go to campaignId and campaignLevel.
    // Those two are single fields of the model, not part of the queued notice.
    unlock->unlockCampaign(0, 5, 501, false);
    // Ends the test if a notice is missing, before the checks below index the queue. The notices
    // keep the order of the calls.
    ASSERT_EQ(unlock->notices.size(), 3u);
    EXPECT_EQ(unlock->notices[0].kind, kUnlockFunction);
    EXPECT_EQ(unlock->notices[1].kind, kUnlockRank);
    EXPECT_EQ(unlock->notices[2].kind, kUnlockCampaign);
    // A match needs both kind and id: 19 is queued as a function, so asking for rank 19 is false
    // even though a rank notice is waiting.
    EXPECT_TRUE(unlock->isWaitForUnlock(kUnlockFunction, 19));
    EXPECT_FALSE(unlock->isWaitForUnlock(kUnlockRank, 19));
    EXPECT_EQ(unlock->campaignId, 5);
    EXPECT_EQ(unlock->campaignLevel, 501);
    // Clears the campaign fields together with the queue; otherwise they would still name campaign
    // 5 with no notice left to show.
    unlock->resetData();
    EXPECT_TRUE(unlock->notices.empty());
    EXPECT_EQ(unlock->campaignId, 0);
    EXPECT_EQ(unlock->campaignLevel, 0);

    AreaNew* area = fresh<AreaNew>();
    EXPECT_EQ(area->refreshCost, 0);
    EXPECT_TRUE(area->getMapMineInfo().empty());
    EXPECT_TRUE(area->mineTips().empty());
    EXPECT_FALSE(area->tipShown);

    Battle* battle = fresh<Battle>();
    // Playback speed starts at 1 while the battle type starts at 0.
    EXPECT_EQ(battle->playbackSpeed, 1);
    EXPECT_EQ(battle->battleType, 0);

    Campaign* campaign = fresh<Campaign>();
    EXPECT_EQ(campaign->campaignListCount, 0);
    // The selection is stored as given, even a campaign id of -1, so whoever reads it back must be
    // ready for ids that name no campaign.
    campaign->storeCampLevel(-1, 7, true, true);
    EXPECT_EQ(campaign->storedCampaign, -1);
    EXPECT_EQ(campaign->storedLevel, 7);
    EXPECT_TRUE(campaign->storedAdvance);
    EXPECT_TRUE(campaign->storedReopenDetail);

    BattleLBInfo* result = fresh<BattleLBInfo>();
    EXPECT_EQ(result->firstFigure, 1);
    // Both reward fields start at -1, which keeps the initial state distinct from an index of 0.
    EXPECT_EQ(result->rewardIndex, -1);
    EXPECT_EQ(result->pendingClearReward, -1);
    EXPECT_EQ(result->resultBlockKind, 0);
    EXPECT_TRUE(result->heroResults.empty());
    EXPECT_TRUE(result->items.empty());
    EXPECT_TRUE(result->text.empty());

    VipInfo* vip = fresh<VipInfo>();
    EXPECT_EQ(vip->level, 0);
    EXPECT_EQ(vip->goldToNext, 0);

    Reward* reward = fresh<Reward>();
    EXPECT_TRUE(reward->giftStateList.empty());
    // The login day starts at 1 although no gift state has been received.
    EXPECT_EQ(reward->loginDays, 1);

    MissionInfo* mission = fresh<MissionInfo>();
    EXPECT_EQ(mission->completedCount(), 0);
    EXPECT_FALSE(mission->hasCompletedTask());
    EXPECT_EQ(mission->dailyCount, 0);
    EXPECT_TRUE(mission->mainTasks.empty());
    EXPECT_TRUE(mission->dailyTasks.empty());

    LeagueInfo* league = fresh<LeagueInfo>();
    // Own league and check kind start at -1, whereas the league total starts at 0.
    EXPECT_EQ(league->ownLeagueId, -1);
    EXPECT_EQ(league->checkKind, -1);
    EXPECT_FALSE(league->commandPending);
    EXPECT_EQ(league->leagueTotal, 0);
    EXPECT_TRUE(league->members.empty());
    EXPECT_TRUE(league->leagueName.empty());

    LeagueBuildingInfo* leagueBuilding = fresh<LeagueBuildingInfo>();
    expectZeroBuilding(*leagueBuilding);
    EXPECT_EQ(leagueBuilding->hasWinner, 0);
    EXPECT_TRUE(leagueBuilding->winnerName.empty());
    EXPECT_EQ(leagueBuilding->rewardReady, 0);

    LeagueWarInfo* war = fresh<LeagueWarInfo>();
    EXPECT_TRUE(war->topLeagues.empty());
    EXPECT_EQ(war->victories, 0);

    Adventure* adventure = fresh<Adventure>();
    EXPECT_TRUE(adventure->rewardBag.empty());

    UgCityInfo* ug = fresh<UgCityInfo>();
    EXPECT_EQ(ug->slots[2], 0);
    EXPECT_TRUE(ug->holderName.empty());
    // The slots exist at their full number from creation, which is what makes reading slot 2 above
    // valid before any data has arrived.
    EXPECT_EQ(ug->slots.size(), 1049u);

    ShopInfo* shop = fresh<ShopInfo>();
    EXPECT_TRUE(shop->order.empty());
    EXPECT_TRUE(shop->items.empty());

    BIZInterface* biz = fresh<BIZInterface>();
    EXPECT_EQ(biz->state, kBIZStateIdle);
    // The address is compared with the class constant, so the test follows a change of that
    // default; the login server is compared with a literal loopback address.
    EXPECT_EQ(biz->notifyAddress, BIZInterface::kDefaultNotifyAddress);
    EXPECT_EQ(biz->defaultLoginServer, "127.0.0.1");
}

// Models whose init can be told to fail, one of each form.
int g_polymorphicFailures = 0;
// Each counter holds how many more init calls are to fail. A failing init lowers it by one, so
// success follows by itself once it reaches 0.
int g_plainFailures = 0;

// The form with a virtual init that takes no argument and works on the object itself.
class FailingPolymorphicModel : public ModelSingleton<FailingPolymorphicModel> {
public:
    virtual ~FailingPolymorphicModel() = default;
    virtual bool init() {
        if (g_polymorphicFailures > 0) {
            --g_polymorphicFailures;
            return false;
        }
        return true;
    }
    // Set by the member initialiser and not by init, so reading 5 shows that the object was
    // properly constructed.
    int value = 5;
};

// The form without virtual functions: init is static and receives the new object by reference.
class FailingPlainModel : public ModelSingleton<FailingPlainModel> {
public:
    static bool init(FailingPlainModel& m) {
        if (g_plainFailures > 0) {
            --g_plainFailures;
            return false;
        }
        // Reached when no failure is pending. The member starts at 0, so a 7 can come from nowhere
        // but this init.
        m.value = 7;
        return true;
    }
    int value = 0;
};

TEST(FeatureModels, FailingInitLeavesNoObjectAndTheNextCallTriesAgain) {
    FailingPolymorphicModel::destroyInstance();
    // With the counter at 2, the first call fails and leaves 1, the second fails and leaves 0, and
    // the third succeeds. If a failed object had been kept, the second call would have returned it
    // instead of nullptr.
    g_polymorphicFailures = 2;
    EXPECT_EQ(FailingPolymorphicModel::getInstance(), nullptr);
    EXPECT_EQ(FailingPolymorphicModel::getInstance(), nullptr);
    FailingPolymorphicModel* a = FailingPolymorphicModel::getInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 5);
    // Once init has succeeded, the same object is returned.
    EXPECT_EQ(FailingPolymorphicModel::getInstance(), a);
    FailingPolymorphicModel::destroyInstance();

    FailingPlainModel::destroyInstance();
    // One failure is enough here: the first call returns nullptr and the second creates the
    // object.
    g_plainFailures = 1;
    EXPECT_EQ(FailingPlainModel::getInstance(), nullptr);
    FailingPlainModel* b = FailingPlainModel::getInstance();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, 7);  // the static init ran
    FailingPlainModel::destroyInstance();
}

}  // namespace
