#pragma once
// The accounts the test player's relogin test may type. They are run-time configuration, never part
// of the build: a file named by the host's "--robot-logins FILE" option or, without it, by the
// environment variable GAME_ROBOT_LOGINS. One login a line, the account name and the password
// separated by white space; blank lines and lines starting with '#' are skipped. Nothing read here is
// ever logged or written to the settings.
#include <string>
#include <vector>

struct S_RobotLogin {
    std::string account;
    std::string password;
};

class RobotLogins {
public:
    static constexpr const char* kEnvironmentVariable = "GAME_ROBOT_LOGINS";
    static constexpr const char* kHostOption = "--robot-logins";

    static RobotLogins* getInstance();

    // Takes "--robot-logins FILE" out of the host's arguments (the file is remembered, read on first
    // use) and answers the argument count left.
    static int takeHostOption(int argc, char** argv);

    // The configured logins; read once from the host's file, else from the environment's.
    const std::vector<S_RobotLogin>& logins();
    // Reads the file now (replacing what was read); answers the number of logins read. An unreadable
    // file gives none.
    int loadFile(const std::string& path);
    // The file to read on first use (the host option).
    void setFile(const std::string& path);
    // Forgets what was read and the host's file (tests).
    void reset();

    // Whether the account is one of the configured test logins (never remembered by the login scene).
    bool isTestLogin(const std::string& account);

    // Cuts the text into logins; a line without a password is skipped.
    static std::vector<S_RobotLogin> parse(const std::string& text);

private:
    std::vector<S_RobotLogin> m_logins;
    std::string m_file;
    bool m_loaded = false;
};
