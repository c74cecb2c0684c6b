// The login-server, game-entry, anti-addiction and exploration bodies byte for byte, in the field order
// the protocol gives them: every request written through the frame writer, every reply parsed from a
// real frame.
#include "BodyTables.h"

#include <functional>
#include <limits>

#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/Addiction/AddictionMessages.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Battle/BattleMessages.h"
#include "Protocol/Building/BuildingMessages.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"
#include "System/Player/Player.h"
#include "Protocol/Login/LoginMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"
#include "engine/Clock.h"

namespace {

using namespace bodytables;

// The messages are shared instances, so the rows of one table are not independent: a row sees what
// earlier rows left in the same message, and several tables below depend on that order.
class GroupBodies : public BodyTableTest {};

// A row gives the message id, a step that fills the message and returns it, and the body that must
// come out. Empty texts are sent too, as in the login row, because they still take up their place
// in the body.
TEST_F(GroupBodies, LoginServerRequests) {
    expectRequests({
        {"register", 30001,
         [] {
             auto* m = PacketRegist::getInstance();
             m->account = "ann";
             m->password = "pw1";
             return m;
         },
         BodyBuilder().str("ann").str("pw1").bytes()},
        {"login", 30002,
         [] {
             auto* m = PacketLogin::getInstance();
             m->account = "bob";
             m->password = "";
             return m;
         },
         BodyBuilder().str("bob").str("").bytes()},
        {"last zone: account, picked zone", 30004,
         [] {
             auto* m = PacketLastGZone::getInstance();
             m->account = "cy";
             m->requestZoneId = 12;
             return m;
         },
         BodyBuilder().str("cy").i32(12).bytes()},
        {"zone list: empty", 30005, [] { return PacketGZoneList::getInstance(); }, {}},
        {"SDK check, old form: channel, text, the raw data without a count", 30006,
         [] {
             auto* m = PacketCheckBIZ::getInstance();
             m->channel = 4;
             m->text = "sdk";
             // The length 3 has to be given, because building the string from the literal alone
             // would stop at the zero byte and keep just the r. The body must carry all three
             // bytes, with no count in front.
             m->data = std::string("r\0w", 3);
             return m;
         },
         BodyBuilder().i32(4).str("sdk").raw(std::string("r\0w", 3)).bytes()},
        {"SDK check: channel, user id, the id as text", 30007,
         [] {
             auto* m = PacketCheckBIZNew::getInstance();
             m->channel = 12;
             m->userId = 987654;
             m->userText = "987654";
             return m;
         },
         BodyBuilder().i32(12).i32(987654).str("987654").bytes()},
        {"role query", 30101,
         [] {
             // The next row sends id 30104 from the same message without filling it, so it depends
             // on the values 77 and -2 set here and must stay behind this row.
             auto* m = PacketGetPlayer::getInstance();
             m->accountId = 77;
             m->zoneId = -2;
             return m;
         },
         BodyBuilder().i32(77).i32(-2).bytes()},
        {"role list query, same body", 30104, [] { return PacketGetPlayer::getInstance(); },
         BodyBuilder().i32(77).i32(-2).bytes()},
        {"role creation: the flag between the account name and the role name", 30102,
         [] {
             auto* m = PacketCreatePlayer::getInstance();
             m->accountId = 5;
             // The account name and the role name are both texts, so their values differ; with
             // equal ones, a writer that swapped them would still pass.
             m->accountName = "acc";
             m->flag = 1;
             m->roleName = "Rolly";
             m->zoneId = 8;
             return m;
         },
         BodyBuilder().i32(5).str("acc").i32(1).str("Rolly").i32(8).bytes()},
        {"game server: empty", 30103, [] { return PacketGSInfo::getInstance(); }, {}},
    });
}

// Reply ids are not the request ids plus a fixed step. The zone list is requested as 30005 and
// answered as 50004, while the last zone is requested as 30004 and answered as 50006.
TEST_F(GroupBodies, LoginServerReplies) {
    expectReplies({
        {"register: account id, account text", 50001, BodyBuilder().i32(31).str("ann#1").bytes(),
         [] {
             EXPECT_EQ(PacketRegist::getInstance()->accountId, 31);
             EXPECT_EQ(PacketRegist::getInstance()->accountText, "ann#1");
         }},
        {"login: account id, account text", 50002, BodyBuilder().i32(-9).str("").bytes(),
         [] {
             EXPECT_EQ(PacketLogin::getInstance()->accountId, -9);
             EXPECT_EQ(PacketLogin::getInstance()->accountText, "");
         }},
        {"last zone, record form: id, text, name, host, port, state", 50006,
         BodyBuilder().i32(3).str("t3").str("Three").str("h3").i32(7003).i32(5).bytes(),
         [] {
             const auto& zone = PacketLastGZone::getInstance()->zone;
             // The zone is an optional, so its presence is asserted before it is read through;
             // going on without a value would be undefined behaviour.
             ASSERT_TRUE(zone.has_value());
             EXPECT_EQ(zone->zoneId, 3);
             EXPECT_EQ(zone->zoneText, "t3");
             EXPECT_EQ(zone->zoneName, "Three");
             EXPECT_EQ(zone->host, "h3");
             EXPECT_EQ(zone->port, 7003);
             EXPECT_EQ(zone->state, 5);
         }},
        {"zone list: two figures, count, records", 50004,
         BodyBuilder().i32(-1).i32(2).i32(1).i32(9).str("t").str("Nine").str("h9").i32(9009).i32(0).bytes(),
         [] {
             auto* m = PacketGZoneList::getInstance();
             // Two ints stand in front of the record count, so the count is the third int of the
             // body. The first is -1 here, which must not be taken for a count.
             EXPECT_EQ(m->firstFigure, -1);
             EXPECT_EQ(m->secondFigure, 2);
             ASSERT_EQ(m->zones.size(), 1u);
             EXPECT_EQ(m->zones[0].zoneId, 9);
             EXPECT_EQ(m->zones[0].zoneName, "Nine");
             EXPECT_EQ(m->zones[0].port, 9009);
         }},
        {"one role: result, role id, role name", 50101, BodyBuilder().i32(2).i32(4242).str("Kay").bytes(),
         [] {
             auto* m = PacketGetPlayer::getInstance();
             EXPECT_EQ(m->result, 2);
             EXPECT_EQ(m->roleId, 4242);
             EXPECT_EQ(m->roleName, "Kay");
         }},
        {"created role: role id, reply text", 50102, BodyBuilder().i32(6001).str("ok").bytes(),
         [] {
             EXPECT_EQ(PacketCreatePlayer::getInstance()->roleId, 6001);
             EXPECT_EQ(PacketCreatePlayer::getInstance()->replyText, "ok");
         }},
        {"game servers: count, then id, host, port, figure", 50103,
         BodyBuilder().i32(2).i32(1).str("a.host").i32(81).i32(-4).i32(2).str("b.host").i32(82).i32(0).bytes(),
         [] {
             const auto& s = PacketGSInfo::getInstance()->servers;
             ASSERT_EQ(s.size(), 2u);
             EXPECT_EQ(s[0].serverId, 1);
             EXPECT_EQ(s[0].host, "a.host");
             EXPECT_EQ(s[0].port, 81);
             EXPECT_EQ(s[0].figure, -4);
             EXPECT_EQ(s[1].host, "b.host");
             EXPECT_EQ(s[1].port, 82);
         }},
    });
}

TEST_F(GroupBodies, GameEntryRequests) {
    expectRequests({
        {"role name: player id, name", 20001,
         [] {
             auto* m = PacketNewPName::getInstance();
             m->playerId = 6001;
             // One character outside ASCII, given as its three UTF-8 bytes so that the test does
             // not depend on the encoding of the source. The text has to reach the body byte for
             // byte.
             m->roleName = "\xe5\x90\x8d";
             return m;
         },
         BodyBuilder().i32(6001).str("\xe5\x90\x8d").bytes()},
        {"first hero: player id, hero id", 20002,
         [] {
             auto* m = PacketNewPWarrior::getInstance();
             m->playerId = 6001;
             m->heroId = 10003;
             return m;
         },
         BodyBuilder().i32(6001).i32(10003).bytes()},
        {"enter game: player id, role name", 20003,
         [] {
             auto* m = PacketEnterGame::getInstance();
             m->playerId = -1;
             m->roleName = "Hero";
             return m;
         },
         BodyBuilder().i32(-1).str("Hero").bytes()},
        {"tutorial: one int16 step", 20005,
         [] {
             // The step goes out as two bytes; a writer that used an int32 here would make the
             // body four bytes long.
             PacketTutorial::getInstance()->step = 0x1234;
             return PacketTutorial::getInstance();
         },
         BodyBuilder().i16(0x1234).bytes()},
        {"country list: empty", 20006, [] { return PacketCountryInfo::getInstance(); }, {}},
        {"country choice: country id", 20007,
         [] {
             PacketCountry::getInstance()->countryId = 3;
             return PacketCountry::getInstance();
         },
         BodyBuilder().i32(3).bytes()},
        {"stamina timing: empty", 20008, [] { return PacketPowerTime::getInstance(); }, {}},
        {"notices: the current notice id", 20009,
         [] {
             PacketActivityList::getInstance()->requestNoticeId = 17;
             return PacketActivityList::getInstance();
         },
         BodyBuilder().i32(17).bytes()},
        {"notice reward: notice id", 20010,
         [] {
             PacketActivityReward::getInstance()->noticeId = 18;
             return PacketActivityReward::getInstance();
         },
         BodyBuilder().i32(18).bytes()},
        {"profile update: empty", 20013, [] { return PacketUpdatePlayerInfo::getInstance(); }, {}},
    });
}

TEST_F(GroupBodies, PlayerProfileHasItsDefaultsBeforeTheFirstReply) {
    // A separate object is used because the shared profile may already hold values from a reply.
    // The test owns this object and gives it up with release at the end.
    PacketPlayerInfo* fresh = PacketPlayerInfo::createFresh();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->staminaCap, 100);
    EXPECT_EQ(fresh->headHeroId, 10002);
    EXPECT_EQ(fresh->playerId, 0);
    EXPECT_EQ(fresh->roleName, "");
    fresh->release();
}

