#pragma once
// The connection's log lines ("--> Send message ...", "<< Recv message ..."). They are formed only
// while a sink is installed; the dispatcher installs one that appends to the log file while logging
// to file is switched on, and removes it when logging is off.
#include <functional>
#include <string>

class NetworkLog {
public:
    using Sink = std::function<void(const std::string&)>;
    static void setSink(Sink sink);
    static bool enabled();
    static void append(const std::string& line);
};
