/*
 * Keeps a process-wide table of test accounts and answers whether an account is among them. Taking
 * the host option only records a path. The table is filled when it is first asked for and then
 * kept, until setFile or reset makes the next query read again.
 */
#include "Common/RobotLogins.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Process/LoginScene.h"
#include "engine/Log.h"

RobotLogins* RobotLogins::getInstance() {
    static RobotLogins instance;
    return &instance;
}

int RobotLogins::takeHostOption(int argc, char** argv) {
    // Kept arguments slide down over the removed pair. For {game, --robot-logins, f, -x} the loop
    // writes -x to slot 1 and ends with out at 2, and slot 2 becomes null. The option as last
    // argument, with no value behind it, stays in the list.
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kHostOption) == 0 && i + 1 < argc) {
            getInstance()->setFile(argv[++i]);
            continue;
        }
        argv[out++] = argv[i];
    }
    if (out < argc) argv[out] = nullptr;
    return out;
}

bool RobotLogins::isTestLogin(const std::string& account) {
    if (account.empty()) return false;
    // The login sends a typed account lower-cased: a configured "Robot1" logs in as "robot1".
    const std::string sent = LoginScene::accountAsSent(account);
    for (const S_RobotLogin& login : logins())
        if (LoginScene::accountAsSent(login.account) == sent) return true;
    return false;
}

std::vector<S_RobotLogin> RobotLogins::parse(const std::string& text) {
    std::vector<S_RobotLogin> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        S_RobotLogin login;
        // Extraction skips leading blanks, so an indented '#' line is skipped too; words after the
        // password are ignored.
        if (!(fields >> login.account) || login.account[0] == '#') continue;
        if (!(fields >> login.password)) continue;
        out.push_back(std::move(login));
    }
    return out;
}

int RobotLogins::loadFile(const std::string& path) {
    m_loaded = true;
    m_logins.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log("Robot: the test login file cannot be read");
        return 0;
    }
    std::ostringstream text;
    text << in.rdbuf();
    m_logins = parse(text.str());
    engine::log("Robot: %d test logins configured", static_cast<int>(m_logins.size()));
    return static_cast<int>(m_logins.size());
}

void RobotLogins::setFile(const std::string& path) {
    m_file = path;
    m_loaded = false;
}

const std::vector<S_RobotLogin>& RobotLogins::logins() {
    if (!m_loaded) {
        // Set before the source is looked up, so a missing or unreadable file is not tried again
        // on every call.
        m_loaded = true;
        if (!m_file.empty()) {
            loadFile(m_file);
        } else if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
            loadFile(env);
        }
    }
    return m_logins;
}

void RobotLogins::reset() {
    m_logins.clear();
    m_file.clear();
    m_loaded = false;
}
