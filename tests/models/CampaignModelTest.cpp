// The campaign model: full lists, updates, elite campaigns, the stored selection, and copies that
// outlive the messages they came from.
#include <gtest/gtest.h>

#include "Common/UnlockInfo.h"
#include "Protocol/Campaign/CampaignMessages.h"
#include "System/Campaign/Campaign.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

// The stage count is read before the map is moved into the record; after the move the size of the
// source could no longer be relied on.
S_CampData record(int id, int open, int reward, std::map<int32_t, int32_t> stages) {
    S_CampData r;
    r.campaignId = id;
    r.openState = open;
    r.rewardState = reward;
    r.stageCount = static_cast<int32_t>(stages.size());
    r.stages = std::move(stages);
    return r;
}

// Both singletons are destroyed before and after each test. UnlockInfo belongs here because elite
// campaign updates queue notices in it, and notices left over would upset the counts checked
// below.
class CampaignModel : public ::testing::Test {
protected:
    void SetUp() override {
        Campaign::destroyInstance();
        UnlockInfo::destroyInstance();
    }
    void TearDown() override {
        Campaign::destroyInstance();
        UnlockInfo::destroyInstance();
    }
    Campaign& model() { return *Campaign::getInstance(); }
};

TEST_F(CampaignModel, StartsEmptyWithNoPendingTeam) {
    EXPECT_EQ(model().campaignListCount, 0);
    EXPECT_EQ(model().highestCampaignId, 0);
    EXPECT_EQ(model().pendingTeamId, -1);
    EXPECT_EQ(model().storedCampaign, 0);
    EXPECT_FALSE(model().storedAdvance);
    EXPECT_EQ(model().getCampData(1), nullptr);
    // An unknown campaign reads as stage state 0, with no error to tell it from a stage whose
    // state is 0.
    EXPECT_EQ(model().getCampLevelState(1, 101), 0);
}

TEST_F(CampaignModel, FullListKeepsTheFirstOfARepeatedIdAndCountsN) {
    // The third record repeats id 2 with other values. The map ends with two campaigns and keeps
    // open state 1 and stage state 1 from the first of them, while campaignListCount stays at the
    // 3 passed in.
    const S_CampData list[] = {record(2, 1, -1, {{201, 1}}), record(1, 1, 0, {{101, 2}}),
                               record(2, 9, 9, {{201, 2}})};
    model().setCampData(list, 3);
    EXPECT_EQ(model().campaignListCount, 3);
    EXPECT_EQ(model().campaigns.size(), 2u);
    EXPECT_EQ(model().highestCampaignId, 2);
    EXPECT_EQ(model().getCampData(2)->openState, 1);
    EXPECT_EQ(model().getCampLevelState(2, 201), 1);
    EXPECT_EQ(model().getCampLevelState(2, 999), 0);
    EXPECT_EQ(model().getCampLevelState(7, 201), 0);

    // A null list changes nothing; a later full list starts afresh.
    model().setCampData(nullptr, 5);
    EXPECT_EQ(model().campaignListCount, 3);
    // The new list holds campaign 1 alone, so the highest id falls from 2 to 1: it is worked out
    // afresh for each full list, not kept as a running maximum.
    const S_CampData second[] = {record(1, 1, -1, {})};
    model().setCampData(second, 1);
    EXPECT_EQ(model().highestCampaignId, 1);
    EXPECT_EQ(model().getCampData(2), nullptr);
    // A count of 0 with a valid pointer empties the model, unlike the null list above, which
    // leaves it as it was.
    model().setCampData(second, 0);
    EXPECT_EQ(model().campaignListCount, 0);
    EXPECT_TRUE(model().campaigns.empty());
}

