/*
 * Writes small XML tables with known rows and checks what the VIP, price, gift, task, shop,
 * activity and guide tables answer from them. Each test writes its files before the first
 * getInstance call, because that call loads the table, and then queries the returned instance. The
 * rows hold deliberate duplicates, since the tables settle them differently: some keep the first
 * row, some the last, and some collect every row into a list. Lookups with unknown keys are
 * checked beside the good ones, as the fallback may be a null pointer, -1, 0, false or an empty
 * string or list.
 */
#include "Config/RewardTables.h"
#include "ConfigTestSupport.h"

namespace {

class RewardTablesTest : public ConfigTest {};

TEST_F(RewardTablesTest, VipSearches) {
    // Each array is one column of the VIP table, indexed by level 0 to 10, so an expected answer
    // can be read off as an index. For example, trainNum first exceeds 2 at index 2.
    const int trainNum[] = {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7};
    const int heroPosition[] = {3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8};
    const int trainType[] = {1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 5};
    const int expert[] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3};
    const int speedup[] = {1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3};
    const int compel[] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<std::string> rows;
    for (int l = 10; l >= 0; --l)  // file order does not matter: levels are walked in ascending order
        rows.push_back(el("vipLevel", l) + el("trainNum", trainNum[l]) + el("heroPosition", heroPosition[l]) +
                       el("trainType", trainType[l]) + el("expertTrainType", expert[l]) + el("speedup", speedup[l]) +
                       el("compelAttack", compel[l]));
    // A second row for level 3 comes last in the file. If later rows replaced earlier ones,
    // trainNum for level 3 would read 99 instead of 3.
    rows.push_back(el("vipLevel", 3) + el("trainNum", 99));
    writeTable("vip_c.xml", "vip", rows);
    ConfigVip* t = ConfigVip::getInstance();
    // The ASSERT form ends the test here when loading failed, so the dereferences below never run
    // on a null table.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getSupremeLv(), 10);
    EXPECT_EQ(t->getItem(3)->trainNum, 3);  // first row of a level kept
    EXPECT_EQ(t->getSpeed(6), 3);
    EXPECT_EQ(t->getSpeed(11), -1);
    // Both answers are the first level where the column rises above its base value: compelAttack
    // becomes 1 at level 3, and speedup goes from 1 to 2 at level 4.
    EXPECT_EQ(t->getCompelAttackLv(), 3);
    EXPECT_EQ(t->getCanSpeedLv(), 4);

    // The searches take the current level and a number n, and return the level that first offers
    // more. The two seat searches want a value above n: from level 4 with n = 5, trainNum reaches
    // 6 at level 8. The two training searches accept a value equal to n: from level 0 with n = 3,
    // trainType reaches 3 at level 4. The result is -1 when the current level already qualifies
    // (level 2 with n = 2), when no level does (n = 99), or when the current level has no row
    // (11).
    struct Case {
        int32_t (ConfigVip::*search)(int32_t, int32_t);
        int32_t level, n, expected;
    } cases[] = {
        {&ConfigVip::getTrainSeatLv, 0, 2, 2},   {&ConfigVip::getTrainSeatLv, 2, 2, -1},
        {&ConfigVip::getTrainSeatLv, 0, 99, -1}, {&ConfigVip::getTrainSeatLv, 11, 2, -1},
        {&ConfigVip::getTrainSeatLv, 4, 5, 8},   {&ConfigVip::getAddSeatLv, 0, 3, 3},
        {&ConfigVip::getAddSeatLv, 3, 3, -1},    {&ConfigVip::getAddSeatLv, 5, 7, 10},
        {&ConfigVip::getCanTrainVipLv, 0, 3, 4}, {&ConfigVip::getCanTrainVipLv, 2, 2, -1},
        {&ConfigVip::getCanTrainVipLv, 0, 9, -1}, {&ConfigVip::getCanSpecialTrainVipLv, 0, 2, 5},
        {&ConfigVip::getCanSpecialTrainVipLv, 5, 2, -1}, {&ConfigVip::getCanSpecialTrainVipLv, 0, 4, -1},
    };
    // The failure message prints only level and n, not which search ran, so look the pair up in
    // the case list.
    for (const Case& c : cases) EXPECT_EQ((t->*c.search)(c.level, c.n), c.expected) << c.level << " " << c.n;
}

TEST_F(RewardTablesTest, VipCachedAnswersStayMinusOneWhileNothingQualifies) {
    // Both rows have speedup 1 and no compelAttack, so no level qualifies for either answer.
    writeTable("vip_c.xml", "vip", {el("vipLevel", 0) + el("speedup", 1), el("vipLevel", 1) + el("speedup", 1)});
    ConfigVip* t = ConfigVip::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getCanSpeedLv(), -1);
    // Asked a second time on purpose: a remembered miss must still read as -1 and not turn into a
    // level.
    EXPECT_EQ(t->getCanSpeedLv(), -1);
    EXPECT_EQ(t->getCompelAttackLv(), -1);
}

