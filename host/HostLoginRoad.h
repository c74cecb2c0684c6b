#pragma once
// The host's login road: drives the login scene as a player would and logs every step (frames sent
// and received, game-state changes) until the game is entered.
//
// Three ways in, each through the scene once it runs and has shaken hands with its server:
//  - the channel SDK (default): the host taps the start screen; the stand-in SDK answers the login
//    with the demo SDK user id from a Java thread;
//  - an own account (--account, or --login HOST:PORT straight to the login scene): the form's boxes
//    are typed in and "onLogin" fired;
//  - a new player (--role-name NAME): in the role-name scene the name is typed into the name box and
//    "onConfirm" fired.
#include <string>

// The demo SDK user ids the demo server knows: an account with a role, and one without.
inline constexpr int kDemoSdkUserId = 123456789;
inline constexpr int kDemoNewPlayerSdkUserId = 123456790;

// The login road skips the launch road, which would have put the tables into the writable directory
// and loaded them: copies the tables of `resourcesDir`/tables that the writable directory lacks (a
// table already there, from an earlier run or an update, is kept) and loads the start-up tables.
void loadTablesForLogin(const std::string& resourcesDir);
// Replaces the running scene by the login scene, points the connection at host:port and connects;
// the own-account login follows at the handshake (see loginAtLoginScene).
void startLoginRoad(const std::string& host, int port, const std::string& account);
// Once the login scene runs with the handshake done: the account and the password typed into the
// form, then "onLogin". The password comes from the environment (GAME_CLIENT_PASSWORD), never from
// the command line, and is never logged. Without a password there is no login, after one warning on
// stderr: an empty password is never sent.
void loginAtLoginScene(const std::string& account);
// Once the login scene runs with the handshake done: the stand-in SDK is told to answer its login
// with `sdkUserId` (never logged), then the start screen is tapped. Needs the Java VM.
void sdkLoginAtLoginScene(int sdkUserId);
// When the role-name scene has its answer from the zone: NAME typed into the name box, then "onConfirm".
void nameRoleAtNewName(const std::string& name);
// Called once per frame while the road runs: logs game-state changes and the game entry, and takes
// the steps above when their scene is there.
void traceLoginRoad();
// "host:port" into its parts; false when malformed.
bool parseHostPort(const std::string& text, std::string& host, int& port);