// Several replies here have an empty body. They must be accepted as they are, and for the country
// choice the value from the request must survive.
TEST_F(GroupBodies, GameEntryReplies) {
    // The profile: 31 fields; the level is an int32 kept as int16, fields 24 and 25 are not kept and
    // field 26 (the stamina cap) is an int16, sign-extended.
    BodyBuilder profile;
    // Fields 1 to 11, from the player id to the gold. The 45 is the level, sent as an int32
    // although the message keeps it as an int16.
    profile.i32(6001).str("Hero").i32(11).i32(2).i32(305).i32(12).i32(13).i32(45).i32(6).i32(77).i32(1000);
    // Fields 12 to 21. The last five ints, 7 and 71 to 74, fill the VIP array in order.
    profile.i32(2000).i32(3000).i32(400).i32(50).i32(60).i32(7).i32(71).i32(72).i32(73).i32(74);
    // Fields 22 to 31. The values -555 and -666 are fields 24 and 25: they are read and dropped,
    // and leaving them unread would shift everything behind them. Fields 22 and 26 take two bytes,
    // the other eight take four.
    profile.i16(1).i32(3600).i32(-555).i32(-666).i16(-1).i32(10005).i32(648).i32(90).i32(12345).i32(99);
    BodyBuilder change;
    // Field n carries 100 + n, so the check below can name the field that was read from the wrong
    // place.
    for (int32_t v = 101; v <= 114; ++v) change.i32(v);
    // The reply 40009 has no body. The id is set here, before the table runs, so that its row can
    // show that reading the reply leaves the id alone.
    PacketCountry::getInstance()->countryId = 3;
    expectReplies({
        {"profile", 40001, profile.bytes(),
         [] {
             auto* p = PacketPlayerInfo::getInstance();
             EXPECT_EQ(p->playerId, 6001);
             EXPECT_EQ(p->roleName, "Hero");
             EXPECT_EQ(p->figureA, 11);
             EXPECT_EQ(p->countryId, 2);
             EXPECT_EQ(p->worldMapId, 305);
             EXPECT_EQ(p->figureB, 12);
             EXPECT_EQ(p->figureC, 13);
             EXPECT_EQ(p->level, 45);
             EXPECT_EQ(p->militaryRank, 6);
             EXPECT_EQ(p->stamina, 77);
             EXPECT_EQ(p->gold, 1000);
             EXPECT_EQ(p->silver, 2000);
             EXPECT_EQ(p->reikiStock, 3000);
             EXPECT_EQ(p->prestige, 400);
             EXPECT_EQ(p->medicine, 50);
             EXPECT_EQ(p->legion, 60);
             EXPECT_EQ(p->vip, (std::array<int32_t, 5>{7, 71, 72, 73, 74}));
             EXPECT_EQ(p->avoidWarState, 1);
             EXPECT_EQ(p->avoidWarSeconds, 3600);
             // The two bytes are read as a signed value; taken as unsigned they would give 65535.
             EXPECT_EQ(p->staminaCap, -1);
             EXPECT_EQ(p->headHeroId, 10005);
             EXPECT_EQ(p->rechargedTotal, 648);
             EXPECT_EQ(p->allianceId, 90);
             EXPECT_EQ(p->force, 12345);
             EXPECT_EQ(p->honor, 99);
         }},
        {"profile change: 14 int32", 40003, change.bytes(),
         [] {
             auto* c = PacketInfoChange::getInstance();
             // The members are listed in wire order, since the loop compares by position. The
             // level comes eleventh, behind the VIP level, and must carry 111.
             const int32_t got[] = {c->militaryRank, c->stamina,    c->staminaCap, c->gold,      c->silver,
                                    c->reikiStock,   c->prestige,   c->medicine,   c->legion,    c->vipLevel,
                                    c->level,        c->heroSeats,  c->rechargedTotal, c->honor};
             for (int32_t i = 0; i < 14; ++i) EXPECT_EQ(got[i], 101 + i) << "field " << i + 1;
         }},
        {"enter game: empty", 40002, {}, [] {}},
        {"tutorial: int32 count, int16 steps", 40005, BodyBuilder().i32(2).i16(-7).i16(300).bytes(),
         [] { EXPECT_EQ(PacketTutorial::getInstance()->steps, (std::vector<int32_t>{-7, 300})); }},
        {"opened function: one int16", 40006, BodyBuilder().i16(-3).bytes(),
         [] {
             // The one pushed id goes into the first place of functionIds, and it arrives as an
             // int16 with its sign kept.
             auto* m = PacketOpenedFunc::getInstance();
             EXPECT_EQ(m->functionIds[0], -3);
             m->init();
         }},
        {"function list: int32 count, int16 ids", 40007, BodyBuilder().i32(1).i16(32767).bytes(),
         [] { EXPECT_EQ(PacketOFuncList::getInstance()->functionIds, (std::vector<int32_t>{32767})); }},
        {"countries: int32 count, three int32 each", 40008,
         BodyBuilder().i32(2).i32(1).i32(-2).i32(3).i32(4).i32(5).i32(6).bytes(),
         [] {
             EXPECT_EQ(PacketCountryInfo::getInstance()->countries,
                       (std::vector<S_CountryEntry>{{1, -2, 3}, {4, 5, 6}}));
         }},
        {"country choice: empty, the request's id stays", 40009, {},
         [] { EXPECT_EQ(PacketCountry::getInstance()->countryId, 3); }},
        {"stamina timing: stamina, seconds", 40010, BodyBuilder().i32(88).i32(179).bytes(),
         [] {
             EXPECT_EQ(PacketPowerTime::getInstance()->stamina, 88);
             EXPECT_EQ(PacketPowerTime::getInstance()->seconds, 179);
         }},
        {"power rating", 40011, BodyBuilder().i32(-20).bytes(),
         [] { EXPECT_EQ(PacketPlayerForce::getInstance()->force, -20); }},
        {"activity: flag 1, text", 40012, BodyBuilder().i32(1).str("on").bytes(),
         [] {
             EXPECT_TRUE(PacketActivity::getInstance()->flag);
             EXPECT_EQ(PacketActivity::getInstance()->text, "on");
         }},
        {"notice reward: empty", 40014, {}, [] {}},
    });
}

