// The zone chooser and the role-name scene from their shipped layouts, with the zones' servers
// scripted on 127.0.0.1: rows, moves, zone picks inside and outside the game, role rows, the
// confirm and the time-out.
#include "LoginFixture.h"
#include "Platform/BIZInterface.h"
#include "Platform/EditBoxAdditions.h"
#include "Process/ChooseZone.h"
#include "Process/LoginScene.h"
#include "Process/NewName.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "support/RetinaResources.h"
#include "support/WidgetFixtures.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

using support::typeInto;

// Expected again in the bodies of the role query and of the role creation.
constexpr int32_t kAccountId = 321;

// A zone on the local machine. The port is a plain int so that a test can pass one beyond the
// valid range, and the default state 1 leaves the zone open.
S_GameZone zone(int32_t id, const std::string& name, int port, int32_t state = 1) {
    S_GameZone z;
    z.zoneId = id;
    z.zoneText = "t";
    z.zoneName = name;
    z.host = "127.0.0.1";
    z.port = port;
    z.state = state;
    return z;
}

// A missing list or container gives no rows, so a test fails on the row count instead of crashing.
std::vector<engine::Node*> rowsOf(engine::ScrollView* list) {
    engine::Node* c = list ? list->getContainer() : nullptr;
    return c ? c->getChildren() : std::vector<engine::Node*>{};
}

// The first child of a row is its button, whose tag is the index of the zone in the user's list.
// The result is null when that child is no button.
engine::Button* zoneButton(engine::Node* row) { return dynamic_cast<engine::Button*>(row->childAt(0)); }

// Gives each test a known account and helpers for the usual way in: set the zones, open the naming
// scene over a login connection, wait for the zone's answer, open the chooser.
class RoleNameTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        User* user = User::getInstance();
        user->accountId = kAccountId;
        user->accountName = "alice";
    }
    // The count goes along with the list and always matches it here.
    void zones(const std::vector<S_GameZone>& list) {
        User::getInstance()->setGameZones(list, static_cast<int32_t>(list.size()));
    }
    // The role-name scene over a live login connection; the zone server answers the role query
    // with `roleReply` (none when empty).
    NewName* openNaming(const BodyBuilder* roleReply = nullptr) {
        if (roleReply) {
            // Copied into the handler, which runs long after this call has returned and must not
            // depend on the caller's builder.
            const BodyBuilder reply = *roleReply;
            m_zone.onFrame(30101, [this, reply](ScriptedPeer& p, const ReceivedFrame&) {
                p.send(50101, reply, zoneHandle());
            });
        }
        connectToLogin();
        NewName* naming = NewName::layer();
        EXPECT_NE(naming, nullptr);
        // The check above does not end the helper, so a null scene is kept out of runScene and
        // handed back for the test to assert on.
        if (naming) harness::runScene(naming);
        return naming;
    }
    // Runs until the scene has the zone's answer to its role query, spending as little engine time
    // as the wire allows (the scene's 10 s indicator runs on the engine clock).
    void awaitRoleAnswer(NewName* naming) {
        // Remembered so that an answer to an earlier query is not taken for the one awaited now.
        const size_t before = framesOf(m_zone, 30101).size();
        // First waits until the handshake has reached the zone, then pumps until its reply has
        // made the zone's session the current one.
        ASSERT_TRUE(waitUntil([&] { return sessionHandle() == zoneHandle() || !framesOf(m_zone, 20012).empty(); }));
        ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == zoneHandle(); }));
        // The query is scheduled one second after the set-up; if it is still pending, a little
        // more than that second triggers it.
        if (naming->isScheduled(&NewName::checkPlayer)) stepSeconds(1.05);
        ASSERT_TRUE(waitUntil([&] { return framesOf(m_zone, 30101).size() > before; }));
        // The indicator goes away when the answer has been handled, not merely when it has
        // arrived.
        ASSERT_TRUE(pumpUntil([&] { return !naming->isLoadingShown(); }));
    }
    // Opens the chooser and lets it settle.
    ChooseZone* openChooser(NewName* naming) {
        EXPECT_TRUE(player::press("onChooseZone"));
        // The drop takes 0.4 s (0.2 + 0.1 + 0.05 + 0.05), so the chooser is at rest after 0.5 s.
        harness::advance(0.5);
        return naming->chooser();
    }
};

