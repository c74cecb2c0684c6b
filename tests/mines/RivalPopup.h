#pragma once
// The road to a rival's pop-up as a player takes it: the rival list's reply opens the rival scene,
// a touch on the first row opens the rival's pop-up.
#include <functional>
#include <string>

#include "Common/Tips.h"
#include "MapReplies.h"
#include "System/Area/AreaNewScene.h"
#include "support/EngineHarness.h"
#include "support/PlayerView.h"

namespace minestest {

// `deliverGame` hands one reply of the game server to the client and lets it be handled.
inline Tips* rivalPopup(const std::function<void(uint16_t, const logintest::BodyBuilder&)>& deliverGame,
                        int32_t rival, const std::string& name = "甲", int32_t hatred = 8) {
    deliverGame(40508, rivalList(0, {{rival, name, hatred}}));
    harness::step(1);
    harness::advance(0.6);
    auto* scene = dynamic_cast<AreaNewScene*>(harness::runningScene()->childAt(0));
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    EXPECT_TRUE(player::tap(scene->row(0)->childAt(AreaNewScene::kChildButton)));
    Tips* popup = harness::byType<Tips>(harness::runningScene());
    EXPECT_NE(popup, nullptr);
    return popup;
}

}  // namespace minestest
