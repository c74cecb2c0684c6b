#pragma once
// The building panels as a player opens them: the real home city with its 24 sites, and the scripted
// game server answering a building check with the building at the level, upgrade cost and time the
// test names (the owner the city's). A panel opens by a touch on its site; the frames the server got
// and the pushes it sends are read and sent as in the screen tests.
#include <atomic>
#include <memory>
#include <vector>

#include "HomeScreenFixture.h"

namespace logintest {

class AnsweredSitesTest : public HomeScreenTest {
protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        m_game.onFrame(20102, [this](ScriptedPeer& p, const ReceivedFrame& f) {
            int32_t build = 0;
            for (size_t i = 0; i < 4 && f.body.size() >= 8; ++i) build |= static_cast<int32_t>(f.body[4 + i]) << (8 * i);
            p.send(40102,
                   BodyBuilder().i32(kOwner).i32(build).i32(0).i32(m_level.load()).i32(m_cost.load()).i32(m_time.load())
                       .i32(0).str("").i32(0),
                   gameHandle());
        });
    }

    // The home city (opened on the first call), then a touch on the site; the panel of that tag once
    // it has slid in, or null.
    engine::Node* openSite(int site, int tag, int level) {
        m_level = level;
        if (!map) {
            openCity();
            if (!map) return nullptr;
        }
        settle();
        if (!tapSite(site)) return nullptr;
        return awaitPanel(tag);
    }
    // The same for a panel that the answer to its site's own request opens: the server answers that
    // request (once) with the body, then the site is touched.
    engine::Node* openSiteAnswered(int site, int tag, uint16_t request, uint16_t reply, const BodyBuilder& body) {
        auto answered = std::make_shared<std::atomic<bool>>(false);
        m_game.onFrame(request, [this, reply, body, answered](ScriptedPeer& p, const ReceivedFrame&) {
            if (!answered->exchange(true)) p.send(reply, body, gameHandle());
        });
        return openSite(site, tag, m_level);
    }
    // Closes the panel with its own close button; it has gone once it slid out.
    void close(engine::Node* panel) {
        ASSERT_NO_FATAL_FAILURE(closeWith(panel, "onClose"));
        stepSeconds(0.5);
    }

    // Pushes a frame from the game server and runs until the client has handled it.
    void send(uint16_t id, const BodyBuilder& body) {
        deliver([&] { push(m_game, id, body, gameHandle()); });
    }
    // The bodies of the frames of an id the game server has received so far.
    std::vector<Bytes> requests(uint16_t id) {
        sendMarker(m_game);
        std::vector<Bytes> out;
        for (const ReceivedFrame& f : framesOf(m_game, id)) out.push_back(f.body);
        return out;
    }

    // What the next building check answers.
    std::atomic<int32_t> m_level{5};
    std::atomic<int32_t> m_cost{800};
    std::atomic<int32_t> m_time{3725};
};

}  // namespace logintest
