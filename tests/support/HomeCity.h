#pragma once
// The game's state on the road into the home city, shared by the home-screen tests and the handler
// fuzz target: the shipped layouts and tables on the search path, a fresh connection layer and
// player, the home scene with its HUD and menu bar. No test framework here: the callers check.
#include <atomic>
#include <cstdint>

#include "support/ScriptedPeer.h"

class HometownScene;
class HomeUINewLayer;
class MainUINewLayer;

namespace homecity {

// The shipped layouts and tables (and the generated pictures when `picturesDir` is given) on the
// search path; a fresh connection layer (no halves, no handler), player and account; the shared
// messages that collect pushes emptied.
void resetGame(const char* picturesDir);

// Answers every handshake request of the peer: the first on each connection with a new handle (one
// more than the last one stored in `handle`, which then holds it), a second one on the same
// connection with the same handle.
void answerHandshakes(testpeer::ScriptedPeer& peer, std::atomic<uint16_t>& handle);

// The player of `playerId` as the home screen meets it: no building list, unlocks reset, every
// layout kind known, no opened functions, no pending mission check, no activity button.
void preparePlayer(int32_t playerId);

struct S_HomeScreen {
    HometownScene* home = nullptr;
    HomeUINewLayer* hud = nullptr;
    MainUINewLayer* bar = nullptr;
};

// Creates the home scene, runs it and steps past its start-up jobs (0.6 s). False when the HUD or
// the menu bar is missing (what was found is in `out`), or when the scene was replaced meanwhile
// (`out` empty then).
bool openHome(S_HomeScreen& out);

// For the programs below only, which flood the client rather than play it: makes the screen ready
// at once, as if the reply had come (no loading, nothing awaited). They touch nothing, so the
// touches stay as the game left them. Screen tests wait for the game's own start-up and loading
// times instead.
void settle(HometownScene* home);

// The whole road for programs that drive the game without a test (the handler fuzz target, the
// flood soak): a fresh connection layer, the player of `playerId`, a connection to the scripted game
// server `game` (which must answer the handshake, see answerHandshakes) and its handshake, then the
// home screen, settled. A logout's way back to the login server leads to `game` too. Null on
// success, else what failed.
const char* enterOnPeer(testpeer::ScriptedPeer& game, int32_t playerId, S_HomeScreen& out);

}  // namespace homecity
