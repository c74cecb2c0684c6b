#pragma once
// The login tests that drive the game's screens over the game server's connection: a push runs to
// its handler before the test goes on, the requests the client wrote are read back in order, and a
// plain scene layer stands in for the home town where a screen needs one to open on.
#include <initializer_list>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "Platform/PlatformLayer.h"
#include "Platform/ShownNodes.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "support/EngineHarness.h"
#include "support/PlayerView.h"

namespace logintest {

// A table file of one group whose rows come already wrapped in their item elements.
inline std::string tableFile(const std::string& group, const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><" + group + ">" + rows + "</" + group +
           "></config>\n";
}

// A stand-in frame for a table picture (the build makes stand-ins only for the layouts' pictures).
inline void addStandInFrame(const std::string& name) {
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage("nil.png");
    ASSERT_NE(texture, nullptr);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 4, 4}), name);
}

// The cells a skill's range diagram shows lit, by position 1 to 9 (position 0 is its backdrop, which
// is never coloured); a diagram without its backdrop and nine cells fails the test.
inline std::vector<int> litRangeCells(engine::Node* diagram) {
    std::vector<int> lit;
    if (!diagram || diagram->childrenCount() != 10) {
        ADD_FAILURE() << "a range diagram holds a backdrop and nine cells; this one holds "
                      << (diagram ? diagram->childrenCount() : 0u) << " nodes";
        return lit;
    }
    for (int cell = 1; cell <= 9; ++cell) {
        engine::Node* n = diagram->childAt(static_cast<size_t>(cell));
        if (harness::visibleChain(n) && n->getColor() == engine::Color3B{255, 255, 255}) lit.push_back(cell);
    }
    return lit;
}

// A finger drags the list or map that clips the node away until the node is in its view (a few
// drags at most; a hidden node stays where it is), held still before it lifts so the list stays where it was left; the node, for
// chaining.
inline engine::Node* dragIntoView(engine::Node* node) {
    constexpr int kFinger = 13, kMoves = 6;
    engine::Point from, to;
    for (int i = 0; i < 8 && ShownNodes::isScrolledAway(node) && ShownNodes::dragIntoView(node, from, to); ++i) {
        harness::touchDown(kFinger, from);
        for (int m = 1; m <= kMoves; ++m) {
            harness::step();
            harness::touchMove(kFinger, from + (to - from) * (static_cast<float>(m) / kMoves));
        }
        harness::step();
        harness::touchMove(kFinger, to);
        harness::step();
        harness::touchUp(kFinger, to);
        harness::step();
    }
    return node;
}

class ScreenTest : public LoginTest {
protected:
    // Pushes a frame from the game server and runs until the client has handled it.
    void send(uint16_t id, const BodyBuilder& body) {
        deliver([&] { push(m_game, id, body, gameHandle()); });
    }
    // The frames of an id the game server has received so far (the marker makes sure every frame
    // sent before it has arrived).
    using LoginTest::sent;
    std::vector<ReceivedFrame> sent(uint16_t id) {
        sendMarker(m_game);
        return framesOf(m_game, id);
    }
    // The bodies of those frames.
    std::vector<Bytes> requests(uint16_t id) {
        std::vector<Bytes> out;
        for (const ReceivedFrame& f : sent(id)) out.push_back(f.body);
        return out;
    }
    // A body of 32-bit integers in the order given.
    static Bytes ints(std::initializer_list<int32_t> values) {
        BodyBuilder b;
        for (int32_t v : values) b.i32(v);
        return b.bytes();
    }
    // A plain screen layer running as the scene (a stand-in for the home town).
    static PlatformLayer* plainScreen() {
        engine::Scene* scene = engine::Scene::create();
        PlatformLayer* layer = PlatformLayer::create();
        scene->addChild(layer);
        harness::director()->replaceScene(scene);
        harness::step(1);
        return layer;
    }
};

}  // namespace logintest
