// Compiled by the reply id checks (tests/network/CMakeLists.txt), never linked: one dispatch row
// that waits for MESSAGE under REPLY_ID with AppClient::HANDLER. It must compile for a reply id of
// the class and fail otherwise.
#include "Network/AppClient.h"
#include "Network/ResponseTable.h"
#include "Protocol/AllMessages.h"

void checkedRow(ResponseTable& t) { t.add<MESSAGE, REPLY_ID, &AppClient::HANDLER>(); }
