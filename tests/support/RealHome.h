#pragma once
// The real home scene with its HUD and menu bar, for the panels a player opens from them, in place
// of a fixture's bare scene layer; and a touch on one of the menu bar's grid entries.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Common/MainUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "support/EngineHarness.h"
#include "support/HomeCity.h"
#include "support/PlayerView.h"

namespace realhome {

// Runs the home scene past its start-up with the player's figures kept and `functions` opened;
// false when it did not open.
inline bool open(homecity::S_HomeScreen& out, std::initializer_list<int> functions = {}) {
    homecity::preparePlayer(Player::getInstance()->playerId);
    for (int id : functions) Player::getInstance()->appendOpenFunc(id);
    return homecity::openHome(out);
}

// The same, the scene only; null when it did not open.
inline HometownScene* openScene(std::initializer_list<int> functions = {}) {
    homecity::S_HomeScreen screen;
    return open(screen, functions) ? screen.home : nullptr;
}

// Opens the menu bar's grid by its own toggle when it is closed, then touches the grid's entry
// bound to the selector where it is shown.
inline ::testing::AssertionResult pressMenuEntry(MainUINewLayer* bar, const std::string& selector) {
    if (!bar) return ::testing::AssertionFailure() << "no menu bar";
    if (!bar->isOptionOpen) {
        if (::testing::AssertionResult toggled = player::press("onSwitchOption"); !toggled) return toggled;
        harness::step(harness::framesFor(0.4));
    }
    return player::press(selector);
}

}  // namespace realhome
