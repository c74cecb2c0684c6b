#pragma once
// The hero tests' road into their screens as a player takes it: the real home city with its HUD and
// menu bar on the game server's connection, past its start-up; a building's site or a menu bar entry
// touched where it is shown, and the panel the reply opens waited for until it has slid in.
#include <initializer_list>

#include "EconomyFixture.h"
#include "engine/Log.h"
#include "hometown/HomeScreenFixture.h"
#include "support/HomeCity.h"
#include "support/PlayerView.h"
#include "support/RealHome.h"

namespace economytest {

class HeroHomeTest : public logintest::ScreenTest {
protected:
    static constexpr int32_t kPlayerId = 4711;
    // The owner of the city's sites, as the building checks name it.
    static constexpr int32_t kOwner = 5;

    // First: the fixture tables and layouts on the search path, the player as the home city meets
    // it, the 24 sites listed. The test's own tables and figures come next, then enterCity.
    void prepareHome() {
        prepare(temp());
        homecity::preparePlayer(kPlayerId);
        logintest::fillCity(kOwner);
    }
    // In the home state on the game server's connection, the city open (openCity), no message box
    // recorded yet.
    void enterCity(std::initializer_list<int> functions = {}) {
        Player::getInstance()->gameState = kGameStateHometown;
        connectToGame();
        openCity(functions);
        engine::LogRecorder::clear();
    }
    // The "Assert error" message boxes shown since the city opened.
    static int assertBoxes() {
        int asserts = 0;
        for (const auto& box : engine::LogRecorder::messageBoxes()) asserts += box.title == "Assert error";
        return asserts;
    }
    void TearDown() override {
        finish();
        LoginTest::TearDown();
    }
    // Every building check is answered with the building at level 2 for 700 silver and 90 s.
    void answerBuildingChecks() {
        m_game.onFrame(20102, [this](logintest::ScriptedPeer& p, const logintest::ReceivedFrame& f) {
            // The request is the owner, then the build id.
            const int32_t build = f.body.size() >= 8 ? static_cast<int32_t>(f.body[4] | f.body[5] << 8 | f.body[6] << 16 |
                                                                            f.body[7] << 24)
                                                      : 0;
            p.send(40102, logintest::BodyBuilder().i32(kOwner).i32(build).i32(0).i32(2).i32(700).i32(90).i32(0).str("").i32(0),
                   gameHandle());
        });
    }
    // On the connection: the city run past its start-up and taking touches; `functions` opened.
    void openCity(std::initializer_list<int> functions = {}) {
        for (int id : functions) Player::getInstance()->appendOpenFunc(id);
        homecity::S_HomeScreen screen;
        ASSERT_TRUE(homecity::openHome(screen));
        m_home = screen.home;
        m_bar = screen.bar;
        m_layer = m_home;
        m_map = dynamic_cast<HometownLayer*>(harness::byDeepTag(m_home, HometownLayer::kTag));
        ASSERT_NE(m_map, nullptr);
        awaitCity();
    }
    // The home city the game runs now (a push may have put up a fresh one), past its start-up.
    void followCity() {
        m_home = nullptr;
        for (engine::Node* n : harness::runningScene()->getChildren())
            if (auto* home = dynamic_cast<HometownScene*>(n)) m_home = home;
        ASSERT_NE(m_home, nullptr);
        m_layer = m_home;
        m_bar = dynamic_cast<MainUINewLayer*>(harness::byDeepTag(m_home, kTagMainUINewLayer));
        m_map = dynamic_cast<HometownLayer*>(harness::byDeepTag(m_home, HometownLayer::kTag));
        ASSERT_NE(m_bar, nullptr);
        ASSERT_NE(m_map, nullptr);
        awaitCity();
    }
    // The city takes touches again: its loading (a request the server leaves unanswered) timed out
    // and its start-up time passed.
    void awaitCity() {
        if (m_home->isLoadingShown()) stepSeconds(HometownScene::kLoadingSeconds + 0.1);
        while (!m_home->ready) stepSeconds(1);
    }
    // The site touched where it is shown; the panel of that tag once the reply has opened it, the
    // loading gone, and it has slid in (null when none came).
    engine::Node* openSite(int site, int tag) {
        if (!logintest::tapSite(m_home, m_map, site)) return nullptr;
        return awaitPanel(tag);
    }
    // The menu bar's entry touched where it is shown; the panel of that tag as above.
    engine::Node* openFromMenu(const char* selector, int tag) {
        if (!realhome::pressMenuEntry(m_bar, selector)) return nullptr;
        return awaitPanel(tag);
    }
    engine::Node* awaitPanel(int tag) {
        pumpUntil([&] { return m_home->getChildByTag(tag) != nullptr && !m_home->isLoadingShown(); });
        stepSeconds(0.5);
        return m_home->getChildByTag(tag);
    }

    HometownScene* m_home = nullptr;
    MainUINewLayer* m_bar = nullptr;
    HometownLayer* m_map = nullptr;
    PlatformLayer* m_layer = nullptr;
};

}  // namespace economytest