TEST_F(RewardTablesTest, PricesAndGifts) {
    // Both rows share type 3 and num 4. The last one wins here, so the price is 150, the opposite
    // of the VIP table.
    writeTable("vipfuntionprice_c.xml", "vipfuntionprice",
               {el("type", 3) + el("num", 4) + el("price", 100), el("type", 3) + el("num", 4) + el("price", 150)});
    // Four rows but only three different orders: the second row for order 2 replaces the first, so
    // the count is 3 and the name is the later one.
    writeTable("gift_c.xml", "gift",
               {el("giftType", 3) + el("order", 1) + el("giftName", "一"), el("giftType", 3) + el("order", 2) + el("giftName", "二"),
                el("giftType", 3) + el("order", 3), el("giftType", 3) + el("order", 2) + el("giftName", "新二")});
    // Rows with the same giftId are collected in file order and not replaced, so gift 1 holds the
    // numbers 10 and 11.
    writeTable("giftreward_c.xml", "giftreward",
               {el("giftId", 1) + el("num", 10), el("giftId", 2) + el("num", 20), el("giftId", 1) + el("num", 11)});
    writeTable("codereward_c.xml", "codereward",
               {el("packID", 7) + el("goodId", 1), el("packID", 7) + el("goodId", 2)});
    ConfigVipPrice* prices = ConfigVipPrice::getInstance();
    ASSERT_NE(prices, nullptr);
    EXPECT_EQ(prices->getItem(3, 4)->price, 150);
    EXPECT_EQ(prices->getItem(3, 5), nullptr);
    // An unknown num under a known type and a wholly unknown type both give null.
    EXPECT_EQ(prices->getItem(1, 4), nullptr);

    ConfigGiftState* gifts = ConfigGiftState::getInstance();
    ASSERT_NE(gifts, nullptr);
    EXPECT_EQ(gifts->getItemCount(3), 3);
    EXPECT_EQ(gifts->getItem(3, 2)->giftName, "新二");
    EXPECT_EQ(gifts->getItemCount(4), 0);
    EXPECT_EQ(gifts->getItem(4, 1), nullptr);

    ConfigGiftType* rewards = ConfigGiftType::getInstance();
    ASSERT_NE(rewards, nullptr);
    // The size is asserted first because at(1) would throw on a shorter list.
    ASSERT_EQ(rewards->getItem(1)->size(), 2u);
    EXPECT_EQ(rewards->getItem(1)->at(1).num, 11);
    EXPECT_EQ(rewards->getItem(3), nullptr);

    ConfigCodeReward* codes = ConfigCodeReward::getInstance();
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->getItem(7)->size(), 2u);
    EXPECT_EQ(codes->getItem(8), nullptr);
}

TEST_F(RewardTablesTest, MissionsAndDailyTasks) {
    // The repeated id 1 carries the name "dup", so the name check below shows that the first row
    // of a task is kept.
    writeTable("task_c.xml", "task",
               {el("id", 1) + el("name", "初入") + el("type", 2) + el("open", 1), el("id", 2) + el("open", 0),
                el("id", 1) + el("name", "dup")});
    writeTable("taskday_c.xml", "taskday", {el("id", 5) + el("name", "每日") + el("type", 3) + el("open", -1)});
    writeTable("taskreward_c.xml", "taskreward",
               {el("id", 1) + el("type", 1) + el("number", 500), el("id", 1) + el("type", 1) + el("number", 600),
                el("id", 1) + el("type", 4) + el("number", 10)});
    ConfigMission* missions = ConfigMission::getInstance();
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(missions->taskIsOpen(1));
    EXPECT_FALSE(missions->taskIsOpen(2));
    // A task without a row counts as closed, with type 0 and an empty name, so these getters need
    // no null check by the caller.
    EXPECT_FALSE(missions->taskIsOpen(3));
    EXPECT_EQ(missions->getTaskType(1), 2);
    EXPECT_EQ(missions->getTaskType(3), 0);
    EXPECT_EQ(missions->getTaskName(1), "初入");
    EXPECT_EQ(missions->getTaskName(3), "");

    ConfigDaylyMission* daily = ConfigDaylyMission::getInstance();
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->taskIsOpen(5));  // not 0 counts as open
    EXPECT_EQ(daily->getTaskType(5), 3);
    EXPECT_EQ(daily->getTaskName(5), "每日");
    EXPECT_EQ(daily->getItem(6), nullptr);

    ConfigTaskReward* rewards = ConfigTaskReward::getInstance();
    ASSERT_NE(rewards, nullptr);
    // Rewards are keyed by type within a task. The second row of type 1 overwrites 500 with 600,
    // while type 4 is added beside it.
    EXPECT_EQ(rewards->getItem(1)->rewards.at(1), 600);
    EXPECT_EQ(rewards->getItem(1)->rewards.at(4), 10);
    EXPECT_EQ(rewards->getItem(2), nullptr);
}

