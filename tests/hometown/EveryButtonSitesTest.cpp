// Every button of the panels the home city's sites open, each pressed by touch where it is shown.
#include <filesystem>

#include "Config/ConfigTable.h"
#include "Config/WorldTables.h"
#include "EveryButton.h"
#include "System/Hometown/ArenaLayer.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/GemPacketLayer.h"
#include "System/Hometown/HouseLayer.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Hometown/SmeltLayer.h"
#include "System/League/LeagueBuildingLayer.h"
#include "System/UgCity/UgCityEntrance.h"
#include "engine/FileUtils.h"

namespace logintest {
namespace {

// The sites' panels read the shipped tables, with the state in which each of their buttons has
// something to do: a VIP player high enough for every underground entrance (the one of level 40 in
// progress) who bought three hero seats beyond the rank's, four red gems in the bag, an arena rank
// reward and an alliance-war ranking reward to claim, and a market price that holds while the
// player looks.
class EveryButtonOfTheSites : public EveryButtonTest, public ::testing::WithParamInterface<PanelButtons> {
protected:
    static constexpr int32_t kRedGem = 500001;

    void SetUp() override {
        EveryButtonTest::SetUp();
        // The shipped tables where the update leaves them, read afresh.
        const std::filesystem::path writable = engine::FileUtils::getInstance()->getWritablePath();
        for (const auto& table : std::filesystem::directory_iterator(std::filesystem::path(GAME_RESOURCES_DIR) / "tables"))
            std::filesystem::copy_file(table.path(), writable / table.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        configregistry::destroyAll();
        Player* player = Player::getInstance();
        player->level = 100;
        player->vip[0] = 10;
        player->heroSeats = ConfigRank::getInstance()->getHeroSeat(player->militaryRank) + 3;
        m_game.onFrame(20109, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40109, BodyBuilder().i32(8).f32(2.5f).i32(100).i32(600), gameHandle());
        });
        m_game.onFrame(22901, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(42901, BodyBuilder().i32(1).i32(kRedGem).i32(4), gameHandle());
        });
        m_game.onFrame(23001, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(43001, BodyBuilder().i32(7).i32(1200).i32(30).i32(4).i32(55).i32(3).i32(20).i32(65).i32(1).i32(1)
                              .i32(kRedGem).i32(2),
                   gameHandle());
        });
        // The arena's reward tiers: ranks 1 to 3 win two red gems.
        m_game.onFrame(23005, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(43002, BodyBuilder().i32(1).i32(1).i32(3).i32(1).i32(kRedGem).i32(2), gameHandle());
        });
        m_game.onFrame(22601, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(42601, BodyBuilder().i32(0).i32(600).i32(1).i32(3).str("雄狮").str("雄狮").i32(1), gameHandle());
        });
        m_game.onFrame(22610, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(42610, BodyBuilder().i32(kRedGem), gameHandle());
        });
    }

    void TearDown() override {
        configregistry::destroyAll();
        EveryButtonTest::TearDown();
    }
};

TEST_P(EveryButtonOfTheSites, EachShownButtonDoesWhatItsRowSays) { checkEveryButton(GetParam()); }