TEST_F(GroupBodies, AntiAddictionAndPushToken) {
    expectRequests({
        {"addiction check: empty", 23401, [] { return PacketAddictionCheck::getInstance(); }, {}},
        {"addiction undo: empty", 23402, [] { return PacketAddictionUndo::getInstance(); }, {}},
        {"token: uint32, two texts", 22701,
         [] {
             auto* t = PacketSendToken::getInstance();
             // The top bit is set, which gives 2147483649. That is beyond the range of an int32,
             // so the value has to stay unsigned on its way out.
             t->value = 0x80000001u;
             t->firstText = "tok";
             t->secondText = "";
             return t;
         },
         BodyBuilder().u32(0x80000001u).str("tok").str("").bytes()},
        {"push settings query: empty", 22702, [] { return PacketGetAPN::getInstance(); }, {}},
        {"push settings: empty", 22703, [] { return PacketSetAPN::getInstance(); }, {}},
    });
    // The limit flag and the hours played arrive under different ids but land in the same member,
    // so the later reply overwrites the earlier one. A reader of the value has to know which of
    // the two came last.
    expectReplies({
        {"limit flag", 43401, BodyBuilder().i32(1).bytes(),
         [] { EXPECT_EQ(PacketAddictionCheck::getInstance()->value, 1); }},
        {"hours played", 43403, BodyBuilder().i32(5).bytes(),
         [] { EXPECT_EQ(PacketAddictionCheck::getInstance()->value, 5); }},
        {"undo: empty", 43402, {}, [] {}},
    });
}

TEST_F(GroupBodies, ExplorationTip) {
    expectRequests({{"tip query: empty", 21806, [] { return PacketTipAdventure::getInstance(); }, {}}});
    // The flag is set exactly when the int is 1.
    const std::pair<int32_t, bool> values[] = {{1, true}, {2, false}, {0, false}, {-1, false}, {257, false}};
    for (const auto& [wire, flag] : values) {
        // The flag starts at the opposite of what is expected, so a reader that leaves it alone
        // fails in either direction. Of the values tried, 257 has a low byte of 1 and would pass
        // for 1 if the reader looked at that byte alone.
        PacketTipAdventure::getInstance()->tipFlag = flag ? 0 : 1;
        // The init captures make plain copies of the two bindings, because structured bindings
        // cannot be captured by name before C++20.
        expectReplies({{"tip flag", 41806, BodyBuilder().i32(wire).bytes(), [flag = flag, wire = wire] {
                            EXPECT_EQ(PacketTipAdventure::getInstance()->tipFlag, flag ? 1 : 0) << wire;
                        }}});
    }
}


// ---- the home city's buildings and economy

BodyBuilder& buildingBlock(BodyBuilder& b, int32_t id, int32_t type, int32_t level, int32_t state, int32_t remaining,
                           int32_t ransom, const std::string& name, int32_t occupierLevel, int32_t unread) {
    // Nine fields, with the name as the seventh between the ransom and the occupier's level. The
    // remaining time is a duration in seconds; the reader turns it into an end time.
    return b.i32(id).i32(type).i32(level).i32(state).i32(remaining).i32(ransom).str(name).i32(occupierLevel).i32(unread);
}

TEST_F(GroupBodies, BuildingRequests) {
    expectRequests({
        {"building list: player id", 20101,
         [] {
             PacketBuildingList::getInstance()->playerId = 4711;
             return PacketBuildingList::getInstance();
         },
         BodyBuilder().i32(4711).bytes()},
        {"building check: owner, build id, type", 20102,
         [] {
             auto* m = PacketBuildingCheck::getInstance();
             m->ownerId = 9;
             m->buildId = 15;
             m->buildingType = 6;
             return m;
         },
         BodyBuilder().i32(9).i32(15).i32(6).bytes()},
        {"levy: owner and an int16 kind", 20104,
         [] {
             // The kind is an int16 behind an int32 owner, so this body is six bytes long.
             auto* m = PacketBuildGetLevy::getInstance();
             m->ownerId = 3;
             m->levyKind = 1;
             return m;
         },
         BodyBuilder().i32(3).i16(1).bytes()},
        {"shield: owner and two int16", 20106,
         [] {
             auto* m = PacketBAvoidWar::getInstance();
             m->ownerId = 3;
             m->firstOption = 1;
             m->secondOption = -1;
             return m;
         },
         BodyBuilder().i32(3).i16(1).i16(-1).bytes()},
        {"alchemy: the three ints", 20108,
         [] {
             PacketBAlchemy::getInstance()->arguments = {7, 8, 9};
             return PacketBAlchemy::getInstance();
         },
         BodyBuilder().i32(7).i32(8).i32(9).bytes()},
        {"trade: owner, int16 action, amount", 20110,
         [] {
             // The int16 action sits between two int32 values, which makes ten bytes. Widening it
             // would push the amount two bytes further back.
             auto* m = PacketBMBusiness::getInstance();
             m->ownerId = 5;
             m->action = 2;
             m->amount = 100;
             return m;
         },
         BodyBuilder().i32(5).i16(2).i32(100).bytes()},
        {"technologies: empty", 20111, [] { return PacketBTechnology::getInstance(); }, {}},
        {"ransom: build id and type, no node tag", 20113,
         [] {
             auto* m = PacketCompensation::getInstance();
             m->buildId = 16;
             m->buildingType = 7;
             // The tag is set on purpose although the body must not contain it: it stays on the
             // client, and the reply 40113 leaves it in the message for whoever handles the
             // payment.
             m->nodeTag = 104;
             return m;
         },
         BodyBuilder().i32(16).i32(7).bytes()},
        {"free of war: empty", 20116, [] { return PacketGetFreeOfWar::getInstance(); }, {}},
        {"house income: the slot's build id", 20120,
         [] {
             auto* m = PacketHouseEarn::getInstance();
             // The slot is an index and not what is sent. The writer looks up requestedIds[3] and
             // sends the 5 found there.
             m->slot = 3;
             m->requestedIds[3] = 5;
             return m;
         },
         BodyBuilder().i32(5).bytes()},
    });
}