// A group is chosen by the highest level key that does not exceed the given level. For id 5 with
// keys 1, 20 and 40, level 35 picks 20, and level 99 picks 40.
TEST_F(RewardTablesTest, DailyRewardGroups) {
    writeTable("taskdayreward_c.xml", "taskdayreward",
               {el("id", 5) + el("level", 1) + el("type", 1) + el("number", 100),
                el("id", 5) + el("level", 20) + el("type", 1) + el("number", 200),
                el("id", 5) + el("level", 20) + el("type", 4) + el("number", 5),
                el("id", 5) + el("level", 40) + el("type", 1) + el("number", 400),
                el("id", 6) + el("level", 10) + el("type", 1) + el("number", 50)});
    ConfigDaylyReward* t = ConfigDaylyReward::getInstance();
    ASSERT_NE(t, nullptr);
    // Both parameters are plain integers with the level first and the id second, so swapped
    // arguments would still compile.
    auto numbers = [&](int32_t level, int32_t id) {
        std::vector<int32_t> out;
        for (const DaylyRewardInfo& r : t->getDayRewardGroup(level, id)) out.push_back(r.number);
        return out;
    };
    EXPECT_EQ(numbers(35, 5), (std::vector<int32_t>{200, 5}));
    EXPECT_EQ(numbers(40, 5), (std::vector<int32_t>{400}));
    // Level 0 lies below every key, so the fallback to key 1 supplies the answer 100.
    EXPECT_EQ(numbers(0, 5), (std::vector<int32_t>{100}));
    EXPECT_EQ(numbers(99, 5), (std::vector<int32_t>{400}));
    EXPECT_TRUE(numbers(5, 6).empty());  // falls back to key 1, which id 6 lacks
    EXPECT_TRUE(numbers(5, 7).empty());
    // The first argument does not narrow this lookup: 12345 still returns the entry with all three
    // levels of id 5.
    EXPECT_EQ(t->getItem(12345, 5)->levels.size(), 3u);
    EXPECT_EQ(t->getItem(0, 7), nullptr);
}

TEST_F(RewardTablesTest, ShopActivitiesAndGuide) {
    writeTable("shopopen_c.xml", "shopopen", {el("type", 1) + el("open", 1), el("type", 2) + el("open", 0), el("type", 3) + el("open", -1)});
    writeTable("activitytime_c.xml", "activitytime", {el("activityType", 1) + el("open", 2) + el("des", "BOSS")});
    writeTable("powerup_c.xml", "powerup",
               {el("type", 1) + el("id", 7) + el("title", "招募"), el("type", 1) + el("id", 8),
                el("type", 1) + el("id", 7) + el("title", "dup"), el("type", 2) + el("id", 9)});
    ConfigShopOpen* shop = ConfigShopOpen::getInstance();
    ASSERT_NE(shop, nullptr);
    // Only the value 1 opens a shop entry. The -1 of type 3 reads as closed, although the same
    // value counts as open for a daily task.
    EXPECT_TRUE(shop->isItemOpen(1));
    EXPECT_FALSE(shop->isItemOpen(2));
    EXPECT_FALSE(shop->isItemOpen(3));
    EXPECT_FALSE(shop->isItemOpen(4));

    ConfigActivity* activity = ConfigActivity::getInstance();
    ASSERT_NE(activity, nullptr);
    // The state is handed back as stored, here 2, and an unknown activity reads as 0.
    EXPECT_EQ(activity->getOpenState(1), 2);
    EXPECT_EQ(activity->getOpenState(2), 0);

    ConfigPowerUp* guide = ConfigPowerUp::getInstance();
    ASSERT_NE(guide, nullptr);
    // Ids 7, 8 and 9 make three entries out of four rows, and the first row for id 7 is the one
    // kept.
    EXPECT_EQ(guide->getItemMap().size(), 3u);
    EXPECT_EQ(guide->getItem(7)->title, "招募");
    // The index by type records every row in file order, duplicates included, so code walking it
    // meets id 7 twice and gets the same item both times.
    EXPECT_EQ(guide->getIndexMap().at(1), (std::vector<int32_t>{7, 8, 7}));
    EXPECT_EQ(guide->getIndexMap().at(2), (std::vector<int32_t>{9}));
}

}  // namespace