// Covers three zones with a closed current one, no zones at all, and ten zones, the only case tall
// enough to scroll.
TEST_F(RoleNameTest, ZoneRowsTwoPerLineFirstZonesOnTop) {
    struct S_Case {
        int count;
        bool currentClosed;
        bool scrolls;
    } cases[] = {{3, true, false}, {0, false, false}, {10, false, true}};
    for (const S_Case& c : cases) {
        std::vector<S_GameZone> list;
        // The second zone is closed wherever there is one, so its row must be disabled.
        for (int i = 0; i < c.count; ++i)
            list.push_back(zone(i + 1, "Zone " + std::to_string(i + 1), 7000, i == 1 ? S_GameZone::kStateClosed : 1));
        zones(list);
        if (c.currentClosed) User::getInstance()->setCurrentZone(&list[1]);
        ChooseZone* chooser = ChooseZone::layer();
        ASSERT_NE(chooser, nullptr);
        harness::runScene(chooser);
        const std::vector<engine::Node*> rows = rowsOf(chooser->svList);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.count));
        // Rounded up, so an odd zone gets a line of its own: 3 zones give 2 lines and a height of
        // 160, 10 give 5 and 400, none give 0.
        const int lines = (c.count + 1) / 2;
        EXPECT_EQ(chooser->svList->getContainer()->getContentSize().height, lines * 80.f);
        EXPECT_EQ(chooser->svList->getDirection(),
                  c.scrolls ? engine::kScrollViewDirectionVertical : engine::kScrollViewDirectionNone);
        for (int i = 0; i < c.count; ++i) {
            // Positions count up from the bottom, so the first line has the largest y. With two
            // lines, index 0 is at (2 - 0 - 1) * 80 = 80 and index 2 at (2 - 1 - 1) * 80 = 0.
            EXPECT_EQ(rows[i]->getPosition(), engine::Point((i % 2) * 330.f + 10, (lines - i / 2 - 1) * 80.f)) << i;
            EXPECT_EQ(zoneButton(rows[i])->getTag(), i);
            EXPECT_EQ(zoneButton(rows[i])->titleForState(engine::kControlStateNormal), list[i].zoneName);
            EXPECT_EQ(zoneButton(rows[i])->isEnabled(), i != 1) << "closed zones are disabled";
        }
        // The same positions as plain numbers, so that a mistake in the formula above cannot hide
        // one in the layout.
        if (c.count == 3) {
            EXPECT_EQ(rows[0]->getPosition(), engine::Point(10, 80));
            EXPECT_EQ(rows[1]->getPosition(), engine::Point(340, 80));
            EXPECT_EQ(rows[2]->getPosition(), engine::Point(10, 0));
        }
        EXPECT_EQ(chooser->btnCurrServer->isEnabled(), !c.currentClosed);
        // Without the reset the closed current zone would carry over into the next case.
        User::getInstance()->reset();
    }
}

