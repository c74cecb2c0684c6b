// Every button of the panels the home city's sites open, each pressed by touch where it is shown.
#include <algorithm>
#include <memory>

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
#include "System/Player/Item.h"
#include "System/Player/Warrior.h"
#include "System/League/LeagueBuildingLayer.h"
#include "System/UgCity/UgCityEntrance.h"
#include "engine/FileUtils.h"
#include "support/Shipped.h"

namespace logintest {
namespace {

// The sites' panels on the shipped tables, in the state in which each of their buttons has
// something to do: a top-VIP player of level 100 (every underground entrance open, the one of level
// 40 in progress) with one hero, Zhao Yun with his sword, three hero seats bought beyond the rank's
// and no hero dismissed; the server answers what the panels' pages ask for.
class EveryButtonOfTheSites : public EveryButtonTest, public ::testing::WithParamInterface<PanelButtons> {
protected:
    // One gem id serves the bag's stack, the arena's reward and its tiers, and the alliance war's
    // ranking reward, so the replies agree on the item they speak of.
    static constexpr int32_t kRedGem = 500001;
    static constexpr int32_t kZhaoYun = 10001;
    static constexpr int32_t kSword = 200001;

    // The order matters: the base fixture comes first, then the table files, then the player,
    // whose seats are worked out from a table, and last the replies, which must be in place before
    // the test body opens a panel and the panel starts asking.
    void SetUp() override {
        EveryButtonTest::SetUp();
        // The shipped tables where the update leaves them, read afresh.
        shipped::copyAllTables(engine::FileUtils::getInstance()->getWritablePath());
        // This has to stand between the copy and setUpPlayer(). A table object kept from before
        // would hide the copied files, and setUpPlayer() already reads one through ConfigRank.
        configregistry::destroyAll();
        setUpPlayer();
        answerThePages();
    }

    // Undoes SetUp in reverse. The config objects go before the base fixture is taken down, so
    // that the next test does not start with the tables read here.
    void TearDown() override {
        configregistry::destroyAll();
        EveryButtonTest::TearDown();
    }

    // Fills the Player singleton directly instead of having the server send a hero. It needs
    // nothing of the fixture but its constants, hence static. Whatever is set here is global state
    // that the panels read when they open.
    static void setUpPlayer() {
        Player* player = Player::getInstance();
        player->level = 100;
        player->vip[0] = 5;  // the top VIP level
        // The seats are counted from the table for the rank the player holds at this moment, so a
        // change of militaryRank has to come before this line. A rank granting 4 seats, for
        // example, would give 4 + 3 = 7.
        player->heroSeats = ConfigRank::getInstance()->getHeroSeat(player->militaryRank) + 3;
        // The hero is built whole while this pointer still owns it: data first, then the sword,
        // then the hand-over to the player. After the move the pointer is null and must not be
        // used again.
        auto hero = std::make_unique<Warrior>();
        hero->init();
        hero->data.heroId = kZhaoYun;
        hero->data.name = "赵云";
        hero->data.level = 1;
        hero->data.profession = 1;
        hero->data.skillId = 1001;
        hero->data.skillLevel = 1;
        // Zhao Yun wears the Qinggang sword.
        auto sword = std::make_unique<Equipment>();
        // The item's id, slot, level and the rest are written one by one, since no server message
        // fills them in here. They must all be set before the move into the hero, which leaves
        // this pointer null.
        sword->itemId = kSword;
        sword->part = 1;
        sword->level = 10;
        sword->name = "青釭剑";
        sword->mainKind = 2;
        sword->color = 4;
        hero->insertEquipment(std::move(sword));
        player->insertWarrior(std::move(hero));
        // Taken after the insert so that the count includes Zhao Yun. Read before it, heroCount
        // would miss him and disagree with the map.
        player->heroCount = player->getWarriorMapSize();
    }

