#pragma once
// The host's login road: connect to a given login server, log in with an own account and log every
// step (frames sent and received, game-state changes) until the game is entered.
#include <string>

// Replaces the running scene by the login scene, points the connection at host:port, connects and
// sends the login. The password comes from the environment (GAME_CLIENT_PASSWORD), never from the
// command line, and is never logged.
void startLoginRoad(const std::string& host, int port, const std::string& account);
// The whole main job: once the launch road has opened the login scene and shaken hands with the
// login server, logs in there with this account (password as above).
void loginAtLoginScene(const std::string& account);
// Called once per frame while the road runs: logs game-state changes and the game entry.
void traceLoginRoad();
// "host:port" into its parts; false when malformed.
bool parseHostPort(const std::string& text, std::string& host, int& port);