// Zone rows are 330 by 80 points, with double-size art 165 by 40; the left margin stays 10.
TEST_F(RoleNameTest, ZoneRowsFollowTheArtSize) {
    struct Case {
        bool retina;
        float width, height;
    };
    const std::vector<S_GameZone> list = {zone(1, "One", 7000), zone(2, "Two", 7000), zone(3, "Three", 7000)};
    for (const Case& c : {Case{false, 330.f, 80.f}, Case{true, 165.f, 40.f}}) {
        SCOPED_TRACE(c.retina);
        // Set before the chooser is built and in force until the end of the pass, because the rows
        // take their size from the art.
        support::RetinaResources art(c.retina);
        zones(list);
        ChooseZone* chooser = ChooseZone::layer();
        ASSERT_NE(chooser, nullptr);
        harness::runScene(chooser);
        const std::vector<engine::Node*> rows = rowsOf(chooser->svList);
        ASSERT_EQ(rows.size(), 3u);
        // Three zones need two lines, so 160 or 80.
        EXPECT_FLOAT_EQ(chooser->svList->getContainer()->getContentSize().height, 2 * c.height);
        EXPECT_EQ(rows[0]->getPosition(), engine::Point(10, c.height));
        EXPECT_EQ(rows[1]->getPosition(), engine::Point(10 + c.width, c.height));
        EXPECT_EQ(rows[2]->getPosition(), engine::Point(10, 0));
        EXPECT_EQ(player::shownText(zoneButton(rows[1])), "Two");
        User::getInstance()->reset();
    }
}

// The zone button rises to 100 points and role rows stand 82 apart; with double-size art 50 and 41.
TEST_F(RoleNameTest, TheZoneButtonAndRoleRowsFollowTheArtSize) {
    struct Case {
        bool retina;
        float zoneY, pitch;
    };
    BodyBuilder three;
    three.i32(2).i32(3);
    for (int i = 0; i < 3; ++i) three.i32(501 + i).str("Role" + std::to_string(i)).str("Lv" + std::to_string(i));
    // One handler serves both passes, since each new naming scene sends its own query.
    m_zone.onFrame(30101, [this, three](ScriptedPeer& p, const ReceivedFrame&) { p.send(50105, three, zoneHandle()); });
    zones({zone(1, "One", m_zone.port())});
    for (const Case& c : {Case{false, 100.f, 82.f}, Case{true, 50.f, 41.f}}) {
        SCOPED_TRACE(c.retina);
        support::RetinaResources art(c.retina);
        NewName* naming = NewName::layer();
        ASSERT_NE(naming, nullptr);
        harness::runScene(naming);
        // The second pass finds a connection already open and must not start another login.
        if (sessionHandle() == 0) connectToLogin();
        harness::stepDt(0.3);
        // Checked before the wait for the answer; 0.3 s is enough for the button to have risen.
        EXPECT_FLOAT_EQ(naming->btnZone->getPosition().y, c.zoneY);
        awaitRoleAnswer(naming);
        engine::Node* container = naming->svList->getContainer();
        // Three rows make 246 or 123. The first role has the highest row, at twice the pitch, and
        // the last stands at 0.
        EXPECT_FLOAT_EQ(container->getContentSize().height, 3 * c.pitch);
        for (int i = 0; i < 3; ++i) {
            // A row's tag is the id of its role, which finds it whatever the order of the
            // children.
            engine::Node* row = container->getChildByTag(501 + i);
            ASSERT_NE(row, nullptr);
            EXPECT_FLOAT_EQ(row->getPosition().y, c.pitch * static_cast<float>(2 - i));
            EXPECT_EQ(player::shownText(row->childAt(4)), "Role" + std::to_string(i));
        }
    }
}

// Showing and hiding only move the chooser between 0 and 640 above the screen. It stays a child of
// its scene, so the same object can be shown again.
TEST_F(RoleNameTest, TheChooserDropsInAndSlidesOutStayingAChild) {
    zones({zone(1, "One", m_zone.port())});
    ChooseZone* chooser = ChooseZone::layer();
    ASSERT_NE(chooser, nullptr);
    engine::Node* owner = harness::runScene(chooser)->childAt(0);
    ASSERT_EQ(owner, chooser);
    chooser->display(true);
    EXPECT_EQ(chooser->getPosition(), engine::Point(0, 640));
    // Each step lasts exactly as long as one leg of the movement, so the position is read at the
    // turning points: past the goal to -30, back to 20, then -5 and 0.
    for (auto [dt, y] : {std::pair{0.2, -30.f}, {0.1, 20.f}, {0.05, -5.f}, {0.05, 0.f}}) {
        harness::stepDt(dt);
        EXPECT_FLOAT_EQ(chooser->getPosition().y, y);
    }
    EXPECT_TRUE(chooser->isAcceptTouch());
    chooser->display(false);
    // Touches are refused as soon as the slide out begins, not when it ends.
    EXPECT_FALSE(chooser->isAcceptTouch());
    harness::stepDt(0.1);
    // The chooser first dips to -20 before it leaves upwards.
    EXPECT_FLOAT_EQ(chooser->getPosition().y, -20.f);
    harness::stepDt(0.2);
    EXPECT_FLOAT_EQ(chooser->getPosition().y, 640.f);
    EXPECT_NE(chooser->getParent(), nullptr);
}

