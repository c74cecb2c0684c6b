/*
 * Keeps one process-wide sink in a function-local static and passes it each appended line while
 * set.
 */
#include "Network/NetworkLog.h"

namespace {
NetworkLog::Sink& sink() {
    static NetworkLog::Sink s;
    return s;
}
}  // namespace

void NetworkLog::setSink(Sink s) { sink() = std::move(s); }
bool NetworkLog::enabled() { return static_cast<bool>(sink()); }
void NetworkLog::append(const std::string& line) {
    if (sink()) sink()(line);
}
