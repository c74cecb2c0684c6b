// The team-dungeon and elite-dungeon bodies byte for byte: requests written through the frame
// writer, replies parsed from real frames, with the reading rules each reply has beyond its plain
// fields. The tables the readers consult are real files in a temporary writable directory.
#include "BodyTables.h"

#include "Config/ConfigTable.h"
#include "Network/AppServer.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "support/TempDir.h"

namespace {

using namespace bodytables;

// Wraps the rows in one group element under config. The rows go in as they are, without escaping,
// so the caller must pass well-formed XML. With no rows the group is still written:
// table("aiscenario", "") holds an empty aiscenario element.
std::string table(const std::string& group, const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><" + group + ">" + rows + "</" + group +
           "></config>\n";
}

// Gives each test freshly written tables and an emptied table registry, so that what a reader
// looks up comes from the rows below and not from a table an earlier test loaded.
class DungeonBodies : public BodyTableTest {
protected:
    void SetUp() override {
        BodyTableTest::SetUp();
        // Must come before the tables are used: a table still registered from an earlier test
        // would be consulted in place of the files written below.
        configregistry::destroyAll();
        std::string campaigns;
        // Ids 1 to 6 fix the size of the elite campaign list. EliteListsAndProgress counts on it,
        // expecting six entries and the loss of number 7, so a change here must be followed there.
        for (int id = 1; id <= 6; ++id)
            campaigns += "<item><id>" + std::to_string(id) + "</id><name>精英" + std::to_string(id) + "</name></item>";
        m_temp.write("writable/abilityinstance_c.xml", table("abilityinstance", campaigns));
        m_temp.write("writable/aiscenario_c.xml", table("aiscenario", ""));
        // Dungeon 3 is the only row. The invitation test reads its name for id 3 and expects an
        // empty name for id 8.
        m_temp.write("writable/multiplayerinstance_c.xml",
                     table("multiplayerinstance", "<item><id>3</id><name>黄巾营</name></item>"));
        // Formation 4 is the only row. The formation test takes its name and description from here
        // and uses formation 6 as the case with no row.
        m_temp.write("writable/formation_c.xml",
                     table("formation", "<item><name>锋矢阵</name><id>4</id><level>2</level><des>攻</des>"
                                        "<resource>f4.png</resource><plist>formation</plist></item>"));
        // The elite campaign list sizes itself by the table when first made.
        PacketSFBCamp::getInstance()->init();
    }
    void TearDown() override {
        // Clears the registry before the base class tears down, the reverse of the order in SetUp,
        // so no table from this test remains for the next one.
        configregistry::destroyAll();
        BodyTableTest::TearDown();
    }

