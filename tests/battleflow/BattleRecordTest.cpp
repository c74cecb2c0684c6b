// The battle record's road over the game server connection: the senders byte for byte, and the
// record handlers filling the battle model and asking for the loading scene.
#include <climits>
#include <functional>

#include "LoginFixture.h"
#include "engine/FileUtils.h"
#include "Network/ResponseTable.h"
#include "Protocol/Battle/BattleMessages.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleScenes.h"
#include "System/Player/Player.h"
#include "engine/Director.h"

namespace logintest {
namespace {

// SetUp stores this as the player's id, so a record carrying it as the first id is expected to
// come out as sent, and one carrying it as the second id mirrored.
constexpr int32_t kOwnId = 5150;

// A fighter block with recognisable values (seat, dropped int16, hero, name, figures, grade).
void fighter(BodyBuilder& b, int16_t seat, int32_t hero, int32_t hp, int32_t maxHp) {
    // The two health figures are written separately, HP first, so a test can set them
    // independently. The name is derived from the hero id: 10002 gives "h10002", which is what the
    // model is later checked against.
    b.i16(seat).i16(0).i32(hero).str("h" + std::to_string(hero)).i32(hp).i32(maxHp).i32(100).i32(9).f32(1.5f);
    for (int a = 0; a < 8; ++a) b.i32(a);
    // Integer division: hero 10001 writes 1000 here and 20001 writes 2000.
    b.i32(hero / 10).i32(3).i32(1).i32(2);
}
// The maximum is twice the current health, so 100 goes out as 100 of 200. The doubling would
// overflow for figures near the int limit; such tests must pass both values themselves.
void fighter(BodyBuilder& b, int16_t seat, int32_t hero, int32_t hp) { fighter(b, seat, hero, hp, hp * 2); }
// A fire (process form when round < 0): side, seat, skill, HP, anger, no buffs, one target.
void fire(BodyBuilder& b, int16_t round, int16_t side, int16_t seat, int16_t targetSide) {
    // A negative round leaves the field out altogether instead of writing a placeholder, because
    // the process record (40402) has no round per fire. Passing -1 for a full record would shift
    // all fields after it.
    if (round >= 0) b.i16(round);
    b.i16(side).i16(seat).i32(1).i32(500).i32(20).i16(0);
    // The leading 1 is the target count, and the 90 is read back as the target's damage. The last
    // two values, an int32 and an int16, take six bytes, a size the cut-record test relies on.
    b.i16(1).i16(targetSide).i16(1).i16(0).i16(0).i32(10).i32(90).i32(5).i16(0);
}
// Builds a whole record: ids, names and powers of both sides, then a counted list of fighters per
// side, then result, rounds and a counted list of fires. The first side has two fighters with 100
// + 200 = 300 health, the second has one with 700, so the sides can be told apart by count, hero,
// health and power.
BodyBuilder seatRecord(int32_t first, int32_t second, int16_t result, int fires) {
    BodyBuilder b;
    b.i32(first).i32(second).str("First").str("Second").i32(1000).i32(2000);
    b.i16(2);
    fighter(b, 1, 10001, 100);
    fighter(b, 2, 10002, 200);
    b.i16(1);
    fighter(b, 5, 20001, 700);
    b.i16(result).i16(3).i16(static_cast<int16_t>(fires));
    // Rounds start at 1, so fires[1] carries round 2. The fires all go from side 1, seat 1 to side
    // 2, which makes the attacker's and the target's own-side flags opposite in the model.
    for (int i = 0; i < fires; ++i) fire(b, static_cast<int16_t>(i + 1), 1, 1, 2);
    return b;
}

class BattleRecord : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);  // the battle screens' layouts
        // The battle is a singleton, so an instance left by an earlier test is dropped before this
        // one reads or sets its state.
        Battle::destroyInstance();
        Player::getInstance()->playerId = kOwnId;
        connectToGame();
    }
    void TearDown() override {
        Battle::destroyInstance();
        LoginTest::TearDown();
    }
    // The running layer once a requested scene switch has taken place (one frame).
    engine::Node* shownLayer() {
        // A scene switch is only requested by the handlers and takes place on the next frame.
        // Without this step the layer of the old scene would be returned.
        harness::step();
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        // Returns null when no scene runs or the scene is empty. A dynamic_cast of null is null
        // too, so callers fail on their expectation and do not crash.
        return s && s->childrenCount() ? s->getChildren().front() : nullptr;
    }
};

