// Compiled by the sender id checks (tests/network/CMakeLists.txt), never linked: one sender that
// sends MESSAGE under SENDER_ID. It must compile for a request id of the class and fail otherwise.
#include "Network/Outgoing.h"
#include "Protocol/AllMessages.h"

int checkedSender() { return Outgoing<MESSAGE, SENDER_ID>().send(); }