TEST_F(GroupBodies, BuildingReplies) {
    // The clock is fixed because the building list adds the current time to the remaining seconds:
    // 30 left at 1,000,000 must give 1,000,030.
    engine::Clock::set(1'000'000.0);
    // These values come from the request side. The replies below do not carry them, so they have
    // to be set before the table runs and still be there afterwards.
    PacketBuildGetLevy::getInstance()->levyKind = 1;
    PacketBMBusiness::getInstance()->action = 2;
    PacketBuildOrUp::getInstance()->buildingType = 9;
    // The income reply brings nothing but an amount, so this slot alone decides where it is
    // stored.
    PacketHouseEarn::getInstance()->slot = 3;
    PacketCompensation::getInstance()->nodeTag = 104;
    BodyBuilder list;
    list.i32(77).i32(3);
    // With 0 seconds remaining the end time must stay 0. Adding the clock would give 1,000,000 and
    // make a free building look occupied until then.
    buildingBlock(list, 1, 1, 5, 0, 0, 0, "", 0, 11);
    buildingBlock(list, 16, 7, 2, 16, 30, 250, "Raider", 12, 13);
    // The largest int32 plus the current time does not fit an int32, so the end time has to stop
    // at the maximum instead of wrapping to a negative value.
    buildingBlock(list, 2, 2, 1, 1, std::numeric_limits<int32_t>::max(), 1, "x", 1, 1);
    BodyBuilder levy;
    // Field n holds 10 times n, so a figure tells its own position: the levy count is 50 because
    // it is the fifth, the levy seconds are 70 because they are the seventh.
    for (int32_t v = 1; v <= 10; ++v) levy.i32(v * 10);
    expectReplies({
        {"building list: owner, count, nine-field blocks; remaining 0 stays 0, 30 is now + 30, no wrap", 40101,
         list.bytes(),
         [] {
             auto* m = PacketBuildingList::getInstance();
             EXPECT_EQ(m->ownerId, 77);
             EXPECT_EQ(m->count, 3);
             ASSERT_EQ(m->buildings.size(), 3u);
             const S_BuildingInfo& city = m->buildings[0];
             EXPECT_EQ(city.level, 5);
             EXPECT_EQ(city.occupyEndTime, 0);
             EXPECT_EQ(city.unreadValue, 11);
             // The node tag is not part of the block; a building just read starts with -1.
             EXPECT_EQ(city.nodeTag, -1);
             const S_BuildingInfo& pub = m->buildings[1];
             EXPECT_EQ(pub.buildId, 16);
             EXPECT_EQ(pub.buildingType, 7);
             EXPECT_EQ(pub.occupyState, 16);
             EXPECT_EQ(pub.occupyEndTime, 1'000'030);
             EXPECT_EQ(pub.ransomSilver, 250);
             EXPECT_EQ(pub.occupierName, "Raider");
             EXPECT_EQ(pub.occupierLevel, 12);
             EXPECT_EQ(pub.unreadValue, 13);
             EXPECT_EQ(m->buildings[2].occupyEndTime, std::numeric_limits<int32_t>::max());
         }},
        {"building check: owner, build id, kept, level, cost, time, kept, kept text, kept", 40102,
         BodyBuilder().i32(9).i32(15).i32(-3).i32(4).i32(1200).i32(600).i32(-7).str("k").i32(-8).bytes(),
         [] {
             auto* m = PacketBuildingCheck::getInstance();
             EXPECT_EQ(m->ownerId, 9);
             EXPECT_EQ(m->buildId, 15);
             EXPECT_EQ(m->keptFirst, -3);
             EXPECT_EQ(m->level, 4);
             EXPECT_EQ(m->upgradeCost, 1200);
             EXPECT_EQ(m->upgradeTime, 600);
             EXPECT_EQ(m->keptSecond, -7);
             EXPECT_EQ(m->keptText, "k");
             EXPECT_EQ(m->keptThird, -8);
         }},
        {"levy page: owner and nine figures", 40103, levy.bytes(),
         [] {
             const S_LevyFigures& f = PacketBCityLevy::getInstance()->figures;
             EXPECT_EQ(f.ownerId, 10);
             EXPECT_EQ(f.residents, 20);
             EXPECT_EQ(f.levyCount, 50);
             EXPECT_EQ(f.levySeconds, 70);
             EXPECT_EQ(f.eventId, 90);
             EXPECT_EQ(f.secondTax, 100);
         }},
        {"levy: the same ten figures, the request's int16 kept", 40104, levy.bytes(),
         [] {
             auto* m = PacketBuildGetLevy::getInstance();
             // This compares with the figures that the levy page row before it left in the other
             // message, so the two rows have to stay in this order.
             EXPECT_EQ(m->figures, PacketBCityLevy::getInstance()->figures);
             EXPECT_EQ(m->levyKind, 1);
         }},
        {"levy event: kept, reward type, amount", 40105, BodyBuilder().i32(1).i32(4).i32(500).bytes(),
         [] {
             EXPECT_EQ(PacketBLevyEvent::getInstance()->rewardType, 4);
             EXPECT_EQ(PacketBLevyEvent::getInstance()->rewardAmount, 500);
         }},
        {"shield: kept, seconds, state", 40106, BodyBuilder().i32(1).i32(3600).i32(2).bytes(),
         [] {
             EXPECT_EQ(PacketBAvoidWar::getInstance()->remainingSeconds, 3600);
             EXPECT_EQ(PacketBAvoidWar::getInstance()->state, 2);
         }},
        {"upgrade: owner, build id, level, cost, time; the type stays", 40107,
         BodyBuilder().i32(9).i32(18).i32(3).i32(900).i32(120).bytes(),
         [] {
             auto* m = PacketBuildOrUp::getInstance();
             EXPECT_EQ(m->buildId, 18);
             EXPECT_EQ(m->level, 3);
             EXPECT_EQ(m->upgradeCost, 900);
             EXPECT_EQ(m->upgradeTime, 120);
             // The reply has no type field. The 9 set before the table must still be there, so
             // that the type of the upgraded building is known.
             EXPECT_EQ(m->buildingType, 9);
         }},
        {"alchemy: two kept, free uses, medicine", 40108, BodyBuilder().i32(1).i32(2).i32(3).i32(44).bytes(),
         [] {
             EXPECT_EQ(PacketBAlchemy::getInstance()->freeUses, 3);
             EXPECT_EQ(PacketBAlchemy::getInstance()->medicine, 44);
         }},
        {"market: owner, float price, volume, seconds", 40109, BodyBuilder().i32(5).f32(1.25f).i32(30).i32(90).bytes(),
         [] {
             auto* m = PacketBMarketCheck::getInstance();
             EXPECT_EQ(m->ownerId, 5);
             // 1.25 can be held exactly in binary, so a difference here means wrong bytes and not
             // rounding.
             EXPECT_FLOAT_EQ(m->unitPrice, 1.25f);
             EXPECT_EQ(m->tradedVolume, 30);
             EXPECT_EQ(m->secondsToNextPrice, 90);
         }},
        {"trade: owner, volume over the amount, silver, reiki; the action stays", 40110,
         BodyBuilder().i32(5).i32(130).i32(9000).i32(40).bytes(),
         [] {
             auto* m = PacketBMBusiness::getInstance();
             // The reply writes into the member that held the requested amount. Code that still
             // needs the request's figure has to take it before the reply is read.
             EXPECT_EQ(m->amount, 130);
             EXPECT_EQ(m->silver, 9000);
             EXPECT_EQ(m->reiki, 40);
             EXPECT_EQ(m->action, 2);
         }},
        {"technologies: cool-down, one-byte count, triples", 40111,
         BodyBuilder().i32(60).u8(2).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).bytes(),
         [] {
             auto* m = PacketBTechnology::getInstance();
             EXPECT_EQ(m->coolSeconds, 60);
             // The count is a single byte here, while the building list and the queues use an
             // int32. Reading four bytes would swallow part of the first triple.
             EXPECT_EQ(m->count, 2);
             ASSERT_EQ(m->technologies.size(), 2u);
             EXPECT_EQ(m->technologies[1], (S_Technology{4, 5, 6}));
         }},
        {"study: six ints", 40112, BodyBuilder().i32(4).i32(6).i32(0).i32(30).i32(45).i32(2).bytes(),
         [] {
             auto* m = PacketBTechStudy::getInstance();
             // The ints are 4, 6, 0, 30, 45, 2: the level is the second, the cool-down the fourth,
             // the study time the fifth and the factor the sixth.
             EXPECT_EQ(m->level, 6);
             EXPECT_EQ(m->coolSeconds, 30);
             EXPECT_EQ(m->studySeconds, 45);
             EXPECT_EQ(m->factor, 2);
         }},
        {"ransom paid: empty, the node tag stays", 40113, {},
         [] { EXPECT_EQ(PacketCompensation::getInstance()->nodeTag, 104); }},
        {"queues: two figures, count, five-int records", 40115,
         BodyBuilder().i32(1).i32(2).i32(1).i32(7).i32(2).i32(1).i32(25).i32(300).bytes(),
         [] {
             auto* m = PacketGetArray::getInstance();
             EXPECT_EQ(m->buildingQueueFigure, 1);
             EXPECT_EQ(m->trainingQueueFigure, 2);
             EXPECT_EQ(m->count, 1);
             ASSERT_EQ(m->queues.size(), 1u);
             // The record is 7, 2, 1, 25, 300, so the id is its first int, the price its fourth
             // and the seconds its fifth.
             EXPECT_EQ(m->queues[0].queueId, 7);
             EXPECT_EQ(m->queues[0].price, 25);
             EXPECT_EQ(m->queues[0].seconds, 300);
         }},
        {"silver rate", 40118, BodyBuilder().i32(150).bytes(),
         [] { EXPECT_EQ(PacketLevyCount::getInstance()->silverPerGold, 150); }},
        {"bought silver: silver, kept", 40119, BodyBuilder().i32(12345).i32(1).bytes(),
         [] { EXPECT_EQ(PacketBuySilver::getInstance()->silver, 12345); }},
        {"house income of house 5 lands in slot 3", 40121, BodyBuilder().i32(88).bytes(),
         [] {
             auto* m = PacketHouseEarn::getInstance();
             // The 88 goes to index 3, the slot chosen before the table, and index 0 stays at 0.
             // If the slot changed between request and reply, the amount would be filed under the
             // other house.
             EXPECT_EQ(m->collected[3], 88);
             EXPECT_EQ(m->collected[0], 0);
         }},
    });
}