// No current zone is set, so the scene picks the open one by itself. No role reply is scripted, so
// the indicator stays and the name box stays disabled.
TEST_F(RoleNameTest, SetUpDropsThePanelAndAsksTheOpenZone) {
    zones({zone(1, "One", m_zone.port())});
    NewName* naming = openNaming();
    ASSERT_NE(naming, nullptr);
    EXPECT_EQ(naming->nodeName->getPosition(), engine::Point(0, 640));
    EXPECT_EQ(naming->btnZone->getPosition(), engine::Point(480, -25));
    EXPECT_EQ(naming->btnZone->titleForState(engine::kControlStateNormal), "One");
    EXPECT_TRUE(naming->isLoadingShown());
    EXPECT_FALSE(naming->getEbName()->isEnabled());
    // The panel falls in the same four legs as the chooser, with smaller swings.
    for (auto [dt, y] : {std::pair{0.2, -20.f}, {0.1, 10.f}, {0.05, -5.f}, {0.05, 0.f}}) {
        harness::stepDt(dt);
        EXPECT_FLOAT_EQ(naming->nodeName->getPosition().y, y);
    }
    EXPECT_FLOAT_EQ(naming->btnZone->getPosition().y, 100.f);
    // The zone's connection, then the role query one second after the set-up.
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == zoneHandle(); }));
    ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_zone, 30101).empty(); }));
    // The query carries the account id and the id of the zone, here 1.
    expectFrame(framesOf(m_zone, 30101).front(), 30101, BodyBuilder().i32(kAccountId).i32(1).bytes());
}

TEST_F(RoleNameTest, AClosedCurrentZoneOnlySaysSo) {
    zones({zone(1, "Shut", m_zone.port(), S_GameZone::kStateClosed)});
    // Points into the user's own list, so the closed zone is also the one the scene finds as
    // current.
    User::getInstance()->setCurrentZone(&User::getInstance()->zones()[0]);
    NewName* naming = openNaming();
    ASSERT_NE(naming, nullptr);
    EXPECT_EQ(tipsOn(naming), std::vector<std::string>{"服务器未开放"});
    EXPECT_FALSE(naming->isLoadingShown());
    // Longer than the one-second delay of the role query, so a query would have gone out by now.
    stepSeconds(1.5);
    sendMarker(m_login);
    // Not even a handshake may have reached the zone.
    EXPECT_TRUE(m_zone.frames().empty());
}

