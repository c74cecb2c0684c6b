// The demo server's dungeon answers, read by the client's own frame reader and handed to the
// client's handlers: the elite campaigns fill the campaign model, the team dungeons the list reply.
#include <gtest/gtest.h>

#include "DemoAnswerTest.h"
#include "Protocol/Dungeon/DungeonMessages.h"

namespace {

class DemoDungeon : public demotest::DemoAnswerTest {
protected:
    std::vector<uint16_t> ask(uint16_t id) { return DemoAnswerTest::ask(id, {}); }
};

TEST_F(DemoDungeon, TheEliteCampaignsOfTheShippedTable) {
    EXPECT_EQ(ask(22205), std::vector<uint16_t>{42206});
    auto* all = PacketSFBAll::getInstance();
    EXPECT_EQ(all->highest, 4);
    ASSERT_EQ(all->campaigns.size(), 4u);
    EXPECT_EQ(all->campaigns.at(1).stages.at(1001), 2);
    EXPECT_EQ(all->campaigns.at(2).stages.at(1002), 1);
    EXPECT_EQ(all->campaigns.at(4).stages.at(1004), 0);
}

TEST_F(DemoDungeon, TheTeamDungeonsOfTheShippedTable) {
    EXPECT_EQ(ask(22001), std::vector<uint16_t>{42001});
    auto* list = PacketMFBList::getInstance();
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->entries[0].id, 1);
    EXPECT_TRUE(list->entries[0].open);
    EXPECT_EQ(list->entries[1].id, 2);
    EXPECT_FALSE(list->entries[1].open);
}

}  // namespace