    // Registers the scripted server's answers. Nothing is sent here: each lambda runs when a frame
    // with its number arrives, and reads gameHandle() at that time. The handlers ignore the
    // request's body, so asking again brings the same answer. The bodies are bare fields in a
    // fixed order, so adding or dropping one shifts all that follow it.
    void answerThePages() {
        // A count of zero: the list of dismissed heroes is empty. The tavern rows therefore expect
        // just this request from onFirState and no text.
        m_game.onFrame(20803, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40803, BodyBuilder().i32(0), gameHandle());
        });
        // The city's levy figures: one levy of five made, the next in a minute; the arena's
        // ranking of group 7.
        m_game.onFrame(20103, [this](ScriptedPeer& p, const ReceivedFrame&) {
            // The levy figures sit in the middle of the body: 1 made, 5 allowed, 60 seconds to
            // wait. The city's page and its levy page, reached by toLevyUI, both work from this
            // answer.
            p.send(40103, BodyBuilder().i32(kOwner).i32(500).i32(80).i32(300).i32(1).i32(5).i32(60).i32(20).i32(0).i32(50),
                   gameHandle());
        });
        // The reply is 43003, not the request plus 20000 as in most pairs here. The arena's tiers
        // below break the pattern too, with 23005 answered by 43002, so neither number can be
        // derived from its request.
        m_game.onFrame(23002, [this](ScriptedPeer& p, const ReceivedFrame&) {
            // Group 7, then two entries of place, name and score: 1, 雄狮, 1500 and 2, 猛虎, 1400. The
            // Arena row looks for 猛虎, the second entry, so a list drawn with its first line alone
            // would not pass.
            p.send(43003, BodyBuilder().i32(7).i32(2).i32(1).str("雄狮").i32(1500).i32(2).str("猛虎").i32(1400), gameHandle());
        });
        // The magic-stone workshop's five summoners, the first one ready, and its 16 empty cells.
        m_game.onFrame(22101, [this](ScriptedPeer& p, const ReceivedFrame&) {
            BodyBuilder body;
            body.i32(5);
            // Three fields for each rank: the rank, a ready flag and 1000 times the rank. Rank 1
            // gives 1, 1, 1000 and rank 2 gives 2, 0, 2000. The 5 sent before must match the
            // number of rounds.
            for (int rank = 1; rank <= 5; ++rank) body.i32(rank).i32(rank == 1 ? 1 : 0).i32(1000 * rank);
            // The cell count goes ahead of the cells, and the loop must send exactly that many
            // pairs. A pair of zeros is an empty cell, which is why the fusion page's mix buttons
            // answer that magic stones are lacking.
            body.i32(16);
            for (int cell = 0; cell < 16; ++cell) body.i32(0).i32(0);
            p.send(42101, body, gameHandle());
        });
        // Two training seats; one technology at level 1; a fragment store of 50; a market price
        // that holds while the player looks; four red gems in the bag.
        m_game.onFrame(20208, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40208, BodyBuilder().i32(2).i32(3).i32(0).i32(0).i32(0).i32(2).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0),
                   gameHandle());
        });
        m_game.onFrame(20111, [this](ScriptedPeer& p, const ReceivedFrame&) {
            // The second field is a single byte among 32-bit ones. Written with i32 it would take
            // three bytes more and push the technology's fields out of place.
            p.send(40111, BodyBuilder().i32(0).u8(1).i32(1).i32(1).i32(60), gameHandle());
        });
        m_game.onFrame(21205, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41205, BodyBuilder().i32(0).i32(0).i32(50), gameHandle());
        });
        m_game.onFrame(20109, [this](ScriptedPeer& p, const ReceivedFrame&) {
            // The second field is a float, 2.5, between integers. It is as wide as an i32 but
            // encoded differently, so the two calls cannot be swapped.
            p.send(40109, BodyBuilder().i32(8).f32(2.5f).i32(0).i32(600), gameHandle());
        });
        m_game.onFrame(22901, [this](ScriptedPeer& p, const ReceivedFrame&) {
            // One stack: the count 1, the gem's id, the amount 4. It is the stack pickFirstGem()
            // taps in cell 0, so the GemWorkshop row's onCompoud depends on this answer.
            p.send(42901, BodyBuilder().i32(1).i32(kRedGem).i32(4), gameHandle());
        });
        // An arena rank reward to claim, and its tiers: ranks 1 to 3 win two red gems.
        m_game.onFrame(23001, [this](ScriptedPeer& p, const ReceivedFrame&) {
            // The ArenaRanking row looks for the 1200 of the second field once onArena has led
            // back from the ranking. The body ends with the reward: one item, the red gem, two of
            // it.
            p.send(43001, BodyBuilder().i32(7).i32(1200).i32(30).i32(4).i32(55).i32(3).i32(20).i32(65).i32(1).i32(1)
                              .i32(kRedGem).i32(2),
                   gameHandle());
        });
        m_game.onFrame(23005, [this](ScriptedPeer& p, const ReceivedFrame&) {
            // One tier, read in order: 1 tier, from rank 1, to rank 3, 1 reward, the red gem, 2 of
            // it.
            p.send(43002, BodyBuilder().i32(1).i32(1).i32(3).i32(1).i32(kRedGem).i32(2), gameHandle());
        });
        // The alliance war's winner, and a ranking reward to claim.
        m_game.onFrame(22601, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(42601, BodyBuilder().i32(0).i32(600).i32(1).i32(3).str("雄狮").str("雄狮").i32(1), gameHandle());
        });
        m_game.onFrame(22610, [this](ScriptedPeer& p, const ReceivedFrame&) {
            // Answers the press on onGetReward. The AllianceWarHall row expects both this request
            // and the text 已领取 afterwards.
            p.send(42610, BodyBuilder().i32(kRedGem), gameHandle());
        });
    }
};