// One role shows its name in a locked box. No role leaves the box free, and opens the chooser over
// it if the player came from the login scene. Several roles replace the box with a list.
TEST_F(RoleNameTest, TheRoleReplyDecidesBetweenNameBoxAndRoleList) {
    struct S_Case {
        const char* what;
        BodyBuilder reply;
        E_GameState previous;
        size_t rows;
        bool boxShown;
        bool boxEnabled;
        bool chooserOpens;
    };
    BodyBuilder three;
    three.i32(2).i32(3);
    for (int i = 0; i < 3; ++i) three.i32(501 + i).str("Role" + std::to_string(i)).str("Lv" + std::to_string(i));
    S_Case cases[] = {
        {"one role", BodyBuilder().i32(2).i32(77).str("Solo"), kGameStateLogin, 0, true, false, false},
        {"no role, from the login scene", BodyBuilder().i32(1), kGameStateLogin, 0, true, false, true},
        {"no role, back again", BodyBuilder().i32(1), kGameStateNewName, 0, true, true, false},
        {"three roles", three, kGameStateLogin, 3, false, true, false},
    };
    zones({zone(1, "One", m_zone.port())});
    for (S_Case& c : cases) {
        // Several roles come under 50105 with a count, one role or none under 50101.
        const uint16_t replyId = c.rows ? 50105 : 50101;
        const BodyBuilder reply = c.reply;
        m_zone.onFrame(30101, [this, reply, replyId](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(replyId, reply, zoneHandle());
        });
        NewName* naming = NewName::layer();
        ASSERT_NE(naming, nullptr);
        harness::runScene(naming);
        // Set before the answer arrives, because that is when the scene decides whether to open
        // the chooser.
        Player::getInstance()->previousGameState = c.previous;
        if (sessionHandle() == 0) connectToLogin();
        awaitRoleAnswer(naming);
        harness::advance(0.5);
        EXPECT_EQ(rowsOf(naming->svList).size(), c.rows) << c.what;
        // The name box is also hidden while the chooser lies over the form.
        EXPECT_EQ(player::shown(naming->getEbName()), c.boxShown && !c.chooserOpens) << c.what;
        if (c.boxShown) {
            // The body begins with the result: 1, no role, must leave the box enabled, and 2, an
            // existing role, must lock it.
            EXPECT_EQ(naming->getEbName()->isEnabled(), !c.rows && reply.bytes()[0] == 1) << c.what;
        }
        ChooseZone* chooser = naming->chooser();
        ASSERT_NE(chooser, nullptr);
        // 0 is the shown position and 640 the one above the screen.
        EXPECT_EQ(chooser->getPosition().y, c.chooserOpens ? 0.f : 640.f) << c.what;
        if (c.rows == 3) {
            const std::vector<engine::Node*> rows = rowsOf(naming->svList);
            // Added from the last role up: the first role on top, marked.
            for (size_t i = 0; i < 3; ++i) {
                engine::Node* row = naming->svList->getContainer()->getChildByTag(501 + static_cast<int>(i));
                ASSERT_NE(row, nullptr);
                // Gives 164, 82 and 0 for the three roles.
                EXPECT_FLOAT_EQ(row->getPosition().y, 164.f - 82.f * i);
                // Child 0 is the mark of the chosen role; children 1 and 2 take turns from row to
                // row.
                EXPECT_EQ(player::shown(row->childAt(0)), i == 0);
                EXPECT_EQ(player::shown(row->childAt(1)), i % 2 == 0);
                EXPECT_EQ(player::shown(row->childAt(2)), i % 2 == 1);
                EXPECT_EQ(player::shownText(row->childAt(3)), "Lv" + std::to_string(i));
                EXPECT_EQ(player::shownText(row->childAt(4)), "Role" + std::to_string(i));
            }
            // With the list up, the name form behind it must not take touches.
            EXPECT_FALSE(naming->nodeName->isAcceptTouch());
        }
        if (std::string(c.what) == "one role") {
            EXPECT_EQ(naming->getEbName()->getText(), "Solo");
        }
    }
    // A count above the roles held: rows for those held.
    NewName* naming = dynamic_cast<NewName*>(harness::runningScene()->childAt(0));
    ASSERT_NE(naming, nullptr);
    // The announced 5 is more than the two roles passed, and reading up to it would run past the
    // end of the vector.
    naming->showPlayerInfo(5, "", {S_RoleInfo{601, "A", "x"}, S_RoleInfo{602, "B", "y"}});
    EXPECT_EQ(rowsOf(naming->svList).size(), 2u);
}

