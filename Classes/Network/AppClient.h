#pragma once
// The response side of the connection. Only its log-to-file switch is here so far: the settings model
// copies the user's "join" setting into it, and the connection's and the dispatcher's log lines go to
// the log file only while it is set.
class AppClient {
public:
    static inline bool logToFile = false;
};