TEST_F(GroupBodies, EmptyBuildingBodiesKeepEveryField) {
    // A sentinel in each class; an empty body must be accepted and leave it.
    PacketBuildingList::getInstance()->ownerId = 501;
    // The list and its count are set together, because an empty body must leave both: clearing the
    // two buildings while the count stayed at 2 would let them disagree.
    PacketBuildingList::getInstance()->buildings.assign(2, S_BuildingInfo{});
    PacketBuildingList::getInstance()->count = 2;
    PacketBuildingCheck::getInstance()->level = 502;
    PacketBCityLevy::getInstance()->figures.tax = 503;
    PacketBuildGetLevy::getInstance()->figures.tax = 504;
    PacketBLevyEvent::getInstance()->rewardAmount = 505;
    PacketBAvoidWar::getInstance()->state = 506;
    PacketBuildOrUp::getInstance()->level = 507;
    PacketBAlchemy::getInstance()->medicine = 508;
    PacketBMarketCheck::getInstance()->tradedVolume = 509;
    PacketBMBusiness::getInstance()->silver = 510;
    PacketBTechnology::getInstance()->technologies.assign(1, S_Technology{1, 2, 3});
    PacketBTechnology::getInstance()->count = 1;
    PacketBTechStudy::getInstance()->factor = 512;
    PacketBShowUp::getInstance()->levels = {{3, 513}};
    // The sentinels differ from message to message, so a value that turned up in the wrong class
    // would be noticed. An empty body has to return before the first field is read or the old list
    // is cleared.
    expectReplies({
        {"list", 40101, {},
         [] {
             EXPECT_EQ(PacketBuildingList::getInstance()->ownerId, 501);
             EXPECT_EQ(PacketBuildingList::getInstance()->buildings.size(), 2u);
             EXPECT_EQ(PacketBuildingList::getInstance()->count, 2);
         }},
        {"check", 40102, {}, [] { EXPECT_EQ(PacketBuildingCheck::getInstance()->level, 502); }},
        {"levy page", 40103, {}, [] { EXPECT_EQ(PacketBCityLevy::getInstance()->figures.tax, 503); }},
        {"levy", 40104, {}, [] { EXPECT_EQ(PacketBuildGetLevy::getInstance()->figures.tax, 504); }},
        {"levy event", 40105, {}, [] { EXPECT_EQ(PacketBLevyEvent::getInstance()->rewardAmount, 505); }},
        {"shield", 40106, {}, [] { EXPECT_EQ(PacketBAvoidWar::getInstance()->state, 506); }},
        {"upgrade", 40107, {}, [] { EXPECT_EQ(PacketBuildOrUp::getInstance()->level, 507); }},
        {"alchemy", 40108, {}, [] { EXPECT_EQ(PacketBAlchemy::getInstance()->medicine, 508); }},
        {"market", 40109, {}, [] { EXPECT_EQ(PacketBMarketCheck::getInstance()->tradedVolume, 509); }},
        {"trade", 40110, {}, [] { EXPECT_EQ(PacketBMBusiness::getInstance()->silver, 510); }},
        {"technologies", 40111, {},
         [] {
             EXPECT_EQ(PacketBTechnology::getInstance()->technologies.size(), 1u);
             EXPECT_EQ(PacketBTechnology::getInstance()->count, 1);
         }},
        {"study", 40112, {}, [] { EXPECT_EQ(PacketBTechStudy::getInstance()->factor, 512); }},
        {"show-up", 40114, {},
         [] { EXPECT_EQ(PacketBShowUp::getInstance()->levels, (std::map<int32_t, int32_t>{{3, 513}})); }},
    });
    // The training class is never registered: its reader alone.
    PacketBTraining training;
    SocketInputStream in;
    in.init();
    // The reader is called directly on a stream with nothing in it. A result of 0 means accepted,
    // and the stream not being short shows that the reader did not try to take a field first.
    EXPECT_EQ(training.read(&in), 0);
    EXPECT_FALSE(in.isShort());
}

