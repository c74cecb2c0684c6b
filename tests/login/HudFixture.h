#pragma once
// The home screen with its HUD and menu bar read from the shipped layouts, against the scripted game
// server; the engine clock is stepped.
#include <string>
#include <vector>

#include "Common/MainUINewLayer.h"
#include "Common/UnlockInfo.h"
#include "LoginFixture.h"
#include "Platform/TouchSwitch.h"
#include "Platform/WidgetKinds.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "engine/Log.h"
#include "support/HomeCity.h"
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

    // The reply came, touches are back, the screen is ready.
    void settle() {
        homecity::settle(m_home);
    }

    // Presses the HUD's (else the bar's) button of the selector, as the layout bound it.
    void press(const std::string& selector, engine::Object* sender = nullptr) {
        engine::ControlHandler h = hud->resolveSelector(selector);
        if (!h) h = bar->resolveSelector(selector);
        ASSERT_TRUE(h) << selector;
        h(sender ? sender : hud, 0);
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