TEST_F(CampaignModel, UpdatesCreateCountAndIgnoreUnknownCampaignsStages) {
    const S_CampData list[] = {record(1, 1, -1, {{101, 1}})};
    model().setCampData(list, 1);
    // The rows run in order on the same model, and count and stageCount are the totals expected
    // after each step. The last row therefore still sees the stage added by the one before it.
    struct Case {
        const char* what;
        int campaign, stage, state;
        int count, stageCount;
    } stages[] = {
        {"known stage: state replaced", 1, 101, 2, 1, 1},
        {"new stage: added and counted", 1, 102, 1, 1, 2},
        {"unknown campaign: nothing", 5, 501, 1, 1, 2},
    };
    for (const Case& c : stages) {
        SCOPED_TRACE(c.what);
        model().updateCampLevel(c.campaign, c.stage, c.state);
        EXPECT_EQ(model().campaignListCount, c.count);
        EXPECT_EQ(model().getCampData(1)->stageCount, c.stageCount);
        // Campaign 5 was never created by the stage update, so its stage must still read 0.
        EXPECT_EQ(model().getCampLevelState(c.campaign, c.stage), c.campaign == 1 ? c.state : 0);
    }
    // Unlike a stage update, a campaign update creates an unknown campaign: it starts without
    // stages, raises the count from 1 to 2 and moves the highest id to 3.
    model().updateCampaign(3, 1, -1);
    EXPECT_EQ(model().campaignListCount, 2);
    EXPECT_EQ(model().highestCampaignId, 3);
    EXPECT_TRUE(model().getCampData(3)->stages.empty());
    // Claiming the reward.
    model().updateCampaign(1, 2, 1);
    EXPECT_EQ(model().getCampData(1)->openState, 2);
    EXPECT_EQ(model().getCampData(1)->rewardState, 1);
    EXPECT_EQ(model().campaignListCount, 2);
    // Updating campaign 1 must not pull the highest id back down.
    EXPECT_EQ(model().highestCampaignId, 3);
}

TEST_F(CampaignModel, UnknownEliteCampaignComesWithItsStageAndIsAnnounced) {
    // For elite campaigns a stage update is enough to create the campaign, where updateCampLevel
    // ignores an unknown id. The new record starts with open state 1, reward state 0 and this one
    // stage.
    model().updateSFBLevel(4, 401, 1);
    const S_CampData* elite = model().getSFBData(4);
    ASSERT_NE(elite, nullptr);
    EXPECT_EQ(elite->openState, 1);
    EXPECT_EQ(elite->rewardState, 0);
    EXPECT_EQ(elite->stageCount, 1);
    EXPECT_EQ(model().getSFBLevelState(4, 401), 1);
    EXPECT_EQ(model().sfbHighestId, 4);
    ASSERT_EQ(UnlockInfo::getInstance()->notices.size(), 1u);
    EXPECT_EQ(UnlockInfo::getInstance()->notices[0].kind, kUnlockCampaign);
    // The notice itself carries id 0; the campaign and stage to announce are held in campaignId
    // and campaignLevel of UnlockInfo.
    EXPECT_EQ(UnlockInfo::getInstance()->notices[0].id, 0);
    EXPECT_EQ(UnlockInfo::getInstance()->campaignId, 4);
    EXPECT_EQ(UnlockInfo::getInstance()->campaignLevel, 401);
    // A known one only takes the stage, unannounced.
    model().updateSFBLevel(4, 402, 1);
    EXPECT_EQ(model().getSFBData(4)->stageCount, 2);
    EXPECT_EQ(UnlockInfo::getInstance()->notices.size(), 1u);
    // Id 2 is below the present highest of 4, which therefore stays.
    model().updateSFB(2, 1, 1);
    EXPECT_EQ(model().sfbHighestId, 4);
    EXPECT_EQ(model().getSFBData(2)->rewardState, 1);
}