TEST_F(GroupBodies, ShowUpPushesCollectPairsAndReadersWithoutTheRuleNeedTheirFields) {
    // Pushes add to this map and do not replace it, so entries from earlier pushes have to go
    // before the exact contents can be compared.
    PacketBShowUp::getInstance()->levels.clear();
    // The three rows build on one another: building 12 gets level 1, then level 3, then building 4
    // is added with level 1. The last row checks the sum, so their order matters.
    expectReplies({
        {"first push", 40114, BodyBuilder().i32(12).i32(1).bytes(), [] {}},
        {"same build id again: the second level wins", 40114, BodyBuilder().i32(12).i32(3).bytes(), [] {}},
        {"another building", 40114, BodyBuilder().i32(4).i32(1).bytes(),
         [] { EXPECT_EQ(PacketBShowUp::getInstance()->levels, (std::map<int32_t, int32_t>{{4, 1}, {12, 3}})); }},
    });
    // An empty body where a reader needs its fields, and counts the body cannot hold: dropped.
    const std::pair<uint16_t, Bytes> dropped[] = {
        {40117, {}},
        {40115, {}},
        {40121, {}},
        {40101, BodyBuilder().i32(1).i32(1000000).bytes()},
        {40111, BodyBuilder().i32(0).u8(3).i32(1).bytes()},
        {40120, BodyBuilder().i32(5).i32(2).i32(10).bytes()},
    };
    MessageFrame* frame = MessageFrame::getInstance();
    // Three of the bodies are empty. In the other three the count is too large: a million
    // buildings with nothing behind them, three technologies of 12 bytes with 4 bytes left, and
    // five houses of 8 bytes with 8 bytes left.
    for (const auto& [id, body] : dropped) {
        SCOPED_TRACE(id);
        // The handle matches the 3 given to encodeFrame, so that a frame is dropped for its body
        // and not for belonging to another session.
        frame->sessionHandle = 3;
        // A new stream for each case keeps leftover bytes of a dropped frame away from the next
        // one.
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, testpeer::encodeFrame(id, body, 3));
        // The size is taken before and after, so the check holds whatever the queue already
        // contained: a dropped frame must add nothing.
        const size_t before = frame->receivedPackets.size();
        frame->parsePacket(&in);
        EXPECT_EQ(frame->receivedPackets.size(), before);
    }
}

// At namespace scope, so the response handler can use it without a capture.
std::vector<int32_t> g_occupied;

TEST_F(GroupBodies, OccupationPushIsFreshPerFrame) {
    std::vector<int32_t>& seen = g_occupied;
    seen.clear();
    Packet::setResponseHandler([](Packet* p) {
        if (auto* m = dynamic_cast<PacketResBreakID*>(p)) {
            // Two pushes may arrive before the first is dealt with. If they shared one object, the
            // second id would overwrite the first.
            EXPECT_NE(m, PacketResBreakID::getInstance());
            // The id is copied out inside the handler, so the comparison at the end does not
            // depend on how long the message lives.
            g_occupied.push_back(m->buildId);
        }
    });
    expectReplies({{"first", 40117, BodyBuilder().i32(16).bytes(), [] {}},
                   {"second", 40117, BodyBuilder().i32(3).bytes(), [] {}}});
    EXPECT_EQ(seen, (std::vector<int32_t>{16, 3}));
}

TEST_F(GroupBodies, HouseIncomeListHasRoomForTenAndGrows) {
    auto* m = PacketHouseEarnList::getInstance();
    // Checked before any reply of this test is read, because the twelve entries below make the
    // array grow.
    EXPECT_EQ(m->entries.size(), 10u);
    BodyBuilder two;
    two.i32(2).i32(2).i32(50).i32(7).i32(0);
    BodyBuilder twelve;
    twelve.i32(12);
    // The build ids run from 2 to 11 and then start again, so the entry at index 11 has id 3 and
    // silver 11. Repeated ids are kept as separate entries here.
    for (int32_t i = 0; i < 12; ++i) twelve.i32(2 + i % 10).i32(i);
    expectReplies({
        {"two houses: build id, silver, the fixed 180", 40120, two.bytes(),
         [m] {
             EXPECT_EQ(m->count, 2);
             // The array keeps its ten places for two houses, so the count and not the array's
             // size tells how many entries are valid.
             EXPECT_EQ(m->entries.size(), 10u);
             // The body holds just the build id and the silver; 180 is filled in by the reader.
             EXPECT_EQ(m->entries[0], (S_HouseEarn{2, 50, 180}));
             EXPECT_EQ(m->entries[1], (S_HouseEarn{7, 0, 180}));
         }},
        {"twelve entries grow the array to twelve", 40120, twelve.bytes(),
         [m] {
             EXPECT_EQ(m->count, 12);
             ASSERT_EQ(m->entries.size(), 12u);
             EXPECT_EQ(m->entries[11], (S_HouseEarn{3, 11, 180}));
         }},
    });
}

}  // namespace

namespace {

// A fighter block: seat, a dropped int16, hero id, name, HP, max HP, max anger, level, quality, eight
// attributes, power, skill, skill level, quality grade.
void fighter(BodyBuilder& b, int16_t seat, int32_t hero, const std::string& name, int32_t grade) {
    // The 77 in second place is dropped by the reader. It differs from the level 12 further on, so
    // mixing up the two is noticed.
    b.i16(seat).i16(77).i32(hero).str(name).i32(900).i32(1000).i32(100).i32(12).f32(3.5f);
    for (int32_t a = 1; a <= 8; ++a) b.i32(a * 10);
    b.i32(4321).i32(15).i32(2).i32(grade);
}
// A buff block: id, kind, rounds, attribute, amount, shown (int16 last).
void buff(BodyBuilder& b, int32_t id, int16_t shown) { b.i32(id).i32(8).i32(2).i32(1).i32(-30).i16(shown); }
// The count is an int16. Buff i has the id 500 + i, and only the first is marked as shown with a
// 1; the others send 2.
void buffs(BodyBuilder& b, int n) {
    b.i16(static_cast<int16_t>(n));
    for (int i = 0; i < n; ++i) buff(b, 500 + i, i == 0 ? 1 : 2);
}
// A target block: side, seat, critical, dodged, HP, damage, anger, buffs.
void target(BodyBuilder& b, int16_t side, int16_t seat, int nBuffs) {
    b.i16(side).i16(seat).i16(1).i16(0).i32(700).i32(-200).i32(40);
    buffs(b, nBuffs);
}
// A fire without its round: side, seat, skill (int32), HP, anger, buffs, targets.
void fireTail(BodyBuilder& b, int16_t side, int16_t seat, int nBuffs, int nTargets, int targetBuffs) {
    // The round is left out because the process fires of 40402 have none. For a battle record the
    // caller writes it as an int16 directly before this block.
    b.i16(side).i16(seat).i32(31).i32(800).i32(50);
    buffs(b, nBuffs);
    b.i16(static_cast<int16_t>(nTargets));
    // The sides alternate, beginning with side 2, and the seats run from 1 to 9 and start over, so
    // 19 targets still have seats on the board.
    for (int t = 0; t < nTargets; ++t) target(b, t % 2 ? 1 : 2, static_cast<int16_t>(t % 9 + 1), targetBuffs);
}
// A record: ids, names, powers, the sides, result, rounds, then the fires as given.
BodyBuilder record(int32_t first, int32_t second, int firstCount, int secondCount, int16_t result,
                   const std::function<void(BodyBuilder&)>& fires) {
    BodyBuilder b;
    b.i32(first).i32(second).str("Left").str("Right").i32(111).i32(222);
    b.i16(static_cast<int16_t>(firstCount));
    // The first fighter has an empty name and the others do not. Seats wrap after 9, so a tenth
    // fighter gets seat 1 again, and the grade i % 8 gives neighbours different name colours.
    for (int i = 0; i < firstCount; ++i) fighter(b, static_cast<int16_t>(i % 9 + 1), 10000 + i, i ? "f" : "", i % 8);
    b.i16(static_cast<int16_t>(secondCount));
    for (int i = 0; i < secondCount; ++i) fighter(b, static_cast<int16_t>(i + 1), 20000 + i, "s", 6);
    b.i16(result).i16(7);
    // The callback writes the fire count as well as the fires. With an empty callback the record
    // stops after the rounds, and bareFires can add the count itself.
    fires(b);
    return b;
}
// The record is taken by value, so one head can serve for several bodies without the fires piling
// up in it.
BodyBuilder bareFires(BodyBuilder b, int n) {
    b.i16(static_cast<int16_t>(n));
    for (int i = 0; i < n; ++i) {
        // The round is the fire's index. With it, a fire without buffs and targets is 22 bytes
        // long: 2 for the round, 4 for side and seat, 12 for three int32 and 4 for two empty
        // counts.
        b.i16(static_cast<int16_t>(i));
        fireTail(b, 1, 3, 0, 0, 0);
    }
    return b;
}

const idtables::IdTable kIds{
    "20001 to 20003, 20005 to 20010, 20013, 20101 to 20120, 20401, 20508, 20511, 21806, 22602, "
    "22701 to 22703, 23401, 23402, 30001, 30002, 30004 to 30007, 30101 to 30104, "
    "40001 to 40003, 40005 to 40014, 40101 to 40121, 40401 to 40403, 40501, 40502, 41305, "
    "41806, 42701 to 42703, 43401 to 43403, 50001, 50002, 50004 to 50006, 50101 to 50103, "
    "50105"};

}  // namespace