// Tapping the button in a row makes that role the player's, moves the mark to its row and goes
// straight on to the game-server request.
TEST_F(RoleNameTest, ARoleRowsOwnButtonEntersWithThatRole) {
    zones({zone(1, "One", m_zone.port())});
    User::getInstance()->setLastGZone(&User::getInstance()->zones()[0]);  // the zone is unchanged
    BodyBuilder three;
    three.i32(2).i32(3);
    for (int i = 0; i < 3; ++i) three.i32(501 + i).str("Role" + std::to_string(i)).str("Lv");
    m_zone.onFrame(30101, [this, three](ScriptedPeer& p, const ReceivedFrame&) { p.send(50105, three, zoneHandle()); });
    NewName* naming = openNaming();
    ASSERT_NE(naming, nullptr);
    awaitRoleAnswer(naming);
    ASSERT_EQ(rowsOf(naming->svList).size(), 3u);
    // Starts on the first role, so that the change to 502 can only come from the tap.
    Player::getInstance()->playerId = 501;
    engine::Node* second = naming->svList->getContainer()->getChildByTag(502);
    ASSERT_NE(second, nullptr);
    // Child 5 of a role row is its enter button.
    auto* enter = dynamic_cast<engine::Control*>(second->childAt(5));
    ASSERT_NE(enter, nullptr);
    ASSERT_TRUE(player::tap(enter));
    EXPECT_EQ(Player::getInstance()->playerId, 502);
    EXPECT_EQ(Player::getInstance()->name, "Role1");
    EXPECT_TRUE(player::shown(second->childAt(0)));
    EXPECT_FALSE(player::shown(naming->svList->getContainer()->getChildByTag(501)->childAt(0)));
    // The tagged row button skips the empty-name check: with the role, the game-server address.
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_zone, 30103).empty(); }));
    EXPECT_TRUE(tipsOn(naming).empty());
}

TEST_F(RoleNameTest, ConfirmNeedsANameAndCreatesTheRoleInAnUnchangedZone) {
    zones({zone(1, "One", m_zone.port())});
    User::getInstance()->setLastGZone(&User::getInstance()->zones()[0]);  // the zone the account played last
    // Result 1: the account has no role in this zone, so a name has to be given.
    const BodyBuilder none = BodyBuilder().i32(1);
    NewName* naming = openNaming(&none);
    ASSERT_NE(naming, nullptr);
    awaitRoleAnswer(naming);
    ASSERT_TRUE(naming->getEbName()->isEnabled());
    // A new account meets the zone chooser first; closed by its button, the name form is there.
    engine::Node* zones = naming->getChildByTag(kTagChooseZone);
    ASSERT_NE(zones, nullptr);
    stepSeconds(0.5);  // slid in
    ASSERT_TRUE(player::pressIn(zones, "onClose"));
    stepSeconds(0.5);
    engine::Node* button = naming->nodeName->childAt(2);
    // Makes sure the child tapped here is the one the layout connects to onConfirm; the tip is
    // later looked up on this same button.
    ASSERT_EQ(button, player::button("onConfirm"));
    ASSERT_TRUE(player::tap(button));
    EXPECT_EQ(tipsOn(button), std::vector<std::string>{"名字不能为空"});
    // An empty name must stop before anything is sent, so no indicator either.
    EXPECT_FALSE(naming->isLoadingShown());

    typeInto(naming->getEbName(), "Hero");
    ASSERT_TRUE(player::touch(button));
    EXPECT_TRUE(naming->isLoadingShown());
    // The name is locked while the request is on its way.
    EXPECT_FALSE(naming->getEbName()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_zone, 30102).empty(); }));
    // The body is account id, account name, 0, role name and zone id.
    expectFrame(framesOf(m_zone, 30102).front(), 30102,
                BodyBuilder().i32(kAccountId).str("alice").i32(0).str("Hero").i32(1).bytes());
    sendMarker(m_zone);
    // The zone is the one played last, so the login server gets no 30004; a changed zone is the
    // case this test leaves out.
    EXPECT_TRUE(framesOf(m_login, 30004).empty());
}