// The player picks the bag's first gem stack for composing: two quick taps on its cell.
void pickFirstGem(engine::Node* panel) {
    auto* bag = dynamic_cast<GemLayer*>(panel) ? dynamic_cast<GemLayer*>(panel)->packet() : nullptr;
    ASSERT_NE(bag, nullptr);
    engine::Node* cell = bag->cell(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(player::touch(cell->childAt(0)));
    ASSERT_TRUE(player::touch(cell->childAt(0)));
}

// A house: its only button besides the close one asks for the upgrade.
PanelButtons house(const char* what, int site) {
    return {what, site, nullptr, kTagHouseLayer, "onClose", {{"onUpgrade", 20107}}};
}

const PanelButtons kSiteRows[] = {
    {"CityHall", 118, nullptr, kTagCityLayer, "onClose",
     {{"onAvoid", 20106},
      {"toLevyUI", 20103},
      {.selector = "toStateUI", .shows = "3", .current = true},
      {"onUpGrade", 20107}}},
    house("House101", 101), house("House102", 102), house("House103", 103), house("House105", 105),
    house("House106", 106), house("House110", 110), house("House111", 111), house("House112", 112),
    house("House113", 113), house("House114", 114),
    {"Tavern", 104, nullptr, 1039, "onClose",
     {{"onEnlist", 20802},
      {.selector = "onExState", .shows = "解雇"},
      {"onFirState", 20803},
      {.selector = "onAddSeat", .shows = "是否花费100金币购买勇者位?", .dismiss = "onCancel"},
      {.selector = "onWarriorsBook", .shows = "勇者图鉴", .dismiss = "onClose"}}},
    {"Market", 116, nullptr, 1037, "onClose",
     {{.selector = "onBusiness", .shows = "买入"},
      {.selector = "onState", .shows = "升级", .current = true},
      {"onUpgrade", 20107}}},
    {"GemWorkshop", 122, nullptr, 1107, "onClose",
     {{.selector = "onQuickCompoud", .shows = "暂时无法一键合成"},
      {.selector = "onSettingGem", .shows = "镶嵌"},
      {.selector = "onCompoud", .request = 22902, .prepare = pickFirstGem}}},
    {"UndergroundCity", 124, nullptr, UgCityEntrance::kTag, "onClose",
     {{.selector = "onAdd", .shows = "花费金币增加一次", .dismiss = "onAddCancel"}, {.selector = "onEnter", .shows = "绿色等级段地下城尚未完成"}}},
    {"Quarry", 108, nullptr, kTagMagicStoneLayer, "onClose",
     {{"onOutput", 22101}, {"onFusion", 22105}, {"onPackage", 22105}, {"onUpgrade", 20107}}},
    {"Forge", 117, nullptr, kTagForgeLayer, "onClose", {{"onStrengthen", 20703}, {"onUpgrade", 20107}}},
    {"College", 109, nullptr, kTagCollegeLayer, "onClose",
     {{.selector = "onLearnSkills", .shows = "自动学习"},
      {.selector = "onInventSkills", .request = 21204, .shows = "扩容"},
      {"onUpgrade", 20107}}},
    {"AllianceWarHall", 107, nullptr, kTagLeagueBuildingLayer, "onClose", {{.selector = "onGetReward", .request = 22610, .shows = "已领取"}}},
    {"Alchemy", 115, nullptr, kTagSmeltLayer, "onClose",
     {{.selector = "onTable", .shows = "暂无可合成物品"}, {"onSynthetic", 20613}}},
    {"TrainingGround", 119, nullptr, kTagTrainingLayer, "onClose",
     {{.selector = "onTraining", .shows = "开始训练"},
      {.selector = "onSpecial", .shows = "开始特训"},
      {"onUpgrade", 20107}}},
    {"Institute", 120, nullptr, kTagLabLayer, "onClose",
     {{"onLab", 20111}, {.selector = "onState", .shows = "升级", .current = true}, {"onUpgrade", 20107}}},
    {"Arena", 121, nullptr, kTagArenaLayer, "onClose",
     {{.selector = "onAdd", .shows = "花费金币增加一次挑战？", .dismiss = "onAddCancel"},
      {"onGetReward", 23004},
      {"onMatch", 23003},
      {"onRanking", 23002},
      {.selector = "onViewDetail", .shows = "竞技场规则", .dismiss = "onCloseView"},
      {.selector = "onViewReward", .request = 23005, .shows = "竞技场奖励", .dismiss = "onCloseView"}}},
};

INSTANTIATE_TEST_SUITE_P(Sites, EveryButtonOfTheSites, ::testing::ValuesIn(kSiteRows), rowName);

}  // namespace
}  // namespace logintest