TEST_F(BattleRecord, SendersByteForByte) {
    struct Case {
        const char* name;
        std::function<int()> send;
        uint16_t id;
        Bytes body;
    };
    AppServer* server = AppConnect::server();
    // The first body is spelled out in bytes to pin the layout: the arguments 1 and 5 travel as
    // two little-endian int16 values, hence 01 00 05 00. The ids in the table are all different,
    // so the last frame found under an id belongs to the row being checked.
    const std::vector<Case> cases = {
        {"picker tag 5", [=] { return server->sendPVE(1, 5); }, 20401, {0x01, 0x00, 0x05, 0x00}},
        {"rival list", [=] { return server->sendAggressionList(0); }, 20508, BodyBuilder().i32(0).bytes()},
        {"mine page", [=] { return server->sendMineInfo(2, 7, 3); }, 20511, BodyBuilder().i32(2).i32(7).i32(3).bytes()},
        {"team dungeons", [=] { return server->sendMFBList(); }, 22001, {}},
        {"mine areas", [=] { return server->sendMineList(); }, 20510, {}},
        {"task check", [=] { return server->sendMissionCheck(); }, 21501, {}},
        {"stage battle", [=] { return server->sendLevelBattle(3, 7, true, false); }, 21003,
         BodyBuilder().i32(3).i32(7).i32(1).i32(0).bytes()},
        {"tavern heroes", [=] { return server->sendBPubUnlock(); }, 20801, {}},
        {"dismissed heroes", [=] { return server->sendBPubFired(); }, 20803, {}},
        {"war mines", [=] { return server->sendLeagueWarMineInfo(); }, 22602, {}},
        {"underground city", [=] { return server->sendUgCityEnter(2); }, 23303, BodyBuilder().i32(2).bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.send(), 1);
        // The frame crosses a real connection and arrives some time after the sender returns. The
        // wait is an ASSERT because the next line calls back(), which is undefined on an empty
        // list.
        ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, c.id).empty(); }));
        expectFrame(framesOf(m_game, c.id).back(), c.id, c.body);
    }
}

TEST_F(BattleRecord, RowsOfTheDispatcher) {
    const ResponseTable& table = ResponseTable::get();
    // Checks just that a row exists for each id; no handler runs here. A failure prints the id
    // that has no row.
    for (uint16_t id : {40401, 40501, 41305, 40402, 40502, 40403}) EXPECT_NE(table.find(id), nullptr) << id;
}