// Runs once for each row of kSiteRows, with a new fixture each time, so what one panel's buttons
// change in the player does not carry over to the next row by way of the fixture.
TEST_P(EveryButtonOfTheSites, EachShownButtonDoesWhatItsRowSays) { checkEveryButton(GetParam()); }

// The player picks the bag's first gem stack for composing: two quick taps on its cell.
void pickFirstGem(engine::Node* panel) {
    // A panel of another type gives a null bag, which the next check reports. An ASSERT in a
    // helper like this fails the test but returns from the helper alone; the caller carries on.
    auto* bag = dynamic_cast<GemLayer*>(panel) ? dynamic_cast<GemLayer*>(panel)->packet() : nullptr;
    ASSERT_NE(bag, nullptr);
    engine::Node* cell = bag->cell(0);
    ASSERT_NE(cell, nullptr);
    // The touch goes to the cell's first child, not to the cell. The two touches follow each other
    // with no wait between them, since the bag takes them together as the pick; a failed first one
    // ends the helper.
    ASSERT_TRUE(player::touch(cell->childAt(0)));
    ASSERT_TRUE(player::touch(cell->childAt(0)));
}

// A text known when the program is built, for a row's page.
template <size_t N>
struct Selector {
    // N counts the closing zero, so "onLab" makes an array of 6. The member has to stay public, as
    // C++20 accepts a class type as a template argument only if its members are.
    char name[N];
    // Left without explicit so that a literal converts by itself in tab<"onLab">, with N deduced
    // from it. The copy takes all N characters, closing zero included, so name can be used as a C
    // string.
    constexpr Selector(const char (&s)[N]) { std::copy_n(s, N, name); }
};

// The page a tab button of the panel shows, pressed by touch.
template <Selector S>
void tab(engine::Node* panel) {
    // The selector is part of the template argument, so each tab<...> is a plain function of the
    // panel alone and fits a row's last field. A press that fails stops here and marks the test as
    // failed.
    ASSERT_TRUE(player::pressIn(panel, S.name));
}

// A house: its only button besides the close one asks for the upgrade.
PanelButtons house(const char* what, int site) {
    // The site's number says what to tap in the city, so the selector that the HUD's rows give in
    // third place is null. 20107 is the same upgrade request the other sites' rows expect.
    return {what, site, nullptr, kTagHouseLayer, "onClose", {{"onUpgrade", 20107}}};
}

