// Menu-bar screens of the real home scene against the demo server's answers: a touch on the HUD's
// button sends the screen's requests, the demo server answers them from the demo account, and the
// panel shows the account's rows, names and figures; a touch inside it goes on the same way.
#include <algorithm>

#include "DemoServer.h"
#include "HudFixture.h"
#include "EconomyFixture.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/GemPacketLayer.h"
#include "System/Hometown/SmeltLayer.h"
#include "hometown/HomeScreenFixture.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Mail/WarEmailLayer.h"
#include "engine/TextLabel.h"
#include "System/OfficalActivity/OfficalLayer.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "System/Mail/EmailLayer.h"
#include "engine/ScrollView.h"
#include "support/EngineHarness.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

class DemoMenuScreens : public HudTest {
protected:
    void openWithEveryFunction() {
        for (int id = 0; id <= 28; ++id) Player::getInstance()->appendOpenFunc(id);
        openHome();
    }
    // Every request the client sent since the last call, answered as the demo server answers it,
    // and run until the client has handled the answers; the reply ids.
    std::vector<uint16_t> answerAsDemo() {
        std::vector<uint16_t> answered;
        const std::vector<ReceivedFrame> frames = newFrames();
        deliver([&] {
            for (const ReceivedFrame& f : frames) pushDemoAnswer(f.header.id, f.body, answered);
        });
        stepSeconds(1.0);  // the panel slides in
        return answered;
    }
    // The demo server's answer to one request pushed to the client; the reply ids appended.
    void pushDemoAnswer(uint16_t request, const Bytes& body, std::vector<uint16_t>& answered) {
        for (const std::vector<uint8_t>& out : m_demo.answer(request, body, gameHandle())) {
            const uint16_t id = static_cast<uint16_t>(out[4] | out[5] << 8);
            const uint16_t result = static_cast<uint16_t>(out[6] | out[7] << 8);
            answered.push_back(id);
            push(m_game, id, BodyBuilder().raw(std::vector<uint8_t>(out.begin() + 14, out.end())), gameHandle(), result);
        }
    }
    // The city's sites and the package as the demo lists them, as the game entry asks for them.
    void loadCityAndPackage() {
        std::vector<uint16_t> answered;
        deliver([&] {
            pushDemoAnswer(20101, BodyBuilder().i32(0).bytes(), answered);
            pushDemoAnswer(20601, {}, answered);
        });
        ASSERT_EQ(answered, (std::vector<uint16_t>{40101, 40601}));
    }

    // The home city with every function, its sites and package as the demo lists them, and the
    // shipped tables in place; the site touched: the reply ids of its requests.
    std::vector<uint16_t> openSite(int tag) {
        economytest::writeTables(temp());
        openWithEveryFunction();
        loadCityAndPackage();
        auto* map = dynamic_cast<HometownLayer*>(harness::byDeepTag(m_home, HometownLayer::kTag));
        if (!map || !tapSite(m_home, map, tag)) return {};
        return answerAsDemo();
    }

    demo::DemoServer m_demo{demo::S_DemoSettings{}};
};

TEST_F(DemoMenuScreens, TheMailButtonShowsTheDemoBoxAndARowOpensItsMail) {
    openWithEveryFunction();
    ASSERT_TRUE(player::press("onEmail"));
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{41301});
    auto* box = dynamic_cast<EmailLayer*>(m_home->getChildByTag(kTagEmailLayer));
    ASSERT_NE(box, nullptr);
    const std::vector<engine::Node*> rows = box->rows();
    ASSERT_EQ(rows.size(), 3u);
    // The window shows the three demo mails, the first at its top.
    EXPECT_EQ(player::shownText(rows[0]->childAt(5)), "欢迎来到演示服务器");
    EXPECT_EQ(player::shownText(rows[0]->childAt(4)).rfind("系统:  ", 0), 0u);
    EXPECT_EQ(player::shownText(rows[1]->childAt(4)).rfind("赵云:  ", 0), 0u);
    EXPECT_FALSE(player::shownText(rows[1]->childAt(5)).empty());
    EXPECT_EQ(player::shownText(rows[2]->childAt(5)), "竞技场奖励");
    EXPECT_EQ(player::shownText(rows[2]->childAt(4)).rfind("系统:  ", 0), 0u);
    EXPECT_TRUE(player::shown(rows[2]->childAt(2))) << "unread";

    ASSERT_TRUE(player::tap(rows[2]->childAt(5)));  // a touch on the row opens it
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{41302});
    EXPECT_EQ(player::shownText(box->ttfTitle), "标题：竞技场奖励");
    EXPECT_EQ(player::shownText(box->ttfTypeName), "系统");
}

