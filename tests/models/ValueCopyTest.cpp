// The models keep value copies of what a reply brought: a second reply read into the same shared
// message object (its lists emptied and refilled, its storage reallocated) leaves the stored values
// intact. Run under AddressSanitizer, a pointer kept into the message's storage would show as a
// use after free.
#include "ModelsTestSupport.h"
#include "Network/PacketManager.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"

namespace {

using testpeer::BodyBuilder;

BodyBuilder heroList(int seats, const std::vector<std::pair<int, std::string>>& heroes) {
    BodyBuilder b;
    b.i32(seats).i32(static_cast<int32_t>(heroes.size()));
    for (const auto& [id, name] : heroes) {
        b.i32(id).str(name).i32(5).i32(0).i32(0).i32(10).i32(100).f32(1.5f);
        for (int i = 0; i < 10; ++i) b.f32(static_cast<float>(id % 100 + i));
        b.i32(1).f32(99.0f).i32(7).i32(1);
    }
    return b;
}

class ValueCopyTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        player = Player::getInstance();
        player->clearWarriorMap();
    }
    void TearDown() override {
        player->clearWarriorMap();
        player->setQueue(nullptr, 0);
        ConfigTest::TearDown();
    }
    Player* player = nullptr;
};

TEST_F(ValueCopyTest, HeroesSurviveTheNextHeroList) {
    auto* list = static_cast<PacketWarriorList*>(PacketManager::getInstance()->getPacket(40201, false));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, PacketWarriorList::getInstance());  // the shared object
    const std::string longName(200, 'n');  // long enough to live on the heap
    modeltest::readReply(*list, heroList(4, {{10001, longName}, {10002, "b"}}));
    for (const S_WarriorData& record : list->heroes) {
        auto hero = std::make_unique<Warrior>();
        hero->init();
        hero->setInfo(record, true, true);
        player->insertWarrior(std::move(hero));
    }
    // The next reply empties and refills the same list.
    modeltest::readReply(*list, heroList(4, {{10003, std::string(300, 'x')}}));
    ASSERT_EQ(list->heroes.size(), 1u);
    Warrior* first = player->getCurrWarriorWithID(10001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data.name, longName);
    EXPECT_EQ(first->data.attack, 3);  // after hit points and maximum hit points
    EXPECT_EQ(player->getCurrWarriorWithID(10002)->data.name, "b");
    EXPECT_EQ(player->getCurrWarriorWithID(10003), nullptr);
}

TEST_F(ValueCopyTest, RecordArraysAreCopiedIntoThePlayer) {
    std::vector<S_QueueState>* queues = new std::vector<S_QueueState>{{1, 2, 1, 50, 60}, {2, 7, 0, 0, 0}};
    player->setQueue(queues->data(), 2);
    player->queueFigures = {0, 0, 2};
    delete queues;  // the message's array goes away with the next reply
    ASSERT_NE(player->getQueue(0), nullptr);
    EXPECT_EQ(player->getQueue(0)->price, 50);
    EXPECT_EQ(player->getQueue(1)->queueType, 7);

    auto* notices = new std::vector<S_Notice>(3);
    (*notices)[2].bodyText = std::string(100, 'b');
    player->setNotice(7, 3, notices->data());
    delete notices;
    ASSERT_EQ(player->notices().size(), 3u);
    EXPECT_EQ(player->notices()[2].bodyText, std::string(100, 'b'));
    EXPECT_EQ(player->noticeId, 7);

    auto* camps = new std::vector<S_CampaignData>{{1, 2}, {3, 4}};
    player->setCampaignData(camps->data(), 2);
    delete camps;
    ASSERT_EQ(player->getCampaignData().size(), 2u);
    EXPECT_EQ(player->getCampaignData()[1].second, 4);
}

TEST_F(ValueCopyTest, TrainingGroupsSurviveTheNextTrainingGroundReply) {
    auto* view = static_cast<PacketViewWariorList*>(PacketManager::getInstance()->getPacket(40208, false));
    ASSERT_NE(view, nullptr);
    modeltest::readReply(*view, BodyBuilder().i32(1).i32(2).i32(1).i32(1).i32(1).i32(1).i32(9).i32(10005).i32(60));
    TrainingInfo::getInstance()->groups = view->groups;
    modeltest::readReply(*view, BodyBuilder().i32(1).i32(2).i32(1).i32(1).i32(1).i32(0));
    EXPECT_TRUE(view->groups.empty());
    ASSERT_EQ(TrainingInfo::getInstance()->groups.size(), 1u);
    EXPECT_EQ(TrainingInfo::getInstance()->groups.at(10005).queueId, 9);
}

TEST_F(ValueCopyTest, ZonesAreTheUsersOwnCopy) {
    auto* zones = new std::vector<S_GameZone>(2);
    (*zones)[0].zoneId = 1, (*zones)[0].host = std::string(64, 'h'), (*zones)[0].zoneName = "one";
    (*zones)[1].zoneId = 2, (*zones)[1].state = 5;
    User::getInstance()->reset();
    User::getInstance()->setGameZones(*zones, 2);
    delete zones;
    ASSERT_NE(User::getInstance()->currentZone(), nullptr);
    EXPECT_EQ(User::getInstance()->currentZone()->host, std::string(64, 'h'));
    EXPECT_EQ(User::getInstance()->zones()[0].zoneName, "one");
    User::getInstance()->reset();
    User::getInstance()->setGameZones({}, 0);
}

}  // namespace
