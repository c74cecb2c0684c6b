// Request senders of the alliance panel: the list, details, founding, joining and leaving, members,
// applicants, the badge, the message board and the technologies.
#include "Network/AppServerLeague.h"
#include "Network/Outgoing.h"
#include "Protocol/League/LeagueMessages.h"

// The page is sent with the base the caller uses; nothing is added here.
int LeagueRequests::sendLeagueList(int page, int pageSize) {
    Outgoing<PacketLeagueList, 21701> message;
    if (!message) return 0;
    message->page = page;
    message->pageSize = pageSize;
    return message.send();
}

// The ids do not follow the order of the methods: 21717 stands between 21701 and 21702. Read an id
// from its own sender, not from its neighbours.
int LeagueRequests::sendLeagueOwnerId() {
    Outgoing<PacketLeagueOwner, 21717> message;
    return message ? message.send() : 0;
}

int LeagueRequests::sendLeagueCheck(int leagueId) {
    Outgoing<PacketLeagueCheck, 21702> message;
    if (!message) return 0;
    // The league id goes into a field called requestId. sendLeagueTechInfo and sendLeagueStrength
    // fill fields of that name with a technology id and a member id, so its meaning depends on the
    // packet type.
    message->requestId = leagueId;
    return message.send();
}

// Name and description are both strings, so only their order keeps them apart.
int LeagueRequests::sendLeagueCreate(const std::string& name, const std::string& description) {
    Outgoing<PacketLeagueCreate, 21703> message;
    if (!message) return 0;
    message->name = name;
    message->description = description;
    return message.send();
}

int LeagueRequests::sendLeagueJoin(int leagueId) {
    Outgoing<PacketLeagueJoin, 21704> message;
    if (!message) return 0;
    message->leagueId = leagueId;
    return message.send();
}

int LeagueRequests::sendLeagueApplyList() {
    Outgoing<PacketLeagueApply, 21705> message;
    return message ? message.send() : 0;
}

// One request serves for either answer to an applicant; the decision value says which and is
// passed on unchanged, so the caller must use the server's values.
int LeagueRequests::sendLeagueAgree(int applicantId, int decision) {
    Outgoing<PacketLeagueAgree, 21706> message;
    if (!message) return 0;
    message->applicantId = applicantId;
    message->decision = decision;
    return message.send();
}

// Has no argument, while sendLeagueIconChange sends the name of the icon wanted.
int LeagueRequests::sendLeagueIconUp() {
    Outgoing<PacketLeagueIconUp, 21707> message;
    return message ? message.send() : 0;
}

// Names no one, as it concerns the sender; taking out another member goes through
// sendLeagueRemove, which needs that member's id.
int LeagueRequests::sendLeagueLeave() {
    Outgoing<PacketLeagueLeave, 21708> message;
    return message ? message.send() : 0;
}

int LeagueRequests::sendLeagueRemove(int memberId) {
    Outgoing<PacketLeagueRemove, 21709> message;
    if (!message) return 0;
    message->memberId = memberId;
    return message.send();
}

int LeagueRequests::sendLeagueMembers() {
    Outgoing<PacketLeagueMember, 21710> message;
    return message ? message.send() : 0;
}

// The icon is chosen by a string, not by a number, and an empty one is not filtered out here.
int LeagueRequests::sendLeagueIconChange(const std::string& name) {
    Outgoing<PacketLeagueIconChange, 21711> message;
    if (!message) return 0;
    message->name = name;
    return message.send();
}

// Replaces the description alone; sendLeagueCreate is where name and description are sent
// together.
int LeagueRequests::sendLeagueDesChange(const std::string& description) {
    Outgoing<PacketLeagueDesChange, 21712> message;
    if (!message) return 0;
    message->description = description;
    return message.send();
}

// The list request takes nothing; the ids it is about are then used one at a time by the info,
// donate and default requests.
int LeagueRequests::sendLeagueTechList() {
    Outgoing<PacketLeagueTechList, 21713> message;
    return message ? message.send() : 0;
}

int LeagueRequests::sendLeagueTechInfo(int techId) {
    Outgoing<PacketLeagueTechInfo, 21714> message;
    if (!message) return 0;
    // Here the technology id is stored as requestId.
    message->requestId = techId;
    return message.send();
}

int LeagueRequests::sendLeagueTechDonate(int techId, int silver) {
    Outgoing<PacketLeagueTechDonate, 21715> message;
    if (!message) return 0;
    // The technology id is called requestTechId in this packet, requestId in PacketLeagueTechInfo
    // and techId in PacketLeagueTechDefault, so a field line copied from one sender to another
    // does not fit.
    message->requestTechId = techId;
    // The silver goes out as amount. Donating 500 to technology 3 sets requestTechId to 3 and
    // amount to 500; no limit is applied here, so a check against the player's silver belongs to
    // the caller.
    message->amount = silver;
    return message.send();
}

int LeagueRequests::sendLeagueTechDefault(int techId) {
    Outgoing<PacketLeagueTechDefault, 21716> message;
    if (!message) return 0;
    message->techId = techId;
    return message.send();
}

// Expects a member id, although the packet field it fills is named only requestId.
int LeagueRequests::sendLeagueStrength(int memberId) {
    Outgoing<PacketLeagueStrength, 21719> message;
    if (!message) return 0;
    message->requestId = memberId;
    return message.send();
}

// Only the member is named; the request has no argument for which job is meant.
int LeagueRequests::sendLeagueMakeJob(int memberId) {
    Outgoing<PacketLeagueMakeJob, 21721> message;
    if (!message) return 0;
    message->memberId = memberId;
    return message.send();
}