    // googletest makes a new fixture object for each test, so the directory belongs to one test.
    // As a member it is destroyed after TearDown has cleared the registry.
    support::TempDir m_temp;
};

// Returns the shared instance of M as a Packet pointer. Rows that need no fields set can name
// shared<M> directly as their function, and the lambdas that end with it return the base type.
template <class M>
Packet* shared() {
    return M::getInstance();
}

// The messages are shared instances, so fields keep their values from row to row. Two pairs rely
// on this: the second create row and the second elite battle row change one flag and expect the
// other fields as the row before left them.
TEST_F(DungeonBodies, RequestsInWireOrder) {
    expectRequests({
        {"list: empty", 22001, shared<PacketMFBList>, {}},
        {"lobby: dungeon", 22002,
         [] {
             PacketMFBDetail::getInstance()->dungeonId = 5;
             return shared<PacketMFBDetail>();
         },
         BodyBuilder().i32(5).bytes()},
        {"create: dungeon, limit, alliance only, hero", 22003,
         [] {
             auto* m = PacketMFBCreate::getInstance();
             m->dungeonId = 3;
             m->powerLimit = 3000;
             // A bool goes out as a whole int, 1 for true here and 0 for false in the next row.
             m->allianceOnly = true;
             m->heroId = 10002;
             return m;
         },
         BodyBuilder().i32(3).i32(3000).i32(1).i32(10002).bytes()},
        {"create without the alliance limit", 22003,
         [] {
             // Dungeon 3, limit 3000 and hero 10002 come from the row above; only the third int of
             // the body changes.
             PacketMFBCreate::getInstance()->allianceOnly = false;
             return shared<PacketMFBCreate>();
         },
         BodyBuilder().i32(3).i32(3000).i32(0).i32(10002).bytes()},
        {"join: dungeon, team, hero", 22004,
         [] {
             auto* m = PacketMFBJoin::getInstance();
             m->dungeonId = 3;
             m->teamId = 77;
             m->heroId = 10003;
             return m;
         },
         BodyBuilder().i32(3).i32(77).i32(10003).bytes()},
        {"quit: empty", 22005, shared<PacketMFBQuit>, {}},
        {"kick: the int, then the text", 22006,
         [] {
             auto* m = PacketMFBKicked::getInstance();
             m->value = 9;
             m->text = "ab";
             return m;
         },
         BodyBuilder().i32(9).str("ab").bytes()},
        {"dissolve: empty", 22007, shared<PacketMFBDissolution>, {}},
        {"formations: empty", 22008, shared<PacketMFBView>, {}},
        {"activate: formation", 22009,
         [] {
             PacketMFBActiveEb::getInstance()->embattleId = 4;
             return shared<PacketMFBActiveEb>();
         },
         BodyBuilder().i32(4).bytes()},
        {"move: formation, from, to, member", 22010,
         [] {
             auto* m = PacketMFBEmbattle::getInstance();
             m->embattleId = 4;
             // Slots are written as they are set: 2 and 5 go out as 2 and 5. The move's reply is
             // different, as its slots are lowered by 1 when read.
             m->fromSlot = 2;
             m->toSlot = 5;
             m->memberTag = 901;
             return m;
         },
         BodyBuilder().i32(4).i32(2).i32(5).i32(901).bytes()},
        {"invite: empty", 22011, shared<PacketMFBInvite>, {}},
        {"refuse: dungeon, team, mark", 22012,
         [] {
             auto* m = PacketMFBRefuse::getInstance();
             m->dungeonId = 3;
             m->teamId = 77;
             m->checked = true;
             return m;
         },
         BodyBuilder().i32(3).i32(77).i32(1).bytes()},
        {"accept: dungeon, team, hero, 0", 22013,
         [] {
             auto* m = PacketMFBAccept::getInstance();
             m->dungeonId = 3;
             m->teamId = 77;
             m->heroId = 10002;
             // False is written as a closing 0, so the body has four ints even when the flag is
             // not set.
             m->fourth = false;
             return m;
         },
         BodyBuilder().i32(3).i32(77).i32(10002).i32(0).bytes()},
        {"start: empty", 22015, shared<PacketMFBStart>, {}},
        {"leave on the server: empty", 22016, shared<PacketMFBUpdate>, {}},
        {"elite campaigns: empty", 22201, shared<PacketSFBCamp>, {}},
        {"elite stages: campaign", 22202,
         [] {
             PacketSFBList::getInstance()->campaignId = 4;
             return shared<PacketSFBList>();
         },
         BodyBuilder().i32(4).bytes()},
        {"elite battle: campaign, stage, low hit points", 22203,
         [] {
             auto* m = PacketSFBBattle::getInstance();
             m->campaignId = 2;
             m->stageId = 2003;
             m->lowHpFight = true;
             return m;
         },
         BodyBuilder().i32(2).i32(2003).i32(1).bytes()},
        {"elite battle, not forced", 22203,
         [] {
             // Campaign 2 and stage 2003 remain from the row above, so this row must stay after
             // it.
             PacketSFBBattle::getInstance()->lowHpFight = false;
             return shared<PacketSFBBattle>();
         },
         BodyBuilder().i32(2).i32(2003).i32(0).bytes()},
        {"elite detail: campaign, stage", 22204,
         [] {
             auto* m = PacketSFBDetail::getInstance();
             m->campaignId = 2;
             m->stageId = 2004;
             return m;
         },
         BodyBuilder().i32(2).i32(2004).bytes()},
        {"elite everything: empty", 22205, shared<PacketSFBAll>, {}},
    });
}

// Builds a lobby reply: nine ints, the last being the reward count, then a pair for each reward.
// Reward i is the pair 100001 + i and i + 1, so a kept entry shows which position it came from.
BodyBuilder detailReply(int32_t rewards) {
    BodyBuilder b;
    b.i32(5).i32(1).i32(0).i32(0).i32(9).i32(0).i32(0).i32(1).i32(rewards);
    // With a count of -1 the loop does not run, so the body ends at the count, which is what the
    // negative row needs.
    for (int i = 0; i < rewards; ++i) b.i32(100001 + i).i32(i + 1);
    return b;
}

// The elite counterpart: seven ints, with the reward count last, then pairs of 200001 + i and 1.
// The values 11 and 12 are filler that the test does not check.
BodyBuilder eliteDetail(int32_t rewards) {
    BodyBuilder b;
    b.i32(2).i32(2004).i32(6).i32(2).i32(11).i32(12).i32(rewards);
    for (int i = 0; i < rewards; ++i) b.i32(200001 + i).i32(1);
    return b;
}

// More rewards than fit are not an error: the frame is accepted and the surplus dropped. The
// limits differ, 5 for the lobby and 6 for the elite stage. The row with -1 follows one that left
// rewardCount at 5, so its 0 shows that the count is set anew.
TEST_F(DungeonBodies, RewardListsKeepWhatTheirPanelsHold) {
    auto* lobby = PacketMFBDetail::getInstance();
    auto* elite = PacketSFBDetail::getInstance();
    expectReplies({
        {"lobby with 8 rewards keeps 5", 42002, detailReply(8).bytes(),
         [&] {
             EXPECT_EQ(lobby->dungeonId, 5);
             EXPECT_TRUE(lobby->open);
             EXPECT_EQ(lobby->maxMembers, 9);
             EXPECT_TRUE(lobby->inTeam);
             EXPECT_EQ(lobby->rewardCount, 5);
             // Index 4 is the last one kept: 100001 + 4 = 100005, with 4 + 1 = 5 beside it. The
             // three rewards after it are dropped.
             EXPECT_EQ(lobby->rewards[4][0], 100005);
             EXPECT_EQ(lobby->rewards[4][1], 5);
         }},
        {"lobby with -1 rewards keeps none", 42002, detailReply(-1).bytes(),
         [&] { EXPECT_EQ(lobby->rewardCount, 0); }},
        {"elite stage with 7 rewards keeps 6", 42204, eliteDetail(7).bytes(),
         [&] {
             EXPECT_EQ(elite->campaignId, 2);
             EXPECT_EQ(elite->stageId, 2004);
             EXPECT_EQ(elite->stamina, 6);
             EXPECT_TRUE(elite->cleared);
             EXPECT_EQ(elite->rewardCount, 6);
             // Index 5 is the last one kept, 200001 + 5 = 200006; the seventh, 200007, is dropped.
             EXPECT_EQ(elite->rewards[5][0], 200006);
         }},
    });
}

// Builds a member list whose values follow from the index. Member 3, for example, has id 503, name
// m3, first 30, fullHealth 3 % 2 = 1 and second 60, so a field read from the wrong place does not
// match.
BodyBuilder members(int32_t n) {
    BodyBuilder b;
    b.i32(0).i32(0).i32(4242).i32(65).i32(n);
    for (int i = 0; i < n; ++i) b.i32(500 + i).str("m" + std::to_string(i)).i32(0).i32(10 * i).i32(i % 2).i32(20 * i);
    return b;
}

TEST_F(DungeonBodies, TeamListsAndMembers) {
    auto* team = PacketMFBMemer::getInstance();
    auto* teams = PacketMFBTeam::getInstance();
    BodyBuilder twoTeams;
    twoTeams.i32(3).i32(2);
    // A team is its id, its name, five ints and a condition text. The ints 1 to 4 go to figures
    // and the 5 to fifth, which is why figures[3] is 4. The last text is empty here on purpose.
    twoTeams.i32(71).str("甲").i32(1).i32(2).i32(3).i32(4).i32(5).str("");
    twoTeams.i32(72).str("乙").i32(6).i32(7).i32(8).i32(9).i32(10).str("战力3000");
    expectReplies({
        {"ten members keep nine", 42004, members(10).bytes(),
         [&] {
             EXPECT_EQ(team->count, 9);
             EXPECT_EQ(team->leaderId, 4242);
             EXPECT_EQ(team->seconds, 65);
             // Ten members are sent, with ids 500 to 509. Index 8 is the ninth and last kept, so
             // it must be 508 and not the tenth member's 509.
             EXPECT_EQ(team->members[8].memberId, 508);
             EXPECT_EQ(team->members[8].name, "m8");
             EXPECT_EQ(team->members[3].first, 30);
             EXPECT_EQ(team->members[3].fullHealth, 1);
             EXPECT_EQ(team->members[3].second, 60);
         }},
        {"an empty condition reads as no limit", 42005, twoTeams.bytes(),
         [&] {
             EXPECT_EQ(teams->dungeonId, 3);
             // ASSERT and not EXPECT, because the checks below index the vector and would read
             // past its end if a team were missing.
             ASSERT_EQ(teams->teams.size(), 2u);
             // The reader puts this text, meaning no limit, in place of the empty condition; a
             // condition that has text, as in the second team, is kept unchanged.
             EXPECT_EQ(teams->teams[0].limit, "无限制");
             EXPECT_EQ(teams->teams[0].figures[3], 4);
             EXPECT_EQ(teams->teams[0].fifth, 5);
             EXPECT_EQ(teams->teams[1].limit, "战力3000");
         }},
    });
}

// Slots count from 1 on the wire and from 0 in memory. The rows cover the ordinary shift, a slot
// just past the grid, and the two int limits, where the subtraction itself needs care.
TEST_F(DungeonBodies, FormationsAndTheirMoves) {
    auto* view = PacketMFBView::getInstance();
    auto* move = PacketMFBEmbattle::getInstance();
    BodyBuilder two;
    two.i32(2);
    // A formation starts with its id, level, active flag, power and seat count. Each seat that
    // follows is a slot, a member id, a hero id and a name.
    two.i32(4).i32(2).i32(1).i32(1500).i32(2);
    two.i32(1).i32(901).i32(10002).str("甲");
    two.i32(9).i32(902).i32(10003).str("乙");
    // Slot 10 would become index 9, one past the last place. Its ints and text must still be
    // consumed, or whatever follows in a body would be read from the wrong position.
    two.i32(6).i32(1).i32(0).i32(900).i32(1).i32(10).i32(903).i32(10004).str("outside");
    BodyBuilder none;
    none.i32(1).i32(6).i32(1).i32(0).i32(900).i32(0);
    BodyBuilder moved;
    // A move is the formation id, two seats in the same layout, and the new power. The second seat
    // has zeros and an empty text, the form of a slot with nobody in it.
    moved.i32(4).i32(2).i32(901).i32(10002).str("甲").i32(5).i32(0).i32(0).str("").i32(1650);
    // A peer's extreme slots: the lowest int stays outside the grid instead of wrapping to the highest.
    BodyBuilder extremeView;
    // INT32_MIN - 1 does not fit in an int, and signed overflow is undefined in C++, so the reader
    // cannot simply subtract. INT32_MAX - 1 is valid but far outside the grid.
    extremeView.i32(1).i32(4).i32(2).i32(1).i32(1500).i32(2);
    extremeView.i32(INT32_MIN).i32(901).i32(10002).str("甲").i32(INT32_MAX).i32(902).i32(10003).str("乙");
    BodyBuilder extremeMove;
    extremeMove.i32(4).i32(INT32_MIN).i32(901).i32(10002).str("甲").i32(INT32_MAX).i32(0).i32(0).str("").i32(1);
    expectReplies({
        {"two formations: slots minus 1, texts from the formation table", 42010, two.bytes(),
         [&] {
             EXPECT_EQ(view->count, 2);
             EXPECT_EQ(view->activeId, 4);
             ASSERT_EQ(view->embattles.size(), 2u);
             // at() throws for a missing key, while operator[] would insert an empty formation and
             // hide the fault.
             const Embattle& e = view->embattles.at(4);
             EXPECT_EQ(e.level, 2);
             EXPECT_TRUE(e.active);
             EXPECT_EQ(e.power, 1500);
             // Wire slot 1 becomes index 0. The other seat, slot 9, becomes index 8.
             EXPECT_EQ(e.seats[0], 10002);
             EXPECT_EQ(e.members[8].id, 902);
             EXPECT_EQ(e.members[8].name, "乙");
             EXPECT_EQ(e.name, "锋矢阵");
             EXPECT_EQ(e.des, "攻");
             // No row: empty texts; slot 10 is read and not stored.
             const Embattle& other = view->embattles.at(6);
             EXPECT_EQ(other.name, "");
             for (int32_t seat : other.seats) EXPECT_EQ(seat, 0);
         }},
        {"none active", 42010, none.bytes(),
         [&] {
             // The flag of the only formation is 0, so no id is active. The row before left
             // activeId at 4, so -1 shows that it is reset for each reply.
             EXPECT_EQ(view->activeId, -1);
             EXPECT_EQ(view->embattles.size(), 1u);
         }},
        {"a move: slots kept 0-based", 42012, moved.bytes(),
         [&] {
             EXPECT_EQ(move->embattleId, 4);
             EXPECT_EQ(move->first.slot, 1);
             EXPECT_EQ(move->first.memberId, 901);
             EXPECT_EQ(move->second.slot, 4);
             EXPECT_EQ(move->second.heroId, 0);
             EXPECT_EQ(move->power, 1650);
         }},
        {"formation seats at the int limits are read and not stored", 42010, extremeView.bytes(),
         [&] {
             ASSERT_EQ(view->embattles.size(), 1u);
             const Embattle& e = view->embattles.at(4);
             for (int32_t seat : e.seats) EXPECT_EQ(seat, 0);
             for (const auto& member : e.members) EXPECT_EQ(member.id, 0);
         }},
        {"a move from the lowest slot keeps it the lowest", 42012, extremeMove.bytes(),
         [&] {
             // The lowest slot is kept as it is, since it cannot be lowered; the highest goes down
             // by 1 as usual. A move keeps such slots, unlike the formation view, which does not
             // store them.
             EXPECT_EQ(move->first.slot, INT32_MIN);
             EXPECT_EQ(move->second.slot, INT32_MAX - 1);
             EXPECT_EQ(move->power, 1);
         }},
    });
}

// The active-formation answer comes as a fresh message for each frame; the refusal of an
// invitation and the lobby's leave are empty.
TEST_F(DungeonBodies, TheActiveFormationTheRefusalAndTheLobbysLeave) {
    static std::vector<int32_t> active;
    // Within this test the name hides the shared<M>() template above.
    static bool shared;
    // The statics outlive the test body, so both are reset in case the test runs again in the same
    // process.
    active.clear();
    shared = false;
    Packet::setResponseHandler([](Packet* p) {
        // The handler also sees replies of other types; the cast gives null for them and they are
        // passed over.
        auto* m = dynamic_cast<PacketMFBActiveEb*>(p);
        if (!m) return;
        // Once true it stays true, so a single frame that arrives in the shared instance is enough
        // to fail the check at the end.
        shared = shared || m == PacketMFBActiveEb::getInstance();
        active.push_back(m->embattleId);
    });
    expectReplies({
        {"formation made active: its id", 42011, BodyBuilder().i32(2).bytes(), [] {}},
        {"the refusal: empty", 42017, {}, [] {}},
        {"the lobby left: empty", 42018, {}, [] {}},
    });
    // Exactly one entry: the two empty replies add nothing, and the id is the 2 from the body.
    EXPECT_EQ(active, std::vector<int32_t>{2});
    EXPECT_FALSE(shared);
    EXPECT_FALSE(parse(42011, {})) << "the formation id is missing";
}

// The invitation's name is looked up by dungeon id while the reply is read. Id 8 has no row, so
// the name becomes empty and the one found for id 3 does not linger from the row before.
TEST_F(DungeonBodies, InvitationStartAndAcceptance) {
    auto* invite = PacketMFBInvite::getInstance();
    auto* start = PacketMFBStart::getInstance();
    expectReplies({
        {"an invitation names its dungeon when it is read", 42014, BodyBuilder().i32(3).i32(71).str("张三").bytes(),
         [&] {
             EXPECT_EQ(invite->teamId, 71);
             EXPECT_EQ(invite->inviter, "张三");
             EXPECT_EQ(invite->dungeonName, "黄巾营");
         }},
        {"an unknown dungeon has no name", 42014, BodyBuilder().i32(8).i32(71).str("张三").bytes(),
         [&] { EXPECT_EQ(invite->dungeonName, ""); }},
        {"the start: the mail id first", 42021, BodyBuilder().i32(8800).i32(3).bytes(),
         [&] {
             // The two ints differ widely, 8800 and 3, so reading them in the wrong order fails
             // both checks.
             EXPECT_EQ(start->mailId, 8800);
             EXPECT_EQ(start->dungeonId, 3);
         }},
        {"the acceptance: the dungeon", 42020, BodyBuilder().i32(3).bytes(),
         [] { EXPECT_EQ(PacketMFBAccept::getInstance()->dungeonId, 3); }},
    });
}

// The three replies treat repeats and gaps differently. The campaign list stores an entry at its
// number minus 1, the stage list stores entries in the order they arrive, and the last reply fills
// maps keyed by id.
TEST_F(DungeonBodies, EliteListsAndProgress) {
    auto* camps = PacketSFBCamp::getInstance();
    auto* stages = PacketSFBList::getInstance();
    auto* all = PacketSFBAll::getInstance();
    BodyBuilder numbered;
    // Three pairs of number and state: 1 with 1, 2 with 0, 5 with 3. Numbers 3 and 4 are not sent,
    // so the count, taken from the highest number, is 5 although three entries came.
    numbered.i32(3).i32(1).i32(1).i32(2).i32(0).i32(5).i32(3);
    BodyBuilder outside;
    // Number 7 comes first and is dropped; number 6 after it must still be read and stored, so the
    // count becomes 6.
    outside.i32(2).i32(7).i32(1).i32(6).i32(1);
    BodyBuilder list;
    // The pairs are 4001 with 2 and 4002 with 1. Here 1 means not open, whereas in the campaign
    // list above a state of 1 is open, so the two rules must not be merged.
    list.i32(4).i32(2).i32(2).i32(4001).i32(2).i32(4002).i32(1);
    BodyBuilder first;
    // Campaign 1 lists stage 101 twice, first with 2 and then with 0; the first state is the one
    // kept. Campaign 3 has no stages and still counts towards highest.
    first.i32(2).i32(1).i32(1).i32(2).i32(101).i32(2).i32(101).i32(0);
    first.i32(3).i32(1).i32(0);
    BodyBuilder second;
    second.i32(1).i32(2).i32(1).i32(1).i32(201).i32(1);
    expectReplies({
        {"numbered 1, 2 and 5 of 3: count 5, 3 and 4 empty", 42201, numbered.bytes(),
         [&] {
             EXPECT_EQ(camps->count, 5);
             // One entry for each of the six table rows, whatever number of pairs the reply holds.
             ASSERT_EQ(camps->entries.size(), 6u);
             EXPECT_TRUE(camps->entries[0].open);
             EXPECT_FALSE(camps->entries[1].open);
             EXPECT_EQ(camps->entries[1].third, 9);
             EXPECT_EQ(camps->entries[2].id, 0);
             EXPECT_EQ(camps->entries[3].id, 0);
             EXPECT_EQ(camps->entries[4].id, 5);
             EXPECT_TRUE(camps->entries[4].open);
         }},
        {"number 7 of a 6-row table is dropped", 42201, outside.bytes(),
         [&] {
             EXPECT_EQ(camps->count, 6);
             EXPECT_EQ(camps->entries[0].id, 0);  // cleared before the read
             EXPECT_EQ(camps->entries[5].id, 6);
         }},
        {"stage list: flags true for 2", 42202, list.bytes(),
         [&] {
             EXPECT_EQ(stages->campaignId, 4);
             EXPECT_TRUE(stages->flag);
             EXPECT_EQ(stages->count, 2);
             EXPECT_TRUE(stages->entries[0].open);
             EXPECT_FALSE(stages->entries[1].open);
             EXPECT_EQ(stages->entries[1].third, 9);
         }},
        {"every campaign: a repeated stage keeps its first state", 42206, first.bytes(),
         [&] {
             EXPECT_EQ(all->highest, 3);
             ASSERT_EQ(all->campaigns.size(), 2u);
             EXPECT_EQ(all->campaigns.at(1).stages.at(101), 2);
             // The int after the campaign id is 1 in the body, yet rewardState is 0, so the field
             // is not a plain copy of it.
             EXPECT_EQ(all->campaigns.at(1).rewardState, 0);
         }},
        {"a second reply replaces the first's campaigns", 42206, second.bytes(),
         [&] {
             // The earlier reply left 3, so 2 shows that highest starts again with each reply and
             // is not a running maximum.
             EXPECT_EQ(all->highest, 2);
             ASSERT_EQ(all->campaigns.size(), 1u);
             EXPECT_EQ(all->campaigns.count(1), 0u);
             EXPECT_EQ(all->campaigns.at(2).stages.at(201), 1);
         }},
    });
}

// Each body claims a million entries and then ends. The reader must refuse the count before making
// room for it. The sizes show this: the two lists with preset room stay at 20 entries, and the
// other containers are empty. The final false expects parsing to fail.
TEST_F(DungeonBodies, CountsTheBodyCannotHoldAreDroppedWithNothingAllocated) {
    auto* list = PacketMFBList::getInstance();
    auto* teams = PacketMFBTeam::getInstance();
    auto* view = PacketMFBView::getInstance();
    auto* stages = PacketSFBList::getInstance();
    auto* all = PacketSFBAll::getInstance();
    expectReplies(
        {
            {"dungeon list", 42001, BodyBuilder().i32(1).i32(2).i32(3).i32(1000000).bytes(),
             [&] { EXPECT_EQ(list->entries.size(), 20u); }},
            {"team list", 42005, BodyBuilder().i32(3).i32(1000000).bytes(), [&] { EXPECT_TRUE(teams->teams.empty()); }},
            {"formations", 42010, BodyBuilder().i32(1000000).bytes(), [&] { EXPECT_TRUE(view->embattles.empty()); }},
            {"elite stages", 42202, BodyBuilder().i32(4).i32(0).i32(1000000).bytes(),
             [&] { EXPECT_EQ(stages->entries.size(), 20u); }},
            {"elite campaigns", 42206, BodyBuilder().i32(1000000).bytes(), [&] { EXPECT_TRUE(all->campaigns.empty()); }},
        },
        false);
}

// The list has room for 20 entries, and 25 arrive. Unlike the reward and member lists, which drop
// the surplus, this one must grow and keep them.
TEST_F(DungeonBodies, TheDungeonListGrowsPastItsRoom) {
    BodyBuilder b;
    b.i32(4).i32(6).i32(0).i32(25);
    // The second int is i % 2, so dungeon 25 is open and 24 is not. Checking both shows that
    // entries beyond the first 20 keep their own values.
    for (int i = 1; i <= 25; ++i) b.i32(i).i32(i % 2).i32(0);
    auto* list = PacketMFBList::getInstance();
    expectReplies({{"25 dungeons", 42001, b.bytes(), [&] {
                        EXPECT_EQ(list->count, 25);
                        EXPECT_EQ(list->values[0], 4);
                        EXPECT_EQ(list->values[1], 6);
                        // At least 25, not exactly: the test leaves it open how far the list
                        // grows. It is an ASSERT because entries[24] is read next.
                        ASSERT_GE(list->entries.size(), 25u);
                        EXPECT_EQ(list->entries[24].id, 25);
                        EXPECT_TRUE(list->entries[24].open);
                        EXPECT_FALSE(list->entries[23].open);
                    }}});
}

// Ids as text, in the same form as the list for the college's tests. It also takes in ids that
// have no row above, such as 42003 and 42019.
const idtables::IdTable kIds{
    "22001 to 22013, 22015, 22016, 22201 to 22205, 42001 to 42012, 42014, 42017, "
    "42019 to 42021, 42201 to 42206"};

}  // namespace