TEST_F(GroupBodies, BattleRequests) {
    expectRequests({
        {"stage request: mode, stage as int16", 20401,
         [] {
             // The expected body of this row is written as raw bytes and not through the builder.
             // That fixes the byte order by itself: an int16 of 5 is 05 00, low byte first.
             auto* m = PacketPVE::getInstance();
             m->mode = 1;
             m->stage = 5;
             return m;
         },
         {0x01, 0x00, 0x05, 0x00}},
        {"rival list: int", 20508,
         [] {
             PacketAggressionList::getInstance()->request = 0;
             return PacketAggressionList::getInstance();
         },
         BodyBuilder().i32(0).bytes()},
        {"mine page: kind, area, page", 20511,
         [] {
             auto* m = PacketMineInfo::getInstance();
             m->kind = 3;
             m->area = 12;
             m->page = 2;
             return m;
         },
         BodyBuilder().i32(3).i32(12).i32(2).bytes()},
        {"team dungeons: empty", 22001, [] { return PacketMFBList::getInstance(); }, {}},
        {"war mines: empty", 22602, [] { return PacketLWMines::getInstance(); }, {}},
        {"underground city: entrance", 23303,
         [] {
             PacketUgCityEnter::getInstance()->entrance = 4;
             return PacketUgCityEnter::getInstance();
         },
         BodyBuilder().i32(4).bytes()},
    });
}

TEST_F(GroupBodies, BattleRecordReads) {
    // The own id has to be set before a record is parsed, since the reader compares it with the
    // two ids in the record to decide from which side the battle is seen.
    Player::getInstance()->playerId = 4242;
    auto* seat = PacketPVESeat::getInstance();
    auto* process = PacketPVEProcess::getInstance();
    expectReplies({
        {"record in field order, first side own: flags as sent", 40401,
         record(4242, 9, 1, 1, 1,
                [](BodyBuilder& b) {
                    // Two fires, with rounds 3 and 4. The first holds a buff and two targets with
                    // a buff each, so the second comes out right only if all these nested blocks
                    // were read to their exact length.
                    b.i16(2);
                    b.i16(3);
                    fireTail(b, 1, 4, 1, 2, 1);
                    b.i16(4);
                    fireTail(b, 2, 5, 0, 1, 0);
                })
             .bytes(),
         [seat] {
             EXPECT_EQ(seat->firstId, 4242);
             EXPECT_EQ(seat->secondId, 9);
             EXPECT_EQ(seat->firstName, "Left");
             EXPECT_EQ(seat->secondName, "Right");
             EXPECT_EQ(seat->firstPower, 111);
             EXPECT_EQ(seat->secondPower, 222);
             EXPECT_FALSE(seat->seenFromSecond);
             ASSERT_EQ(seat->firstSide.size(), 1u);
             const S_BattleWarrior& w = seat->firstSide[0];
             EXPECT_EQ(w.seat, 1);
             EXPECT_EQ(w.heroId, 10000);
             EXPECT_EQ(w.name, "");  // an empty name stays empty
             EXPECT_EQ(w.hp, 900);
             EXPECT_EQ(w.maxHp, 1000);
             // The body gives the maximum anger but no current value, so a fighter starts at 0.
             EXPECT_EQ(w.anger, 0);
             EXPECT_EQ(w.maxAnger, 100);
             EXPECT_EQ(w.level, 12);  // the level field, not the dropped second int16
             EXPECT_FLOAT_EQ(w.quality, 3.5f);
             EXPECT_EQ(w.attributes, (std::array<int32_t, 8>{10, 20, 30, 40, 50, 60, 70, 80}));
             EXPECT_EQ(w.power, 4321);
             EXPECT_EQ(w.skillId, 15);
             EXPECT_EQ(w.skillLevel, 2);
             ASSERT_EQ(seat->secondSide.size(), 1u);
             // The second side is built with quality grade 6, which gives a red name.
             EXPECT_EQ(seat->secondSide[0].nameColor, (engine::Color3B{255, 0, 0}));
             EXPECT_TRUE(seat->firstWon);
             EXPECT_EQ(seat->rounds, 7);
             ASSERT_EQ(seat->fires.size(), 2u);
             const S_BattleFire& f = seat->fires[0];
             EXPECT_EQ(f.round, 3);
             EXPECT_TRUE(f.ownSide);
             EXPECT_EQ(f.seat, 4);
             EXPECT_EQ(f.skillId, 31);
             EXPECT_EQ(f.hp, 800);
             EXPECT_EQ(f.anger, 50);
             ASSERT_EQ(f.buffs.size(), 1u);
             // The shown flag is sent last but is the third member of the struct, so the values
             // appear here in another order than in the body.
             EXPECT_EQ(f.buffs[0], (S_ServerBuff{500, 8, true, 2, 1, -30}));
             ASSERT_EQ(f.targets.size(), 2u);
             // Side 1 means own and side 2 the other one while the record is seen from the first
             // id. The targets were sent as side 2, then side 1.
             EXPECT_FALSE(f.targets[0].ownSide);
             EXPECT_TRUE(f.targets[1].ownSide);
             EXPECT_EQ(f.targets[1].seat, 2);
             EXPECT_TRUE(f.targets[0].critical);
             EXPECT_FALSE(f.targets[0].dodged);
             EXPECT_FALSE(f.targets[0].marked);
             EXPECT_EQ(f.targets[0].hp, 700);
             EXPECT_EQ(f.targets[0].damage, -200);
             EXPECT_EQ(f.targets[0].anger, 40);
             EXPECT_EQ(f.targets[0].buffs.size(), 1u);
             EXPECT_FALSE(seat->fires[1].ownSide);
             EXPECT_EQ(seat->fires[1].round, 4);
         }},
        {"second id is the own id: every side flag inverted", 40501,
         record(9, 4242, 1, 1, 1,
                [](BodyBuilder& b) {
                    // The fire is sent as side 1 and its targets as sides 2 and 1. Since the own
                    // id is the second one, all three flags must come out the other way round.
                    b.i16(1);
                    b.i16(1);
                    fireTail(b, 1, 4, 0, 2, 0);
                })
             .bytes(),
         [seat] {
             EXPECT_TRUE(seat->seenFromSecond);
             ASSERT_EQ(seat->fires.size(), 1u);
             EXPECT_FALSE(seat->fires[0].ownSide);
             EXPECT_TRUE(seat->fires[0].targets[0].ownSide);
             EXPECT_FALSE(seat->fires[0].targets[1].ownSide);
         }},
        {"first count 10 keeps 9, the rest read right", 41305,
         record(1, 2, 10, 2, 0, [](BodyBuilder& b) { b.i16(0); }).bytes(),
         [seat] {
             ASSERT_EQ(seat->firstSide.size(), 9u);
             // Nine fighters are kept, so the last one is index 8 with hero 10008. The tenth is
             // read and dropped.
             EXPECT_EQ(seat->firstSide[8].heroId, 10008);
             EXPECT_EQ(seat->firstSide[2].nameColor, (engine::Color3B{42, 222, 35}));
             ASSERT_EQ(seat->secondSide.size(), 2u);
             // Hero 20001 shows that the reader skipped the whole tenth fighter; stopping after
             // nine would have taken the start of that block for the second side's count.
             EXPECT_EQ(seat->secondSide[1].heroId, 20001);
             EXPECT_FALSE(seat->firstWon);
             EXPECT_EQ(seat->rounds, 7);
             EXPECT_TRUE(seat->fires.empty());
         }},
        {"grade 9 is white; 51 buffs keep 50; 19 targets keep 18", 40401,
         [] {
             BodyBuilder b;
             b.i32(1).i32(2).str("a").str("b").i32(0).i32(0).i16(1);
             fighter(b, 1, 10001, "x", 9);
             b.i16(0).i16(1).i16(1).i16(2);
             b.i16(1);
             // Every list is one over its room: 51 buffs on the fire, 19 targets and 51 buffs on
             // each target. The surplus must be read without being stored.
             fireTail(b, 1, 1, 51, 19, 51);
             b.i16(2);
             fireTail(b, 2, 6, 0, 0, 0);
             return b.bytes();
         }(),
         [seat] {
             // Grade 9 has no colour of its own and falls back to white.
             EXPECT_EQ(seat->firstSide[0].nameColor, (engine::Color3B{255, 255, 255}));
             ASSERT_EQ(seat->fires.size(), 2u);
             EXPECT_EQ(seat->fires[0].buffs.size(), 50u);
             ASSERT_EQ(seat->fires[0].targets.size(), 18u);
             EXPECT_EQ(seat->fires[0].targets[17].buffs.size(), 50u);
             // The last buff kept is index 49, which has the id 500 + 49 = 549; the 51st, 550, is
             // gone.
             EXPECT_EQ(seat->fires[0].targets[17].buffs[49].buffId, 549);
             EXPECT_EQ(seat->fires[1].round, 2);  // the fire behind the surplus is read in step
             EXPECT_EQ(seat->fires[1].seat, 6);
         }},
        {"process fires: no round, sides as sent", 40402,
         [] {
             BodyBuilder b;
             // The first int16 is 3 and still sets the flag, so the reader does not insist on 1
             // here. The second is the number of fires.
             b.i16(3).i16(2);
             fireTail(b, 1, 2, 0, 1, 0);
             fireTail(b, 2, 8, 0, 1, 0);
             return b.bytes();
         }(),
         [process] {
             EXPECT_TRUE(process->flag);
             ASSERT_EQ(process->fires.size(), 2u);
             // No round is sent in this body, so it stays 0.
             EXPECT_EQ(process->fires[0].round, 0);
             EXPECT_TRUE(process->fires[0].ownSide);
             EXPECT_FALSE(process->fires[0].targets[0].ownSide);
             EXPECT_FALSE(process->fires[1].ownSide);
             EXPECT_EQ(process->fires[1].seat, 8);
         }},
        {"result: empty", 40403, {}, [] {}},
    });
    // The player is shared with other tests, and an id left behind would turn the sides in a
    // record that happens to name it.
    Player::getInstance()->playerId = 0;
}

