#pragma once
// Shared set-up of the battle screen tests: the shipped layouts and tables, the generated pictures
// and demonstration data, a fresh battle model and a combat that records what its actors report.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BattleDemoData.h"
#include "Config/ConfigTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/WidgetKinds.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "System/Battle/Battle.h"
#include "System/Battle/JActor.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/AudioPlayer.h"
#include "engine/BitmapLabel.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/EngineHarness.h"
#include "support/WidgetFixtures.h"
#include "support/Shipped.h"

namespace battletest {

class RecordingCombat : public JCombat {
public:
    void sceneScale(const engine::Point&, float scale) override { scales.push_back(scale); }
    void sceneShake() override {}
    void sceneShakeAndScale(const engine::Point&, float) override {}
    void onFireFinish() override { ++finishes; }
    void setSkipEnable(bool) override {}
    void updateTotalHp(float) override { ++totals; }
    int finishes = 0;
    int totals = 0;
    std::vector<float> scales;
};

class BattleTest : public harness::EngineTest {
protected:
    void SetUp() override {
        harness::EngineTest::SetUp();
        // Frames, fonts and layouts of an earlier test are not this test's.
        support::resetWidgetState();
        installWidgetKindFactories();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->addSearchPath(shipped::path("tables").string());
        files->addSearchPath(GAME_RESOURCES_DIR);
        files->addSearchPath(GAME_PICTURES_DIR);
        // The tables are read from the writable directory, where the game's first run puts them.
        shipped::copyAllTables(temp().writable());
        // So are the actor data and descriptions, which arrive with the battle's resource packages.
        std::string error;
        ASSERT_TRUE(battledata::writeDemoFiles(temp().writable(), error)) << error;
        configregistry::destroyAll();
        AnimatePacker::getInstance()->reset();
        Battle::destroyInstance();
        resetPlayer();
        PlatformServices::setDeviceType(kDeviceType);
        User::getInstance()->setGameSet(false, true, false, false, 50, 50, false);
        engine::AudioPlayer::getInstance()->clearCalls();
    }
    // This platform's device type: memory level 0.
    static constexpr int kDeviceType = 21;

    void TearDown() override {
        PlatformServices::setDeviceType(kDeviceType);
        Battle::destroyInstance();
        resetPlayer();
        AnimatePacker::getInstance()->reset();
        configregistry::destroyAll();
        harness::EngineTest::TearDown();
    }

    static void resetPlayer() {
        Player* p = Player::getInstance();
        p->playerId = 0;
        p->level = 0;
        p->vip[0] = 0;
        p->openedFunctions.clear();
        p->headHeroId = 0;
        p->jumpBuildingType = 0;
        p->setGameState(kGameStateNone);
    }
    // A layer in a running scene, for actors to stand on.
    engine::Node* stage() {
        if (!m_stage) {
            m_stage = engine::Node::create();
            harness::runScene(m_stage);
        }
        return m_stage;
    }
    JActor* actor(const std::string& resource, const engine::Point& at, bool flip = false) {
        JActor* a = JActor::create(&combat, resource, true, true, false, nullptr);
        if (!a) return nullptr;
        a->setNeedFlipX(flip);
        a->setPosition(at);
        stage()->addChild(a, 1);
        return a;
    }
    // Steps frames until the condition holds; false after `frames` frames.
    static bool stepUntil(const std::function<bool()>& done, int frames = 400) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            harness::step();
        }
        return done();
    }
    // Floating numbers on a node: (text, font).
    static std::vector<std::pair<std::string, std::string>> numbersOn(engine::Node* parent) {
        std::vector<std::pair<std::string, std::string>> out;
        for (engine::Node* n : parent->getChildren())
            if (auto* l = dynamic_cast<engine::BitmapLabel*>(n)) out.emplace_back(l->getString(), l->getFntFile());
        return out;
    }
    // Names of the battle-sheet frames floating on a node.
    static std::vector<std::string> picturesOn(engine::Node* parent) {
        std::vector<std::string> out;
        for (engine::Node* n : parent->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            if (s && !dynamic_cast<JActor*>(n) && s->getZOrder() == 99) out.push_back(s->displayedFrameName());
        }
        return out;
    }
    static int effectsPlayed(const std::string& name) {
        int n = 0;
        for (const auto& c : engine::AudioPlayer::getInstance()->calls())
            if (c.call == "playEffect" && c.path.find(name) != std::string::npos) ++n;
        return n;
    }

    RecordingCombat combat;
    engine::Node* m_stage = nullptr;
};

}  // namespace battletest
