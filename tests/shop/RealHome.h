#pragma once
// The real home scene with its HUD and menu bar, for the panels a player opens from them, in place
// of the shop fixture's bare scene layer.
#include <initializer_list>

#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "support/HomeCity.h"

namespace logintest {

// Runs the home scene past its start-up with the player's figures kept and `functions` opened;
// null when it did not open.
inline HometownScene* openRealHome(std::initializer_list<int> functions = {}) {
    homecity::preparePlayer(Player::getInstance()->playerId);
    for (int id : functions) Player::getInstance()->appendOpenFunc(id);
    homecity::S_HomeScreen screen;
    return homecity::openHome(screen) ? screen.home : nullptr;
}

}  // namespace logintest
