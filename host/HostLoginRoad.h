#pragma once
// The host's login road: connect to a given login server, log in with an own account and log every
// step (frames sent and received, game-state changes) until the game is entered.
#include <string>

// The login road skips the launch road, which would have put the tables into the writable directory
// and loaded them: copies the tables of `resourcesDir`/tables that the writable directory lacks (a
// table already there, from an earlier run or an update, is kept) and loads the start-up tables.
void loadTablesForLogin(const std::string& resourcesDir);
// Replaces the running scene by the login scene, points the connection at host:port, connects and
// sends the login. The password comes from the environment (GAME_CLIENT_PASSWORD), never from the
// command line, and is never logged. Without a password the road stops at the login scene, after
// one warning on stderr: an empty password is never sent.
void startLoginRoad(const std::string& host, int port, const std::string& account);
// The whole main job: once the launch road has opened the login scene and shaken hands with the
// login server, logs in there with this account (password as above).
void loginAtLoginScene(const std::string& account);
// Called once per frame while the road runs: logs game-state changes and the game entry.
void traceLoginRoad();
// "host:port" into its parts; false when malformed.
bool parseHostPort(const std::string& text, std::string& host, int& port);
