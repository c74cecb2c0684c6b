// The main road's alliance button against the demo server's answers: the HUD's two requests go out
// through the senders, the game server answers what the demo server answers, and the panel opens at
// its tag with the sample alliances and the first one's details.
#include "DemoLeague.h"
#include "DemoServer.h"
#include "LeagueFixture.h"
#include "engine/ScrollView.h"

namespace leaguetest {
namespace {

class LeagueDemoRoadTest : public LeagueTest {
protected:
    // Every request the game server received since the last call, answered as the demo server
    // answers it; returns the ids answered.
    std::vector<uint16_t> answerAsDemo() {
        std::vector<uint16_t> answered;
        sendMarker(m_game);
        const std::vector<ReceivedFrame> frames = m_game.frames();
        for (size_t i = m_done; i < frames.size(); ++i) {
            const ReceivedFrame& f = frames[i];
            if (f.header.id / 100 != 217) continue;  // the alliance's requests only
            for (const std::vector<uint8_t>& out : m_demo.answer(f.header.id, f.body, gameHandle())) {
                if (out.size() < 14) continue;
                const uint16_t id = static_cast<uint16_t>(out[4] | (out[5] << 8));
                answered.push_back(id);
                reply(id, BodyBuilder().raw(std::vector<uint8_t>(out.begin() + 14, out.end())));
            }
        }
        m_done = frames.size();
        return answered;
    }

    demo::DemoServer m_demo{demo::S_DemoSettings{}};
    size_t m_done = 0;
};

TEST_F(LeagueDemoRoadTest, TheAllianceButtonOpensThePanelWithTheSampleAlliances) {
    ASSERT_TRUE(realhome::pressMenuEntry(bar, "onLeague"));
    EXPECT_EQ(answerAsDemo(), (std::vector<uint16_t>{41701, 41719}));
    LeagueLayer* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTag(), kTagLeagueLayer);
    EXPECT_EQ(LeagueInfo::getInstance()->leagueTotal, demo::kDemoLeagueTotal);
    EXPECT_EQ(dynamic_cast<engine::ScrollView*>(p->svUnion)->getContainer()->childrenCount(), 12u);
    EXPECT_EQ(LeagueInfo::getInstance()->ownLeagueId, 0);
    EXPECT_EQ(answerAsDemo(), (std::vector<uint16_t>{41702}));
    EXPECT_EQ(player::shownText(p->ttfUnionName), "演示联盟1");
    EXPECT_EQ(player::shownText(p->ttftotalPage), "2");
    EXPECT_EQ(player::shownText(p->ttfNumber), "11/21");

    // The second page holds the thirteenth alliance: a finger drags the list up past sixty points.
    const engine::Point from = harness::worldCenter(p->svUnion);
    player::drag(from, engine::Point(from.x, from.y - 61));
    EXPECT_EQ(answerAsDemo(), (std::vector<uint16_t>{41701}));
    EXPECT_EQ(dynamic_cast<engine::ScrollView*>(p->svUnion)->getContainer()->childrenCount(), 1u);
    EXPECT_EQ(answerAsDemo(), (std::vector<uint16_t>{41702}));
    EXPECT_EQ(player::shownText(p->ttfUnionName), "演示联盟13");
}

}  // namespace
}  // namespace leaguetest