// A button's row ties to the page it stands on: onEnlist asks 20802 on the tavern's first page but
// 20206 on the own heroes' page, so each page has a row set of its own, ending with the tab that
// leads there. current marks the tab already showing. A dismiss may name two selectors parted by a
// space, as for onLearnAuto. Named fields must keep the order in which the struct declares them,
// or the row does not compile.
const PanelButtons kSiteRows[] = {
    {"CityHall", 118, nullptr, kTagCityLayer, "onClose",
     {{"onAvoid", 20106},
      {.selector = "toLevyUI", .request = 20103, .shows = "暂无事件..."},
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
      {.selector = "onState", .shows = "25", .current = true},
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
      {.selector = "onRanking", .request = 23002, .shows = "猛虎"},
      {.selector = "onViewDetail", .shows = "竞技场规则", .dismiss = "onCloseView"},
      {.selector = "onViewReward", .request = 23005, .shows = "竞技场奖励", .dismiss = "onCloseView"}}},
    // The panels' other pages, each reached by its tab.
    {"CityHallLevy", 118, nullptr, kTagCityLayer, "onClose",
     {{"onLevy", 20104}, {"onForce", 20104}, {"toLevyUI", 20103}, {.selector = "toStateUI", .shows = "3"}},
     tab<"toLevyUI">},
    {"ArenaRanking", 121, nullptr, kTagArenaLayer, "onClose", {{.selector = "onArena", .shows = "1200"}},
     tab<"onRanking">},
    {"QuarryOutput", 108, nullptr, kTagMagicStoneLayer, "onClose",
     {{"onMuSi", 22102},
      {"onCall", 22102},
      {.selector = "onSpecial", .shows = "是否花费200金币进行特殊召唤?", .dismiss = "onCallCancel"},
      {"onFusion", 22105},
      {"onPackage", 22105},
      {.selector = "onState", .shows = "升级"}},
     tab<"onOutput">},
    {"TavernOwnHeroes", 104, nullptr, 1039, "onClose",
     {{.selector = "onEnState", .shows = "黄忠"},
      {"onEnlist", 20206},
      {"onFirState", 20803},
      {.selector = "onAddSeat", .shows = "是否花费100金币购买勇者位?", .dismiss = "onCancel"},
      {.selector = "onWarriorsBook", .shows = "勇者图鉴", .dismiss = "onClose"}},
     tab<"onExState">},
    {"TavernFiredHeroes", 104, nullptr, 1039, "onClose",
     {{.selector = "onEnState", .shows = "黄忠"},
      {.selector = "onExState", .shows = "解雇"},
      {.selector = "onAddSeat", .shows = "是否花费100金币购买勇者位?", .dismiss = "onCancel"},
      {.selector = "onWarriorsBook", .shows = "勇者图鉴", .dismiss = "onClose"}},
     tab<"onFirState">},
    {"MarketTrade", 116, nullptr, 1037, "onClose",
     {{"onBuy", 20110},
      {"onSell", 20110},
      {"onBlackBuy", 20110},
      {.selector = "onState", .shows = "25"},
      {.selector = "onBusiness", .shows = "买入", .current = true}},
     tab<"onBusiness">},
    {"GemSockets", 122, nullptr, 1107, "onClose",
     {{.selector = "onSet", .shows = "请选择要镶嵌的宝石"},
      {.selector = "onRemove", .shows = "请选择装备"},
      {.selector = "onCompoudGem", .shows = "一键合成"}},
     tab<"onSettingGem">},
    {"QuarryFusion", 108, nullptr, kTagMagicStoneLayer, "onClose",
     {{.selector = "onMix", .shows = "主位置要有魔晶才能合成！"},
      {.selector = "onMixAll", .shows = "魔晶数量至少需要两个！"},
      {"onOutput", 22101},
      {"onPackage", 22105},
      {.selector = "onState", .shows = "升级"}},
     tab<"onFusion">},
    {"QuarryPackage", 108, nullptr, kTagMagicStoneLayer, "onClose",
     {{.selector = "onAddSeat", .shows = "是否花费100金币购买勇者位?", .dismiss = "onCancel"},
      {"onOutput", 22101},
      {"onFusion", 22105},
      {.selector = "onState", .shows = "升级"}},
     tab<"onPackage">},
    {"ForgeStrengthen", 117, nullptr, kTagForgeLayer, "onClose",
     {{"onBeginStrengthen", 20702},
      {.selector = "onSuperStrengthen", .shows = "是否花费100金币使用100%强化?", .dismiss = "onCancel"},
      {.selector = "onPackage", .shows = "请放入装备"},
      {.selector = "onState", .shows = "升级"}},
     tab<"onStrengthen">},
    {"CollegeLearning", 109, nullptr, kTagCollegeLayer, "onClose",
     {{"onBeginLearn", 21208},
      {.selector = "onLearnAuto", .shows = "开始", .dismiss = "onStartUpgrade onStopUpgrade"},
      {.selector = "onInventSkills", .request = 21204, .shows = "扩容"},
      {.selector = "onState", .shows = "升级"}},
     tab<"onLearnSkills">},
    {"CollegeInvention", 109, nullptr, kTagCollegeLayer, "onClose",
     {{"onBeginInvent", 21201},
      {.selector = "onDebris", .shows = "是否花费5金币购买残卷容量?", .dismiss = "onCancel"},
      {"onDelete", 21207},
      {.selector = "onLearnSkills", .shows = "自动学习"},
      {.selector = "onState", .shows = "升级"}},
     tab<"onInventSkills">},
    {"AlchemyHeroes", 115, nullptr, kTagSmeltLayer, "onClose",
     {{.selector = "onTable", .shows = "暂无可合成物品"}, {"onSynthetic", 20613}},
     tab<"onTable">},
    {"TrainingNormal", 119, nullptr, kTagTrainingLayer, "onClose",
     {{"onBeginTraining", 20209},
      {.selector = "onTrainingMode", .shows = "高级训练", .dismiss = "onCancel"},
      {.selector = "onSpecial", .shows = "开始特训"},
      {.selector = "onState", .shows = "升级"}},
     tab<"onTraining">},
    {"TrainingSpecial", 119, nullptr, kTagTrainingLayer, "onClose",
     {{"onBeginSpecial", 20209},
      {.selector = "onSpecialMode", .shows = "黄金特训", .dismiss = "onCancel2"},
      {.selector = "onTraining", .shows = "开始训练"},
      {.selector = "onState", .shows = "升级"}},
     tab<"onSpecial">},
    {"InstituteTechnologies", 120, nullptr, kTagLabLayer, "onClose",
     {{"onResearch", 20112}, {"onLab", 20111}, {.selector = "onState", .shows = "升级"}},
     tab<"onLab">},
};

// rowName makes each test's name from its row. GoogleTest needs these names to be unique within
// the suite, so a further page of a panel needs a name of its own, as CityHallLevy has beside
// CityHall.
INSTANTIATE_TEST_SUITE_P(Sites, EveryButtonOfTheSites, ::testing::ValuesIn(kSiteRows), rowName);

}  // namespace
}  // namespace logintest