// The same box of three mails, the reply written by hand: its third value is the page's start
// (0) or, as the demo server sends it, the index after its last mail (3), which makes the first
// page an append to the empty list. Either way every row is shown and the first at the top.
TEST_F(DemoMenuScreens, ABoxOfThreeMailsShowsEveryRowWhicheverIndexTheReplyCarries) {
    const std::string titles[] = {"一", "二", "三"};
    openWithEveryFunction();
    for (const int32_t third : {0, 3}) {
        SCOPED_TRACE(third);
        ASSERT_TRUE(player::press("onEmail"));
        auto* box = dynamic_cast<EmailLayer*>(m_home->getChildByTag(kTagEmailLayer));
        ASSERT_NE(box, nullptr);
        BodyBuilder reply;
        reply.i32(0).i32(3).i32(third).i32(3);
        for (int32_t i = 0; i < 3; ++i) reply.i32(i + 1).i32(2).i32(1700000000).i32(0).i32(0).str("").str(titles[i]).i32(0);
        deliver([&] { push(m_game, 41301, reply, gameHandle()); });
        stepSeconds(1.0);
        const std::vector<engine::Node*> rows = box->rows();
        ASSERT_EQ(rows.size(), 3u);
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(player::shownText(rows[i]->childAt(5)), titles[i]) << i;
        engine::ScrollView* list = box->svEmailList;
        EXPECT_FLOAT_EQ(rows[0]->convertToWorldSpace(engine::Point(0, EmailLayer::kRowHeight)).y,
                        list->convertToWorldSpace(engine::Point(0, list->getViewSize().height)).y);
        ASSERT_TRUE(player::press("onClose"));
        stepSeconds(1.0);
    }
}

TEST_F(DemoMenuScreens, TheChartsButtonShowsTheDemoHeroBoardWithThePlayerThird) {
    openWithEveryFunction();
    // The leaderboard's button is in the bar's grid, which its toggle opens.
    ASSERT_TRUE(player::press("onSwitchOption"));
    stepSeconds(1.0);
    ASSERT_TRUE(player::press("onCharts"));
    ASSERT_EQ(answerAsDemo(), (std::vector<uint16_t>{41901, 41903}));
    auto* charts = dynamic_cast<ChartsLayer*>(m_home->getChildByTag(kTagChartsLayer));
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(player::shownText(charts->ttfMyPlace), "3");
    engine::Node* rows = dynamic_cast<engine::ScrollView*>(charts->svList)->getContainer();
    ASSERT_EQ(rows->childrenCount(), 3u);
    EXPECT_EQ(player::shownText(rows->childAt(0)->childAt(2)->childAt(8)), "诸葛亮");
    EXPECT_EQ(player::shownText(rows->childAt(2)->childAt(2)->childAt(8)), "演示玩家");
}

TEST_F(DemoMenuScreens, TheGiftCodeButtonShowsTheDemoCodesAndATypedCodeRedeemsItsRow) {
    openWithEveryFunction();
    ASSERT_TRUE(player::press("onGiftCode"));
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{41606});
    auto* panel = dynamic_cast<OfficalLayer*>(m_home->getChildByTag(kTagOfficalLayer));
    ASSERT_NE(panel, nullptr);
    // The panel asks for its first tab as it opens; the gift codes are a tab of their own.
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{43501});
    ASSERT_TRUE(player::press("onExchange"));
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{41606});
    engine::Node* exchange = panel->exchangeArea()->childAt(0);
    auto* list = dynamic_cast<engine::ScrollView*>(exchange->childAt(OfficalLayer::kExchangeList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getContainer()->childrenCount(), 3u);
    engine::Node* vip = list->getContainer()->getChildByTag(2);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(player::shownText(vip->childAt(OfficalLayer::kNiceTitle)), "贵宾礼包");
    auto* claim = dynamic_cast<engine::Button*>(vip->childAt(OfficalLayer::kNiceClaim));
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(player::shownText(claim), "未领取");

    // The player types the code and touches the redeem button: the row shows it claimed.
    ASSERT_NE(panel->codeBox(), nullptr);
    panel->codeBox()->setText("VIP888");
    ASSERT_TRUE(player::tap(exchange->childAt(OfficalLayer::kExchangeButton)));
    ASSERT_EQ(answerAsDemo(), (std::vector<uint16_t>{41607, 40602, 40602}));
    EXPECT_EQ(player::shownText(claim), "已领取");
}