// The scripted game server stands in for the second zone, so the two zones can be told apart by
// port and session.
TEST_F(RoleNameTest, PickingAnotherZoneSwitchesAndAsksIt) {
    zones({zone(1, "One", m_zone.port()), zone(2, "Two", m_game.port())});
    User::getInstance()->setCurrentZone(&User::getInstance()->zones()[0]);
    const BodyBuilder none = BodyBuilder().i32(1);
    m_game.onFrame(30101, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50101, BodyBuilder().i32(1), gameHandle());
    });
    NewName* naming = openNaming(&none);
    ASSERT_NE(naming, nullptr);
    awaitRoleAnswer(naming);
    ASSERT_TRUE(naming->getEbName()->isEnabled());
    ChooseZone* chooser = openChooser(naming);
    ASSERT_NE(chooser, nullptr);
    // The name box is hidden while the chooser is open and must come back however the chooser is
    // closed.
    EXPECT_FALSE(player::shown(naming->getEbName()));
    const std::vector<engine::Node*> rows = rowsOf(chooser->svList);
    ASSERT_EQ(rows.size(), 2u);

    // The current zone only closes the chooser.
    const int32_t portBefore = m_client->port;
    // Calls the handler directly; it learns the zone from the button's tag.
    chooser->onServer(zoneButton(rows[0]), 0);
    EXPECT_TRUE(player::shown(naming->getEbName()));
    EXPECT_EQ(m_client->port, portBefore);
    // -1 means that no other zone has been picked.
    EXPECT_EQ(naming->selectedZone(), -1);

    // The previous pick closed the chooser, so it is shown again before each further one.
    chooser->display(true);
    harness::advance(0.5);
    chooser->onServer(zoneButton(rows[1]), 0);
    EXPECT_EQ(User::getInstance()->currentZoneId, 2);
    EXPECT_EQ(m_client->port, m_game.port());
    // An index into the zone list, while currentZoneId above is the zone's own id: index 1 is zone
    // 2.
    EXPECT_EQ(naming->selectedZone(), 1);
    EXPECT_EQ(naming->btnZone->titleForState(engine::kControlStateNormal), "Two");
    EXPECT_TRUE(player::shown(naming->getEbName()));
    // The box is visible again but stays locked until the new zone has said whether there is a
    // role.
    EXPECT_FALSE(naming->getEbName()->isEnabled());
    EXPECT_TRUE(naming->isLoadingShown());
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == gameHandle(); }));
    ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_game, 30101).empty(); }));
    // The same query as before, now with zone id 2.
    expectFrame(framesOf(m_game, 30101).front(), 30101, BodyBuilder().i32(kAccountId).i32(2).bytes());

    // The default zone is the connected one now: only closes.
    chooser->display(true);
    harness::advance(0.5);
    // Current zone and connection now agree, so the default button has nothing to switch.
    User::getInstance()->setCurrentZone(&User::getInstance()->zones()[1]);
    ASSERT_TRUE(player::press("onDefaultServer"));
    EXPECT_EQ(m_client->port, m_game.port());
    // Another current zone than the connection: switches back and asks it.
    chooser->display(true);
    harness::advance(0.5);
    // Current zone and connection now differ, so the same button has to reconnect.
    User::getInstance()->setCurrentZone(&User::getInstance()->zones()[0]);
    ASSERT_TRUE(player::press("onDefaultServer"));
    EXPECT_EQ(m_client->port, m_zone.port());
    EXPECT_EQ(naming->selectedZone(), -1);
}