TEST_F(BattleRecord, RecordFillsTheModelByOwnSideAndRequestsLoading) {
    struct Case {
        const char* name;
        int32_t first, second;
        int16_t result;
        bool ownIsSecond;
        bool win;
    };
    // Both rows send the same fighters, fires and result and differ in where the own id stands.
    // Any difference in the model therefore comes from the choice of side: result 1 is a win in
    // the first row and a defeat in the second.
    const std::vector<Case> cases = {
        {"first side own: flags as sent, result 1 a victory", kOwnId, 9, 1, false, true},
        {"second id own: flags inverted, own side from the second, result 1 a defeat", 9, kOwnId, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle* battle = Battle::getInstance();
        // Each pass must start outside the loading state. The first pass leaves the battle in
        // loading, where a further record replaces the data but requests no scene, so the second
        // pass would prove nothing about the switch.
        battle->state = kBattleStateResult;
        deliver([&] { push(m_game, 40401, seatRecord(c.first, c.second, c.result, 2), gameHandle()); });
        EXPECT_EQ(battle->state, kBattleStateLoading);
        EXPECT_NE(dynamic_cast<BattleLoading*>(shownLayer()), nullptr);
        EXPECT_TRUE(battle->awaitingRecord);
        EXPECT_EQ(battle->rounds, 3);
        EXPECT_EQ(battle->isBattleWin(), c.win);
        EXPECT_EQ(battle->ownCount, c.ownIsSecond ? 1 : 2);
        EXPECT_EQ(battle->enemyCount, c.ownIsSecond ? 2 : 1);
        EXPECT_EQ(battle->ownWarriors[0].heroId, c.ownIsSecond ? 20001 : 10001);
        EXPECT_EQ(battle->ownName, c.ownIsSecond ? "Second" : "First");
        EXPECT_EQ(battle->enemyName, c.ownIsSecond ? "First" : "Second");
        EXPECT_EQ(battle->ownPower, c.ownIsSecond ? 2000 : 1000);
        // The own health is the sum over the side's fighters: 100 + 200 = 300 for the first side,
        // 700 for the single fighter of the second.
        EXPECT_EQ(battle->ownHealth, c.ownIsSecond ? 700 : 300);
        // Stops the test if the count is wrong, since the lines below index the first two fires.
        ASSERT_EQ(battle->fireCount, 2);
        EXPECT_EQ(battle->fires[1].round, 2);
        // The fire goes from side 1 to side 2. With the own id first the attacker is own and the
        // target is not; with the own id second both flags flip.
        EXPECT_EQ(battle->fires[0].ownSide, !c.ownIsSecond);
        EXPECT_EQ(battle->fires[0].targets[0].ownSide, c.ownIsSecond);
    }
}

// The sides' health is the sum of their fighters' figures from the server; at the int limits the
// sums stop there (they used to overflow).
TEST_F(BattleRecord, SideHealthOfFiguresAtTheLimitsOfAnInt) {
    // In the last row the own side adds up to INT32_MAX - 5 + 6, one more than an int holds, and
    // is expected to stay at INT32_MAX. Its enemy has a single fighter with 7, showing that an
    // ordinary figure passes unchanged.
    struct Case {
        const char* name;
        int32_t own[2];
        int32_t enemy;
        int32_t ownHealth, enemyHealth;
    } cases[] = {
        {"highest figures", {INT32_MAX, INT32_MAX}, INT32_MAX, INT32_MAX, INT32_MAX},
        {"lowest figures", {INT32_MIN, -1}, INT32_MIN, INT32_MIN, INT32_MIN},
        {"one over the top", {INT32_MAX - 5, 6}, 7, INT32_MAX, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyBuilder b;
        b.i32(kOwnId).i32(9).str("First").str("Second").i32(1000).i32(2000);
        b.i16(2);
        // Uses the form with an explicit maximum, because the short form would double the figure
        // and overflow in the test itself. HP and maximum are equal, so one expected value per
        // side serves both sums.
        fighter(b, 1, 10001, c.own[0], c.own[0]);
        fighter(b, 2, 10002, c.own[1], c.own[1]);
        b.i16(1);
        fighter(b, 5, 20001, c.enemy, c.enemy);
        // Result 1, three rounds and a fire count of zero: a record without fires is still
        // accepted and leads to loading.
        b.i16(1).i16(3).i16(0);
        Battle* battle = Battle::getInstance();
        battle->state = kBattleStateResult;
        deliver([&] { push(m_game, 40401, b, gameHandle()); });
        EXPECT_EQ(battle->state, kBattleStateLoading);
        EXPECT_NE(dynamic_cast<BattleLoading*>(shownLayer()), nullptr);
        EXPECT_EQ(battle->ownCount, 2);
        EXPECT_EQ(battle->ownHealth, c.ownHealth);
        EXPECT_EQ(battle->ownMaxHealth, c.ownHealth);
        EXPECT_EQ(battle->enemyHealth, c.enemyHealth);
        EXPECT_EQ(battle->enemyMaxHealth, c.enemyHealth);
    }
}

TEST_F(BattleRecord, ProcessResultAndRepeatedRecords) {
    Battle* battle = Battle::getInstance();
    deliver([&] { push(m_game, 40401, seatRecord(kOwnId, 9, 1, 1), gameHandle()); });
    ASSERT_EQ(battle->state, kBattleStateLoading);
    engine::Node* loading = shownLayer();

    // In loading, a second record changes no scene.
    deliver([&] { push(m_game, 40501, seatRecord(kOwnId, 9, 0, 4), gameHandle()); });
    // The same pointer shows that no scene was replaced, while four fires instead of one show that
    // the second record did reach the model.
    EXPECT_EQ(shownLayer(), loading);
    EXPECT_EQ(battle->fireCount, 4);

    // 40402 replaces the fires and keeps the fighters; sides as sent, no round.
    battle->state = kBattleStateFight;
    BodyBuilder process;
    // The second value is the number of fires that follow and must match the loop below.
    process.i16(1).i16(3);
    // Round -1 selects the form without a round, which the model then reports as round 0. The
    // direction is reversed against seatRecord, side 2 hitting side 1, so these fires cannot be
    // confused with the earlier ones.
    for (int i = 0; i < 3; ++i) fire(process, -1, 2, 5, 1);
    deliver([&] { push(m_game, 40402, process, gameHandle()); });
    EXPECT_EQ(battle->state, kBattleStateLoading);
    EXPECT_NE(shownLayer(), loading);  // the loading scene again, from playback
    ASSERT_EQ(battle->fireCount, 3);
    EXPECT_EQ(battle->fires[0].round, 0);
    EXPECT_FALSE(battle->fires[0].ownSide);
    EXPECT_TRUE(battle->fires[0].targets[0].ownSide);
    // The process record carries no fighters, so the two own ones, including "h10002", must still
    // come from the record before it.
    EXPECT_EQ(battle->ownCount, 2);
    EXPECT_EQ(battle->ownWarriors[1].name, "h10002");

    // 40403 does nothing.
    engine::Node* shown = shownLayer();
    deliver([&] { push(m_game, 40403, BodyBuilder(), gameHandle()); });
    EXPECT_EQ(shownLayer(), shown);
    EXPECT_EQ(battle->state, kBattleStateLoading);
    EXPECT_EQ(battle->fireCount, 3);
}

// The model holds its own copies: the shared message reading the next record (or a record cut
// mid-fire, which is dropped) leaves the model's record whole.
TEST_F(BattleRecord, ModelKeepsItsRecordAcrossLaterReads) {
    Battle* battle = Battle::getInstance();
    deliver([&] { push(m_game, 40401, seatRecord(kOwnId, 9, 1, 2), gameHandle()); });
    battle->state = kBattleStateFight;
    Bytes cut = seatRecord(kOwnId, 9, 1, 3).bytes();
    // Removes the final int32 and int16 of the third fire's target, six bytes, so the reader runs
    // out of data inside that fire after two whole ones.
    cut.resize(cut.size() - 6);
    deliver([&] { ASSERT_TRUE(m_game.send(40401, BodyBuilder().raw(std::string(cut.begin(), cut.end())), gameHandle(), 0)); });
    // A whole record would have moved the battle to loading. Staying in the fight with two fires,
    // not three, shows the cut record was dropped as a unit and its readable part was not taken
    // over.
    EXPECT_EQ(battle->state, kBattleStateFight);
    EXPECT_EQ(battle->fireCount, 2);

    // A later record read into the shared message object, not handed to the model.
    auto* shared = PacketPVESeat::getInstance();
    // Clearing destroys the message's fires and fighters, and shrink_to_fit asks for their storage
    // to be released. If the model held pointers into these lists, the checks below would read
    // destroyed objects.
    shared->fires.clear();
    shared->fires.shrink_to_fit();
    shared->firstSide.clear();
    shared->firstSide.shrink_to_fit();
    EXPECT_EQ(battle->ownWarriors[0].name, "h10001");
    EXPECT_EQ(battle->fires[1].targets.size(), 1u);
    EXPECT_EQ(battle->fires[1].targets[0].damage, 90);
}

}  // namespace
}  // namespace logintest