// The button of a report row whose title it shows.
engine::Node* rowButton(engine::Node* row, const std::string& title) {
    for (engine::Node* child : row->getChildren())
        if (dynamic_cast<engine::Button*>(child) && player::shownText(child) == title) return child;
    return nullptr;
}

TEST_F(DemoMenuScreens, TheReportButtonListsTheDemoAttacksAndRevengeRetakesTheMine) {
    openWithEveryFunction();
    ASSERT_TRUE(player::press("onGrand"));
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{42301});
    auto* list = dynamic_cast<WarEmailLayer*>(m_home->getChildByTag(kTagWarEmailLayer));
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    WarEmailItem* sunCe = nullptr;
    for (WarEmailItem* row : list->rows()) {
        names.push_back(player::shownText(row->ttfPName));
        if (names.back() == "孙策") sunCe = row;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"吕布", "孙策", "貂蝉"}));
    ASSERT_NE(sunCe, nullptr);

    // 孙策 took a medicine field: his row's revenge button fights for it at once.
    ASSERT_TRUE(player::tap(rowButton(sunCe, "复仇")));
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{42302});
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{40512});
    EXPECT_EQ(tipsOn(m_home), std::vector<std::string>{"对方没有生命值，您成功占领矿场！！"});
}

TEST_F(DemoMenuScreens, TheAlchemySiteShowsTheDemoRecipesAndASynthesisSpendsTheMaterials) {
    ASSERT_EQ(openSite(115), std::vector<uint16_t>{40608});
    auto* panel = dynamic_cast<SmeltLayer*>(m_home->getChildByTag(kTagSmeltLayer));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->recipes, (std::vector<int>{1, 2}));
    EXPECT_EQ(panel->selectedRecipe, 1);
    auto* synthesis = dynamic_cast<engine::Button*>(panel->btnSynthetic);
    ASSERT_NE(synthesis, nullptr);
    EXPECT_TRUE(synthesis->isEnabled()) << "the package holds the first recipe's materials";
    EXPECT_EQ(player::shownText(panel->material(0)->childAt(6)), "5");

    // The synthesis button: the materials leave the package, the sword comes in, and the panel,
    // refreshed, has nothing left to make it from.
    ASSERT_TRUE(player::tap(synthesis));
    ASSERT_EQ(answerAsDemo(), (std::vector<uint16_t>{40602, 40602, 40602, 40610}));
    EXPECT_EQ(tipsOn(panel), std::vector<std::string>{"合成成功"});
    EXPECT_EQ(player::shownText(panel->material(0)->childAt(6)), "0");
    EXPECT_FALSE(synthesis->isEnabled());
}

TEST_F(DemoMenuScreens, TheGemSiteShowsTheDemoGemsAndTheQuickCompoundMakesAsManyAsTheyAllow) {
    ASSERT_EQ(openSite(122), std::vector<uint16_t>{42901});
    auto* gems = dynamic_cast<GemLayer*>(m_home->getChildByTag(kTagGemLayer));
    ASSERT_NE(gems, nullptr);

    // Nine gems of the first kind in the first cell, touched: the quick compound makes two of the next.
    ASSERT_NE(gems->packet(), nullptr);
    ASSERT_TRUE(player::tap(gems->packet()->cell(0)->childAt(0)));
    ASSERT_TRUE(player::press("onQuickCompoud"));
    ASSERT_EQ(answerAsDemo(), (std::vector<uint16_t>{42902, 40003}));
    EXPECT_EQ(tipsOn(gems), std::vector<std::string>{"成功合成2级红宝石2个，消费银币2000"});
    // The bag is asked for again: one of the first kind is left.
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{42901});
    ASSERT_TRUE(player::press("onQuickCompoud"));
    EXPECT_EQ(answerAsDemo(), std::vector<uint16_t>{49991}) << "one gem does not compound";
}

}  // namespace
}  // namespace logintest
