// Menu-bar screens of the real home scene against the demo server's answers: a touch on the HUD's
// button sends the screen's requests, the demo server answers them from the demo account, and the
// panel shows the account's rows, names and figures; a touch inside it goes on the same way.
#include "DemoServer.h"
#include "HudFixture.h"
#include "System/Charts/ChartsLayer.h"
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
            for (const ReceivedFrame& f : frames)
                for (const std::vector<uint8_t>& out : m_demo.answer(f.header.id, f.body, gameHandle())) {
                    const uint16_t id = static_cast<uint16_t>(out[4] | out[5] << 8);
                    const uint16_t result = static_cast<uint16_t>(out[6] | out[7] << 8);
                    answered.push_back(id);
                    push(m_game, id, BodyBuilder().raw(std::vector<uint8_t>(out.begin() + 14, out.end())), gameHandle(),
                         result);
                }
        });
        stepSeconds(1.0);  // the panel slides in
        return answered;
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
    // The list holds the three demo mails; the window shows the last row whole.
    EXPECT_EQ(harness::textOf(rows[0]->childAt(5)), "欢迎来到演示服务器");
    EXPECT_EQ(harness::textOf(rows[1]->childAt(4)).rfind("赵云:  ", 0), 0u);
    EXPECT_EQ(player::shownText(rows[2]->childAt(5)), "竞技场奖励");
    EXPECT_EQ(player::shownText(rows[2]->childAt(4)).rfind("系统:  ", 0), 0u);
    EXPECT_TRUE(player::shown(rows[2]->childAt(2))) << "unread";

    ASSERT_TRUE(player::tap(rows[2]->childAt(5)));  // a touch on the row opens it
    ASSERT_EQ(answerAsDemo(), std::vector<uint16_t>{41302});
    EXPECT_EQ(player::shownText(box->ttfTitle), "标题：竞技场奖励");
    EXPECT_EQ(player::shownText(box->ttfTypeName), "系统");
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

}  // namespace
}  // namespace logintest
