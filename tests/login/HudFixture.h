#pragma once
// The home screen with its HUD and menu bar read from the shipped layouts, against the scripted game
// server; the engine clock is stepped.
#include <string>
#include <vector>

#include "Common/MainUINewLayer.h"
#include "Common/UnlockInfo.h"
#include "LoginFixture.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/WidgetKinds.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "engine/Log.h"
#include "support/HomeCity.h"
#include "support/PlayerView.h"
#include "support/WidgetFixtures.h"

namespace logintest {

class HudTest : public LoginTest {
protected:
    static constexpr int32_t kPlayer = 4711;

    void SetUp() override {
        LoginTest::SetUp();
        homecity::preparePlayer(kPlayer);
        connectToGame();
    }

    // Opens the home screen and runs past its start-up jobs; then reads the frames sent so far, unless
    // told the connection no longer goes to the game server.
    void openHome(bool onGameServer = true) {
        homecity::S_HomeScreen screen;
        const bool opened = homecity::openHome(screen);
        m_home = screen.home;
        hud = screen.hud;
        bar = screen.bar;
        ASSERT_TRUE(opened) << "home " << m_home << ", HUD " << hud << ", menu bar " << bar;
        if (onGameServer) newFrames();
    }

    // Lets the next press through the way the game does: the home screen takes presses once its
    // start-up time has passed, and a request left unanswered ends with its own loading time-out,
    // which gives the touches back.
    void settle() {
        if (m_home->isLoadingShown()) stepSeconds(HometownScene::kLoadingSeconds + 0.1);
        while (!m_home->ready) stepSeconds(1);
    }

    // Touches the button bound to the selector where it is shown: the HUD's own, else the menu bar's
    // grid entry, the grid opened by its own toggle first.
    void press(const std::string& selector) {
        engine::Control* b = player::button(selector);
        if (!b || isInside(b, bar)) {
            if (!bar->isOptionOpen) {
                ASSERT_TRUE(player::press("onSwitchOption"));
                stepSeconds(0.4);
            }
            b = nullptr;
            for (engine::Node* n : harness::findAll(bar->nodeAll, [&](engine::Node* n) {
                     auto* c = dynamic_cast<engine::Control*>(n);
                     return c && c->boundSelector() == selector && player::shown(c);
                 }))
                b = dynamic_cast<engine::Control*>(n);
        }
        ASSERT_NE(b, nullptr) << "no shown button bound to " << selector;
        ASSERT_TRUE(player::tap(b));
    }

    // A panel still waiting for a reply of its own (the peer gives none) ends its loading by its
    // time-out.
    void endOwnLoading(engine::Node* panel) {
        if (auto* own = LoadingIndicator::of(panel); own && own->isLoadingShown())
            stepSeconds(HometownScene::kLoadingSeconds + 0.1);
    }

    // Closes the panel with its own close button, its own loading ended first.
    void closeWith(engine::Node* panel, const std::string& close) {
        endOwnLoading(panel);
        ASSERT_TRUE(player::press(close));
        stepSeconds(0.5);
    }

    static bool isInside(engine::Node* node, engine::Node* root) {
        for (; node; node = node->getParent())
            if (node == root) return true;
        return false;
    }

    // The frames sent since the last call.
    std::vector<ReceivedFrame> newFrames() {
        sendMarker(m_game);
        std::vector<ReceivedFrame> out;
        const auto all = m_game.frames();
        for (size_t i = m_seen; i < all.size(); ++i)
            if (all[i].header.id != kMarkerId) out.push_back(all[i]);
        m_seen = all.size();
        return out;
    }

    static int asserts() {
        int n = 0;
        for (const auto& b : engine::LogRecorder::messageBoxes())
            if (b.title == "Assert error") ++n;
        return n;
    }

    HometownScene* m_home = nullptr;
    HomeUINewLayer* hud = nullptr;
    MainUINewLayer* bar = nullptr;
    size_t m_seen = 0;
};

}  // namespace logintest