TEST_F(CampaignModel, ResetKeepsMapsCountsAndHighestIds) {
    const S_CampData list[] = {record(1, 1, -1, {{101, 1}}), record(2, 1, -1, {})};
    model().setCampData(list, 2);
    model().updateSFB(3, 1, 1);
    // These calls move the selection, the pending team and the strategies away from their initial
    // values, so that the checks after reset can tell a cleared field from an untouched one.
    model().storeCampLevel(2, 201, true, true);
    model().pendingTeamId = 8;
    // Three records are supplied but a count of 2 is passed; the third is blank.
    const S_Strategy strategies[3] = {{5, "a", 1, 2}, {6, "b", 3, 4}, {0, "", 0, 0}};
    model().setStrategy(2, strategies);
    model().reset();
    EXPECT_EQ(model().storedCampaign, 0);
    EXPECT_EQ(model().storedLevel, 0);
    EXPECT_FALSE(model().storedAdvance);
    EXPECT_FALSE(model().storedReopenDetail);
    EXPECT_EQ(model().pendingTeamId, -1);
    EXPECT_EQ(model().strategyCount, 0);
    EXPECT_EQ(model().campaignListCount, 2);
    EXPECT_EQ(model().highestCampaignId, 2);
    EXPECT_EQ(model().sfbHighestId, 3);
    EXPECT_EQ(model().campaigns.size(), 2u);
    EXPECT_EQ(model().eliteCampaigns.size(), 1u);
}

// The shared messages are rewritten by their next reply; the model's records must not follow.
TEST_F(CampaignModel, CopiesOutliveTheSharedMessages) {
    // Feeds a body to a message as if it had arrived under the given id. The return value must
    // equal the body size, so a body with too many or too few fields for the reader fails here and
    // not in a later check.
    auto read = [](Packet* m, uint16_t id, const testpeer::BodyBuilder& b) {
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, b.bytes());
        m->receivedId = id;
        EXPECT_EQ(m->read(&in), static_cast<int>(b.size()));
    };
    auto* all = PacketCampAll::getInstance();
    testpeer::BodyBuilder first;
    // One campaign: id 1, two state values, then two stages as pairs of id and state, 101 with 2
    // and 102 with 1.
    first.i32(1).i32(1).i32(1).i32(0).i32(2).i32(101).i32(2).i32(102).i32(1);
    read(all, 41010, first);
    // The pointer leads into the message's own array, which the next read rewrites, so the model
    // has to copy the records, stage maps included, during this call.
    model().setCampData(all->records.data(), all->count);
    // A second, larger list grows the message's array (its old records are gone).
    testpeer::BodyBuilder second;
    // Ninety campaigns with ids 10 to 99 and no stages. They are read into the message but not
    // handed to the model, so campaign 10 must stay unknown there.
    second.i32(90);
    for (int i = 0; i < 90; ++i) second.i32(i + 10).i32(0).i32(-1).i32(0);
    read(all, 41010, second);
    ASSERT_NE(model().getCampData(1), nullptr);
    EXPECT_EQ(model().getCampLevelState(1, 101), 2);
    EXPECT_EQ(model().getCampLevelState(1, 102), 1);
    EXPECT_EQ(model().getCampData(10), nullptr);

    auto* strategies = PacketStrategyList::getInstance();
    testpeer::BodyBuilder s1;
    // Three records are sent, of which the last two have id 0 and an empty name; the resulting
    // count is 1.
    s1.i32(0).i32(3).i32(4).str("第一个攻略者").i32(8).i32(9).i32(0).str("").i32(0).i32(0).i32(0).str("").i32(0).i32(0);
    read(strategies, 42401, s1);
    model().setStrategy(strategies->count, strategies->strategies.data());
    testpeer::BodyBuilder s2;
    s2.i32(0).i32(3).i32(7).str("x").i32(1).i32(1).i32(0).str("").i32(0).i32(0).i32(0).str("").i32(0).i32(0);
    // Reads a different first strategy into the same shared message without calling setStrategy
    // again. The model must still show id 4, its name and key 9, which fails if any of them refers
    // to the message's storage.
    read(strategies, 42401, s2);
    EXPECT_EQ(model().strategyCount, 1);
    EXPECT_EQ(model().strategies[0].replayId, 4);
    EXPECT_EQ(model().strategies[0].name, "第一个攻略者");
    EXPECT_EQ(model().strategies[0].key, 9);
}

}  // namespace
