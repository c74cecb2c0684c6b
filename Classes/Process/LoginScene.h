#pragma once
// The login scene: start screen, own-account login and registration forms, automatic login.
//
// First form: the scene the handshake reply opens, and what the login road's handlers call (the
// login state, checkPlayer, enterGame, saveUser); the layout, the forms and the channel SDK start
// come with the scene's own work.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

enum E_LoginState {
    kLoginStateStart = 0,
    kLoginStateLogin = 1,
    kLoginStateRegist = 2,
    kLoginStateAuto = 3,
};

class LoginScene : public PlatformLayer {
public:
    // A new scene whose first child is the login layer.
    static engine::Scene* scene();
    static LoginScene* layer();
    bool init() override;

    E_LoginState loginState() const { return m_state; }
    void setState(E_LoginState state) { m_state = state; }

    // Scheduled once, 1 s after the zone list: asks the zone whether the account owns a role there.
    void checkPlayer(float dt);
    // Scheduled once, 1 s after the game-server address for an existing role: enters the game.
    void enterGame(float dt);
    // Remembers the account name (settings) and password (protected credential store).
    void saveUser();

private:
    E_LoginState m_state = kLoginStateStart;
};

// The game-entry step shared by the login and the role-name scenes: the player's log line, then the
// enter-game request with the player id and name.
void enterGameStep();
