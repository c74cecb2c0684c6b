// The alliance bodies byte for byte: every request written through the frame writer, every reply
// parsed from a real frame; the maps and job groups a reply leaves, and counts the body cannot hold.
#include "BodyTables.h"

#include "Protocol/League/LeagueMessages.h"

namespace {

using namespace bodytables;

// Checks that alliance messages are written as exact request bytes and that reply bytes land in
// the right fields. A request row fills a message and gives the bytes it must produce; a reply row
// gives the bytes and a check that then reads the message's shared instance. Because instances are
// shared, the order of reply rows matters: an empty or shorter reply follows a fuller one to show
// that the old entries are gone. Two further tests call parse directly, one for a reply that must
// not touch the shared instance and one for counts larger than the body.
class LeagueBodies : public BodyTableTest {};

// T cannot be deduced from a lambda, so callers name it, and the lambda's auto* then becomes T*.
// The object returned is the shared instance with its values still set, so another row using the
// same message must set every field it sends.
template <class T>
T* with(const std::function<void(T*)>& set) {
    T* m = T::getInstance();
    set(m);
    return m;
}

TEST_F(LeagueBodies, Requests) {
    // Where a message carries two values they differ, such as start 13 and size 12, so writing
    // them in the wrong order changes the bytes. The donation sets requestTechId, which is a
    // separate field from the techId that its reply carries.
    expectRequests({
        {"list: start, size", 21701, [] { return with<PacketLeagueList>([](auto* m) { m->page = 13, m->pageSize = 12; }); },
         BodyBuilder().i32(13).i32(12).bytes()},
        {"check: id", 21702, [] { return with<PacketLeagueCheck>([](auto* m) { m->requestId = 12; }); },
         BodyBuilder().i32(12).bytes()},
        {"create: name, description", 21703,
         [] { return with<PacketLeagueCreate>([](auto* m) { m->name = "龙", m->description = "来"; }); },
         BodyBuilder().str("龙").str("来").bytes()},
        {"join: id", 21704, [] { return with<PacketLeagueJoin>([](auto* m) { m->leagueId = 5; }); },
         BodyBuilder().i32(5).bytes()},
        {"applicants: empty", 21705, [] { return PacketLeagueApply::getInstance(); }, Bytes{}},
        {"agree: applicant, decision", 21706,
         [] { return with<PacketLeagueAgree>([](auto* m) { m->applicantId = 31, m->decision = 1; }); },
         BodyBuilder().i32(31).i32(1).bytes()},
        {"badge upgrade: empty", 21707, [] { return PacketLeagueIconUp::getInstance(); }, Bytes{}},
        {"leave: empty", 21708, [] { return PacketLeagueLeave::getInstance(); }, Bytes{}},
        {"remove: member", 21709, [] { return with<PacketLeagueRemove>([](auto* m) { m->memberId = 44; }); },
         BodyBuilder().i32(44).bytes()},
        {"members: empty", 21710, [] { return PacketLeagueMember::getInstance(); }, Bytes{}},
        {"badge text", 21711, [] { return with<PacketLeagueIconChange>([](auto* m) { m->name = "ABC"; }); },
         BodyBuilder().str("ABC").bytes()},
        {"message board", 21712, [] { return with<PacketLeagueDesChange>([](auto* m) { m->description = "集合"; }); },
         BodyBuilder().str("集合").bytes()},
        {"technologies: empty", 21713, [] { return PacketLeagueTechList::getInstance(); }, Bytes{}},
        {"technology: id", 21714, [] { return with<PacketLeagueTechInfo>([](auto* m) { m->requestId = 3; }); },
         BodyBuilder().i32(3).bytes()},
        {"donate: technology, silver", 21715,
         [] { return with<PacketLeagueTechDonate>([](auto* m) { m->requestTechId = 3, m->amount = 500; }); },
         BodyBuilder().i32(3).i32(500).bytes()},
        {"default: technology", 21716, [] { return with<PacketLeagueTechDefault>([](auto* m) { m->techId = 4; }); },
         BodyBuilder().i32(4).bytes()},
        {"own alliance: empty", 21717, [] { return PacketLeagueOwner::getInstance(); }, Bytes{}},
        {"strength: member", 21719, [] { return with<PacketLeagueStrength>([](auto* m) { m->requestId = 44; }); },
         BodyBuilder().i32(44).bytes()},
        {"appoint: member", 21721, [] { return with<PacketLeagueMakeJob>([](auto* m) { m->memberId = 44; }); },
         BodyBuilder().i32(44).bytes()},
    });
}

// Builds a members reply whose count is taken from the list, so count and blocks agree. The pair
// {22, 5} becomes 22, 5, "m22", 10001, 30, 1; the checks below read the name and the 30 as the
// level.
BodyBuilder members(const std::vector<std::pair<int32_t, int32_t>>& idJob) {
    BodyBuilder b;
    b.i32(static_cast<int32_t>(idJob.size()));
    for (const auto& [id, job] : idJob) b.i32(id).i32(job).str("m" + std::to_string(id)).i32(10001).i32(30).i32(1);
    return b;
}

TEST_F(LeagueBodies, Replies) {
    BodyBuilder list;
    // Total 13, page 2, then 2 entries of id, name and badge level. The total exceeds the entries
    // sent, so a reader that looped on the first int instead of the third would run past the body.
    list.i32(13).i32(2).i32(2).i32(5).str("龙").i32(3).i32(6).str("虎").i32(0);
    BodyBuilder check;
    // The string "k" and the int -9 have to be read even though they are just kept: skipping
    // either would shift what follows, the leader's name after the first, the badge level and
    // creation time after the second.
    check.i32(0).i32(12).i32(40).i32(31).str("ABC").str("龙").i32(3).str("集合").str("k").str("老大").i32(-9).i32(2).i32(
        1700000000);
    BodyBuilder applicants;
    // Id 8 is sent twice, as "a" and then as "c", with id 2 between them, so the replacement is
    // tested on blocks that are not neighbours.
    applicants.i32(3).i32(8).str("a").i32(10001).i32(2).str("b").i32(10002).i32(8).str("c").i32(10003);
    BodyBuilder techs;
    // Count 2 and default 3, then blocks of id, level and progress: 3, 2, 400 and 1, 1, 0.
    techs.i32(2).i32(3).i32(3).i32(2).i32(400).i32(1).i32(1).i32(0);
    // Set here for the last reply row, whose body is empty. The value must not be 0, or a read
    // that cleared the field would go unnoticed.
    PacketLeagueAgree::getInstance()->decision = 1;
    expectReplies({
        {"list: total, page, entries", 41701, list.bytes(),
         [] {
             auto* m = PacketLeagueList::getInstance();
             EXPECT_EQ(m->leagueTotal, 13);
             EXPECT_EQ(m->replyPage, 2);
             ASSERT_EQ(m->entries.size(), 2u);
             EXPECT_EQ(m->entries[0].id, 5);
             EXPECT_EQ(m->entries[0].name, "龙");
             EXPECT_EQ(m->entries[0].badgeLevel, 3);
             EXPECT_EQ(m->entries[1].name, "虎");
         }},
        {"list: none", 41701, BodyBuilder().i32(0).i32(1).i32(0).bytes(),
         [] { EXPECT_TRUE(PacketLeagueList::getInstance()->entries.empty()); }},
        {"check: thirteen fields, string 9 and int 11 kept", 41702, check.bytes(),
         [] {
             auto* m = PacketLeagueCheck::getInstance();
             EXPECT_EQ(m->relation, 0);
             EXPECT_EQ(m->leagueId, 12);
             EXPECT_EQ(m->memberCap, 40);
             EXPECT_EQ(m->memberCount, 31);
             EXPECT_EQ(m->badgeText, "ABC");
             EXPECT_EQ(m->leagueName, "龙");
             EXPECT_EQ(m->level, 3);
             EXPECT_EQ(m->description, "集合");
             EXPECT_EQ(m->keptText, "k");
             EXPECT_EQ(m->leaderName, "老大");
             EXPECT_EQ(m->keptValue, -9);
             EXPECT_EQ(m->badgeLevel, 2);
             EXPECT_EQ(m->createTime, 1700000000);
         }},
        {"create: new id", 41703, BodyBuilder().i32(77).bytes(),
         [] { EXPECT_EQ(PacketLeagueCreate::getInstance()->newId, 77); }},
        {"applicants: a later block with the same id replaces the earlier", 41705, applicants.bytes(),
         [] {
             auto* m = PacketLeagueApply::getInstance();
             // The count stays as sent, 3, while the map holds 2 applicants, so the two must not
             // be used for one another.
             EXPECT_EQ(m->count, 3);
             ASSERT_EQ(m->applicants.size(), 2u);
             EXPECT_EQ(m->applicants.at(8).name, "c");
             EXPECT_EQ(m->applicants.at(2).heroId, 10002);
         }},
        {"applicants: the map is emptied by each read", 41705, BodyBuilder().i32(0).bytes(),
         [] { EXPECT_TRUE(PacketLeagueApply::getInstance()->applicants.empty()); }},
        {"members: jobs 2, 5, 5, 1", 41710, members({{21, 2}, {22, 5}, {23, 5}, {24, 1}}).bytes(),
         [] {
             auto* m = PacketLeagueMember::getInstance();
             EXPECT_EQ(m->count, 4);
             EXPECT_EQ(m->members.size(), 4u);
             EXPECT_EQ(m->members.at(22).name, "m22");
             EXPECT_EQ(m->members.at(22).level, 30);
             // Members 22 and 23 share job 5 and so one group. Comparing the whole map also
             // catches a group that should not exist, such as an empty one for job 3.
             const std::map<int32_t, memberGroup> groups{{1, {24}}, {2, {21}}, {5, {22, 23}}};
             EXPECT_EQ(m->jobGroups, groups);
         }},
        {"members: a second reply leaves nothing of the first", 41710, members({{30, 3}}).bytes(),
         [] {
             auto* m = PacketLeagueMember::getInstance();
             // The reply before left four members in three groups, so both containers have to be
             // emptied, not just the one keyed by member id.
             EXPECT_EQ(m->members.size(), 1u);
             EXPECT_EQ(m->jobGroups, (std::map<int32_t, memberGroup>{{3, {30}}}));
         }},
        {"technologies: count, default, blocks", 41713, techs.bytes(),
         [] {
             auto* m = PacketLeagueTechList::getInstance();
             EXPECT_EQ(m->count, 2);
             EXPECT_EQ(m->defaultTechId, 3);
             ASSERT_EQ(m->techs.size(), 2u);
             EXPECT_EQ(m->techs.at(3).level, 2);
             EXPECT_EQ(m->techs.at(3).progress, 400);
             EXPECT_EQ(m->techs.at(1).level, 1);
         }},
        {"technology: id, level, progress", 41714, BodyBuilder().i32(3).i32(2).i32(450).bytes(),
         [] {
             auto* m = PacketLeagueTechInfo::getInstance();
             EXPECT_EQ(m->techId, 3);
             EXPECT_EQ(m->level, 2);
             EXPECT_EQ(m->progress, 450);
         }},
        {"own alliance", 41719, BodyBuilder().i32(9).bytes(), [] { EXPECT_EQ(PacketLeagueOwner::getInstance()->leagueId, 9); }},
        {"passed: id, name", 41717, BodyBuilder().i32(9).str("X").bytes(),
         [] {
             EXPECT_EQ(PacketLeaguePassed::getInstance()->leagueId, 9);
             EXPECT_EQ(PacketLeaguePassed::getInstance()->leagueName, "X");
         }},
        {"kicked: kept int, name", 41718, BodyBuilder().i32(4).str("X").bytes(),
         [] {
             EXPECT_EQ(PacketLeagueKicked::getInstance()->keptValue, 4);
             EXPECT_EQ(PacketLeagueKicked::getInstance()->leagueName, "X");
         }},
        {"strength: member, figure", 41720, BodyBuilder().i32(44).i32(5000).bytes(),
         [] {
             EXPECT_EQ(PacketLeagueStrength::getInstance()->memberId, 44);
             EXPECT_EQ(PacketLeagueStrength::getInstance()->strength, 5000);
         }},
        {"appoint: two kept ints", 41722, BodyBuilder().i32(44).i32(3).bytes(),
         [] {
             EXPECT_EQ(PacketLeagueMakeJob::getInstance()->keptFirst, 44);
             EXPECT_EQ(PacketLeagueMakeJob::getInstance()->keptSecond, 3);
         }},
        {"empty replies", 41704, Bytes{}, [] {}},
        {"agree: an empty reply keeps the decision sent", 41706, Bytes{},
         [] { EXPECT_EQ(PacketLeagueAgree::getInstance()->decision, 1); }},
    });
}

TEST_F(LeagueBodies, TheDonationReplyIsFreshPerFrameAndKeepsTheRequestApart) {
    auto* shared = PacketLeagueTechDonate::getInstance();
    shared->amount = 500;
    // The frame carries 3, 2 and 900. Read into the shared object, it would turn techId from 0
    // into 3 and the last check would fail.
    ASSERT_TRUE(parse(41715, BodyBuilder().i32(3).i32(2).i32(900).bytes()));
    EXPECT_EQ(shared->amount, 500);
    EXPECT_EQ(shared->techId, 0);  // the frame went to a fresh object
}

TEST_F(LeagueBodies, CountsTheBodyCannotHoldAreDropped) {
    // Each count promises more blocks than follow: the technologies row announces 9 and sends one
    // complete block, 1, 1, 0, while the applicants row announces 70000 and sends nothing more.
    const std::vector<std::pair<const char*, std::pair<uint16_t, Bytes>>> cases = {
        {"list", {41701, BodyBuilder().i32(13).i32(1).i32(1000).i32(5).bytes()}},
        {"members", {41710, BodyBuilder().i32(5000).i32(1).bytes()}},
        {"applicants", {41705, BodyBuilder().i32(70000).bytes()}},
        {"technologies", {41713, BodyBuilder().i32(9).i32(1).i32(1).i32(1).i32(0).bytes()}},
    };
    for (const auto& [name, frame] : cases) {
        // Adds the row's name to a failure message, since the expectation in the loop is the same
        // for each row.
        SCOPED_TRACE(name);
        EXPECT_FALSE(parse(frame.first, frame.second));
    }
}

// Constructing this object adds the ids to the shared list before main runs. A reply id is not
// always the request id plus 20000: 21717 is answered by 41719, 21719 by 41720 and 21721 by 41722,
// so a new message needs both ids looked up.
const idtables::IdTable kIds{"21701 to 21717, 21719, 21721, 41701 to 41720, 41722"};

}  // namespace