// 70000 is above 65535, the highest port, so the pick leaves the client's address alone, yet the
// scene waits as after any other pick until its indicator runs out.
TEST_F(RoleNameTest, AZonePortOutOfRangeConnectsNowhereAndTheTimeOutEndsTheWait) {
    zones({zone(1, "One", m_zone.port()), zone(2, "Bad", 70000)});
    User::getInstance()->setCurrentZone(&User::getInstance()->zones()[0]);
    const BodyBuilder none = BodyBuilder().i32(1);
    NewName* naming = openNaming(&none);
    ASSERT_NE(naming, nullptr);
    awaitRoleAnswer(naming);
    ASSERT_TRUE(naming->getEbName()->isEnabled());
    ChooseZone* chooser = openChooser(naming);
    ASSERT_NE(chooser, nullptr);
    const int32_t portBefore = m_client->port;
    // The old zone is still connected and could answer, so its queries are counted from here.
    const size_t queriesBefore = framesOf(m_zone, 30101).size();
    chooser->onServer(zoneButton(rowsOf(chooser->svList)[1]), 0);
    EXPECT_EQ(m_client->port, portBefore);
    EXPECT_TRUE(naming->isLoadingShown());
    // Cleared so that the box counted below can only be that of the time-out.
    engine::LogRecorder::clear();
    // Just past the ten seconds the indicator runs.
    stepSeconds(10.1);
    // The zone still connected is not asked for the other zone's role (its answer would end the wait).
    EXPECT_EQ(framesOf(m_zone, 30101).size(), queriesBefore);
    // Expired: the box, and back to the login scene.
    ASSERT_EQ(engine::LogRecorder::messageBoxes().size(), 1u);
    EXPECT_EQ(engine::LogRecorder::messageBoxes()[0].text, "数据异常，请重新登录");
    EXPECT_EQ(engine::LogRecorder::messageBoxes()[0].title, "温馨提示");
    // The change of scene needs a frame or two to take effect.
    harness::step(2);
    EXPECT_NE(harness::byType<LoginScene>(harness::runningScene()), nullptr);
}

// Hiding the indicator because an answer came differs from letting it run out: the box is
// unlocked, no message appears and the scene stays.
TEST_F(RoleNameTest, AnAnswerOnlyEnablesTheBoxAndCloseLogsTheSdkOff) {
    zones({zone(1, "One", m_zone.port())});
    NewName* naming = openNaming();
    ASSERT_NE(naming, nullptr);
    // Called directly, so no connection to the zone has to be awaited.
    naming->hideLoading(0);
    EXPECT_TRUE(naming->getEbName()->isEnabled());
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
    EXPECT_NE(harness::byType<NewName>(harness::runningScene()), nullptr);
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_EQ(BIZInterface::getInstance()->logOffs, 1);
}

// Inside the game a pick cannot simply switch the connection. The client goes offline, takes the
// new current zone, sends 20011 to the game server and starts again in the role-name scene.
TEST_F(RoleNameTest, PickingAZoneInTheGameLogsOffAndStartsOverInTheRoleNameScene) {
    // Both zones share one server, so the pick is checked by the zone id and not by the port.
    zones({zone(1, "One", m_zone.port()), zone(2, "Two", m_zone.port())});
    User::getInstance()->setCurrentZone(&User::getInstance()->zones()[0]);
    connectToGame();
    Player* player = Player::getInstance();
    player->setGameState(kGameStateHometown);
    player->playerId = 4711;
    m_client->online = 1;
    PlatformLayer* home = PlatformLayer::create();
    harness::runScene(home);
    ChooseZone* chooser = ChooseZone::layer();
    ASSERT_NE(chooser, nullptr);
    // Added under the tag by which the naming scene's chooser is looked up as well.
    home->addChild(chooser, 0, kTagChooseZone);
    chooser->display(true);
    harness::advance(0.5);
    chooser->onServer(zoneButton(rowsOf(chooser->svList)[1]), 0);
    EXPECT_EQ(m_client->online, 0);
    EXPECT_EQ(User::getInstance()->currentZone()->zoneId, 2);
    // Written before the role-name scene moves to the zone (else it would be lost with the old connection).
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, 20011).empty(); }));
    harness::step(2);
    EXPECT_NE(harness::byType<NewName>(harness::runningScene()), nullptr);
    EXPECT_EQ(player->gameState, kGameStateNewName);
}

}  // namespace
}  // namespace logintest
