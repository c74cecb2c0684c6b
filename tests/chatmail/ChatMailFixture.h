#pragma once
// The game server on loopback, the shipped layouts, a scene layer to open panels on, and fresh chat
// and mail models with a known own player.
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "Platform/PlatformLayer.h"
#include "System/Chat/Chat.h"
#include "System/Mail/Email.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"

namespace chatmailtest {

using logintest::BodyBuilder;
using logintest::Bytes;
using logintest::ReceivedFrame;

inline constexpr int32_t kOwnId = 7;
inline const std::string kOwnName = "我";

class ChatMailTest : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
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

    // The frames of an id the game server has received so far, after a marker round trip so that
    // every request sent before now has arrived.
    std::vector<ReceivedFrame> sent(uint16_t id) {
        sendMarker(m_game);
        return framesOf(m_game, id);
    }
    std::vector<Bytes> sentBodies(uint16_t id) {
        std::vector<Bytes> out;
        for (const ReceivedFrame& f : sent(id)) out.push_back(f.body);
        return out;
    }
    void pushGame(uint16_t id, const BodyBuilder& body) { push(m_game, id, body, gameHandle()); }

    engine::Node* sceneLayer = nullptr;
};

}  // namespace chatmailtest
