#pragma once
// The game server on loopback, the shipped overlay layout with the generated pictures, a tutorial
// table written for each test, and a screen to put the overlay on.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/TutorialLayer.h"
#include "Config/ConfigTable.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "LoginFixture.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "engine/GeometryText.h"
#include "engine/Log.h"
#include "support/WidgetFixtures.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"

namespace tutorialtest {

using logintest::BodyBuilder;
using logintest::Bytes;
using logintest::ReceivedFrame;

// One step row; the defaults are a bare touch target over the whole screen that ends the tour.
struct StepRow {
    int id = 1;
    int type = 5;
    std::string content;
    std::string contentSize = "{0,0}";
    std::string pointTo = "{0,0}";
    std::string touchRect = "{{0,0},{960,640}}";
    int rectVisible = 0;
    int event = 20;
    int tipDirection = 0;
    int nextId = 0;
    int param1 = 0, param2 = 0;
    std::string param3;
    std::string trainerPos = "{0,0}";
    int trainerType = 0;
    std::string fingerPos = "{0,0}";
    int fingerType = 0;
    std::string boardRect = "{{0,0},{0,0}}";
    std::string maskRect = "{{0,0},{0,0}}";
    int skipEnable = 0;
};

class TutorialTest : public logintest::LoginTest {
public:
    void SetUp() override {
        LoginTest::SetUp();
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
        AnimatePacker::getInstance()->reset();
        Player::getInstance()->tutorialsOn = 1;
        // The animation descriptions come with the unpacked resources in the writable directory.
        for (const char* file : {TutorialLayer::kFingerFile, TutorialLayer::kTrainerFile}) unpack(file);
        connectToGame();
        engine::LogRecorder::clear();
    }
    void TearDown() override {
        configregistry::destroyAll();
        AnimatePacker::getInstance()->reset();
        LoginTest::TearDown();
    }

    void unpack(const std::string& file) {
        temp().write("writable/" + file, shipped::text(file));
    }

    static std::string el(const std::string& name, const std::string& value) {
        return "<" + name + ">" + value + "</" + name + ">";
    }
    static std::string el(const std::string& name, int value) { return el(name, std::to_string(value)); }

    // A new table, and a player who has seen none of its steps.
    void writeSteps(const std::vector<StepRow>& steps) {
        configregistry::destroyAll();
        Player::getInstance()->removeTutorial(-1);
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <tutorial>\n";
        for (const StepRow& s : steps)
            text += "    <item>" + el("Id", s.id) + el("type", s.type) + el("content", s.content) +
                    el("contentSize", s.contentSize) + el("pointTo", s.pointTo) + el("touchRect", s.touchRect) +
                    el("rectVisible", s.rectVisible) + el("event", s.event) + el("tipDirection", s.tipDirection) +
                    el("nextId", s.nextId) + el("param1", s.param1) + el("param2", s.param2) +
                    el("param3", s.param3) + el("trainerPos", s.trainerPos) + el("trainerType", s.trainerType) +
                    el("fingerPos", s.fingerPos) + el("fingerType", s.fingerType) + el("boardRect", s.boardRect) +
                    el("maskRect", s.maskRect) + el("skipEnable", s.skipEnable) + "</item>\n";
        text += "  </tutorial>\n</config>\n";
        temp().write("writable/tutorial_c.xml", text);
    }

    // A plain screen layer in a running scene.
    engine::Node* openScreen() {
        screen = PlatformLayer::create();
        harness::runScene(screen);
        return screen;
    }
    // The step offered on the node through the player model, and the overlay it left there.
    TutorialLayer* offer(engine::Node* node, int step) {
        Player::getInstance()->checkForTutorial(node, {step, 0});
        return overlayOn(node);
    }
    static TutorialLayer* overlayOn(engine::Node* node) {
        return node ? dynamic_cast<TutorialLayer*>(node->getChildByTag(kTagTutorialLayer)) : nullptr;
    }

    // The tutorial reports (20005) the game server got since the last call, as step numbers.
    std::vector<int> reports() {
        sendMarker(m_game);
        std::vector<int> out;
        const auto frames = framesOf(m_game, 20005);
        for (size_t i = m_seenReports; i < frames.size(); ++i) {
            const Bytes& b = frames[i].body;
            out.push_back(b.size() == 2 ? static_cast<int16_t>(b[0] | (b[1] << 8)) : -1);
        }
        m_seenReports = frames.size();
        return out;
    }
    // The request ids the game server got since the last call (markers left out).
    std::vector<uint16_t> newIds() {
        sendMarker(m_game);
        std::vector<uint16_t> out;
        const auto all = m_game.frames();
        for (size_t i = m_seen; i < all.size(); ++i)
            if (all[i].header.id != kMarkerId) out.push_back(all[i].header.id);
        m_seen = all.size();
        return out;
    }
    std::vector<Bytes> bodiesOf(uint16_t id) {
        sendMarker(m_game);
        std::vector<Bytes> out;
        for (const ReceivedFrame& f : framesOf(m_game, id)) out.push_back(f.body);
        return out;
    }

    static bool typing(TutorialLayer* t) {
        auto* text = dynamic_cast<LabelEffects*>(t->ttfContent);
        return text && !text->displayFinish();
    }
    static int assertBoxes() {
        int n = 0;
        for (const engine::MessageBoxRecord& b : engine::LogRecorder::messageBoxes()) n += b.title == "Assert error";
        return n;
    }

    engine::Node* screen = nullptr;
    size_t m_seen = 0;
    size_t m_seenReports = 0;
};

}  // namespace tutorialtest
