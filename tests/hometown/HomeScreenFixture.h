#pragma once
// The home screen as a player meets it: the real home scene with its HUD and menu bar, the city map
// filled with the 24 sites, the scripted game server answering the building checks, and every
// press made by touch where the thing is shown (support/PlayerView.h).
#include <map>

#include "HudFixture.h"
#include "System/Hometown/HometownLayer.h"
#include "engine/Clock.h"
#include "support/PlayerView.h"

namespace logintest {

// One site of the building list; occupied for that many seconds when `occupiedFor` is set.
inline S_BuildingInfo cityEntry(int32_t id, int32_t level, int32_t occupiedFor = 0) {
    S_BuildingInfo b;
    b.buildId = id;
    b.buildingType = BuildingListInfo::buildIdToType(id);
    b.level = level;
    if (occupiedFor) {
        b.occupyState = 1;
        b.occupyEndTime = static_cast<int32_t>(engine::Clock::seconds() + occupiedFor);
        b.ransomSilver = 300;
        b.occupierName = "Rook";
        b.occupierLevel = 7;
    }
    return b;
}

// The 24 sites of `owner`, levels 1 to 10; `occupied` maps build ids to seconds of occupation left.
inline void fillCity(int32_t owner, const std::map<int, int>& occupied = {}) {
    std::vector<S_BuildingInfo> list;
    for (int id = 1; id <= 24; ++id) {
        auto it = occupied.find(id);
        list.push_back(cityEntry(id, (id - 1) % 10 + 1, it == occupied.end() ? 0 : it->second));
    }
    BuildingListInfo::getInstance()->takeList(owner, 24, list);
}

// Scrolls the site into the window and finds where its outline takes a touch.
inline ::testing::AssertionResult sitePoint(HometownScene* home, HometownLayer* map, int tag, engine::Point& at) {
    engine::Node* site = map ? map->getChildByTag(tag) : nullptr;
    engine::Node* sprite = site ? site->getChildByTag(tag) : nullptr;
    if (!sprite) return ::testing::AssertionFailure() << "site " << tag << " is not on the map";
    const engine::Point world = sprite->convertToWorldSpace(engine::Point(sprite->getContentSize().width * 0.5f, 0));
    const engine::Point offset = home->svHometown->getContentOffset();
    home->moveSvPos(engine::Point(offset.x - (world.x - 480.f), 0));
    if (!map->tapPointOf(tag, at)) return ::testing::AssertionFailure() << "site " << tag << " takes no tap";
    return ::testing::AssertionSuccess();
}

// The same, then touches it there.
inline ::testing::AssertionResult tapSite(HometownScene* home, HometownLayer* map, int tag) {
    engine::Point at;
    ::testing::AssertionResult found = sitePoint(home, map, tag, at);
    if (found) player::tap(at);
    return found;
}

class HomeScreenTest : public HudTest {
protected:
    static constexpr int32_t kOwner = 77;

    void SetUp() override {
        HudTest::SetUp();
        // A building check is answered with the building at level 3; the reply opens its panel.
        m_game.onFrame(20102, [this](ScriptedPeer& p, const ReceivedFrame& f) {
            const int32_t build = f.body.size() >= 8 ? static_cast<int32_t>(f.body[4] | f.body[5] << 8 | f.body[6] << 16 |
                                                                            f.body[7] << 24)
                                                      : 0;
            p.send(40102, BodyBuilder().i32(kOwner).i32(build).i32(0).i32(3).i32(100).i32(60).i32(0).str("").i32(0),
                   gameHandle());
        });
    }

    // The home screen with the 24 sites (fillCity).
    void openCity(const std::map<int, int>& occupied = {}) {
        fillCity(kOwner, occupied);
        openHome();
        map = dynamic_cast<HometownLayer*>(harness::byDeepTag(m_home, HometownLayer::kTag));
        ASSERT_NE(map, nullptr);
    }

    ::testing::AssertionResult tapSite(int tag) { return logintest::tapSite(m_home, map, tag); }

    // Runs until the home layer holds a child of that tag with its loading indicator hidden, then
    // lets the panel slide in.
    engine::Node* awaitPanel(int tag) {
        engine::Node* panel = nullptr;
        pumpUntil([&] { return (panel = m_home->getChildByTag(tag)) != nullptr && !m_home->isLoadingShown(); });
        stepSeconds(0.5);
        return m_home->getChildByTag(tag);
    }

    HometownLayer* map = nullptr;
};

}  // namespace logintest
