#pragma once
// The game server on loopback, the shipped layouts, a scene layer to open panels on, and fresh chat
// and mail models with a known own player.
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "ScreenFixture.h"
#include "System/Chat/Chat.h"
#include "System/Hometown/HometownScene.h"
#include "System/Mail/Email.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "support/HomeCity.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "support/EngineHarness.h"

namespace chatmailtest {

using logintest::BodyBuilder;
using logintest::Bytes;
using logintest::ReceivedFrame;

inline constexpr int32_t kOwnId = 7;
inline const std::string kOwnName = "我";

inline const engine::Color3B kRed{255, 0, 0};
inline const engine::Color3B kGreen{0, 255, 0};

// The floating tips shown under a node.
inline std::vector<LabelEffects*> tipsUnder(engine::Node* node) {
    std::vector<LabelEffects*> out;
    for (engine::Node* n : harness::findAll(node, [](engine::Node* c) { return c->getTag() == kTagFlyTip; }))
        if (auto* l = dynamic_cast<LabelEffects*>(n)) out.push_back(l);
    return out;
}

// Reads a layout given as text (its loader registered) and returns the texts of the assert boxes the
// reading raised.
inline std::vector<std::string> assertsReading(const char* layout, const char* file) {
    engine::LogRecorder::clear();
    EXPECT_NE(engine::LayoutReader::readFromData(layout, file), nullptr);
    std::vector<std::string> texts;
    for (const auto& shown : engine::LogRecorder::messageBoxes())
        if (shown.title == "Assert error") texts.push_back(shown.text);
    return texts;
}

class ChatMailTest : public logintest::ScreenTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        installWidgetKindFactories();  // the game's buttons, lists and labels, as its start installs them
        Chat::destroyInstance();
        Email::destroyInstance();
        Player* me = Player::getInstance();
        me->playerId = kOwnId;
        me->name = kOwnName;
        me->countryId = 2;
        me->allianceId = 0;
        sceneLayer = PlatformLayer::create();
        harness::runScene(sceneLayer);
        connectToGame();
    }

    void pushGame(uint16_t id, const BodyBuilder& body) { push(m_game, id, body, gameHandle()); }
    // The home city with its HUD and menu bar becomes the screen, once it has passed its start-up
    // time; its menu bar, or null when the city did not open.
    MainUINewLayer* openHomeCity() {
        homecity::S_HomeScreen home;
        EXPECT_TRUE(homecity::openHome(home));
        if (!home.home) return nullptr;
        sceneLayer = home.home;
        while (!home.home->ready) harness::advance(1.0);
        return home.bar;
    }

    engine::Node* sceneLayer = nullptr;
};

}  // namespace chatmailtest