TEST_F(GroupBodies, BattleRecordFireRoomGrowsThenIsReused) {
    auto* seat = PacketPVESeat::getInstance();
    // The head ends before the fire count, which bareFires adds, so the same head serves for all
    // three sizes.
    const BodyBuilder head = record(1, 2, 0, 0, 1, [](BodyBuilder&) {});
    expectReplies({{"100 fires", 40401, bareFires(head, 100).bytes(),
                    [seat] { EXPECT_EQ(seat->fires.size(), 100u); }}});
    const size_t first = seat->fires.capacity();
    // Room for at least 120 fires is there even though only 100 arrived; 150 in the next reply may
    // go past it and make the array grow.
    EXPECT_GE(first, 120u);
    expectReplies({{"150 fires", 40401, bareFires(head, 150).bytes(),
                    [seat] { EXPECT_EQ(seat->fires.size(), 150u); }}});
    EXPECT_GE(seat->fires.capacity(), 150u);
    // The address is taken after the growth, because growing may move the array.
    const S_BattleFire* grown = seat->fires.data();
    expectReplies({{"20 fires", 40401, bareFires(head, 20).bytes(),
                    [seat] { EXPECT_EQ(seat->fires.size(), 20u); }}});
    // A record overwrites the fires of the one before it in the same memory. A pointer into this
    // array therefore shows the new battle after the next reply, so fires that must last have to
    // be copied.
    EXPECT_EQ(seat->fires.data(), grown);  // reused, not reallocated
    EXPECT_GE(seat->fires.capacity(), 150u);
}

// Records the body cannot hold are dropped by the frame reader; nothing is read into a room past its end.
TEST_F(GroupBodies, BattleRecordBadInput) {
    MessageFrame* frame = MessageFrame::getInstance();
    const BodyBuilder head = record(1, 2, 1, 0, 1, [](BodyBuilder&) {});
    // The size of the second side is compared for accepted records alone; after a dropped one the
    // message's contents are not checked.
    struct Case {
        const char* name;
        Bytes body;
        bool accepted;
        size_t secondSide;
    };
    Bytes cut = bareFires(head, 3).bytes();
    // The five bytes are the two empty counts and the last byte of the anger, so the first two
    // fires are complete and the reader has to notice the end inside the third.
    cut.resize(cut.size() - 5);  // cut inside the last fire
    BodyBuilder negative;
    // The first side is empty and the second count is -3, which has to work like 0. A result, a
    // round number and a fire count of 0 follow, so the rest of the record is complete and it is
    // accepted.
    negative.i32(1).i32(2).str("a").str("b").i32(0).i32(0).i16(0).i16(-3).i16(1).i16(1).i16(0);
    BodyBuilder tooMany;
    // The record ends right after a second count of 30000. The reader must refuse it rather than
    // make fighters out of bytes that are not there.
    tooMany.i32(1).i32(2).str("a").str("b").i32(0).i32(0).i16(0).i16(30000);
    const std::vector<Case> cases = {
        {"a record cut mid-fire", cut, false, 0},
        {"a negative second count reads no fighter", negative.bytes(), true, 0},
        {"a count the body cannot hold", tooMany.bytes(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->sessionHandle = 3;
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, testpeer::encodeFrame(40401, c.body, 3));
        const size_t before = frame->receivedPackets.size();
        frame->parsePacket(&in);
        // An accepted record adds exactly one packet to the queue and a refused one adds none.
        EXPECT_EQ(frame->receivedPackets.size(), before + (c.accepted ? 1 : 0));
        // The queue is run inside the loop, so an accepted record is handled before the next case
        // is parsed.
        frame->executeQueued(nullptr);
        if (c.accepted) {
            EXPECT_EQ(PacketPVESeat::getInstance()->secondSide.size(), c.secondSide);
        }
    }
}
