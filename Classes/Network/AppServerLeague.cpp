// Request senders of the alliance panel: the list, details, founding, joining and leaving, members,
// applicants, the badge, the message board and the technologies.
#include "Network/AppServer.h"
#include "Protocol/League/LeagueMessages.h"

int AppServer::sendLeagueList(int page, int pageSize) {
    Outgoing<PacketLeagueList, 21701> message;
    if (!message) return 0;
    message->page = page;
    message->pageSize = pageSize;
    return message.send(*this);
}

int AppServer::sendLeagueOwnerId() {
    Outgoing<PacketLeagueOwner, 21717> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendLeagueCheck(int leagueId) {
    Outgoing<PacketLeagueCheck, 21702> message;
    if (!message) return 0;
    message->requestId = leagueId;
    return message.send(*this);
}

int AppServer::sendLeagueCreate(const std::string& name, const std::string& description) {
    Outgoing<PacketLeagueCreate, 21703> message;
    if (!message) return 0;
    message->name = name;
    message->description = description;
    return message.send(*this);
}

int AppServer::sendLeagueJoin(int leagueId) {
    Outgoing<PacketLeagueJoin, 21704> message;
    if (!message) return 0;
    message->leagueId = leagueId;
    return message.send(*this);
}

int AppServer::sendLeagueApplyList() {
    Outgoing<PacketLeagueApply, 21705> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendLeagueAgree(int applicantId, int decision) {
    Outgoing<PacketLeagueAgree, 21706> message;
    if (!message) return 0;
    message->applicantId = applicantId;
    message->decision = decision;
    return message.send(*this);
}

int AppServer::sendLeagueIconUp() {
    Outgoing<PacketLeagueIconUp, 21707> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendLeagueLeave() {
    Outgoing<PacketLeagueLeave, 21708> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendLeagueRemove(int memberId) {
    Outgoing<PacketLeagueRemove, 21709> message;
    if (!message) return 0;
    message->memberId = memberId;
    return message.send(*this);
}

int AppServer::sendLeagueMembers() {
    Outgoing<PacketLeagueMember, 21710> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendLeagueIconChange(const std::string& name) {
    Outgoing<PacketLeagueIconChange, 21711> message;
    if (!message) return 0;
    message->name = name;
    return message.send(*this);
}

int AppServer::sendLeagueDesChange(const std::string& description) {
    Outgoing<PacketLeagueDesChange, 21712> message;
    if (!message) return 0;
    message->description = description;
    return message.send(*this);
}

int AppServer::sendLeagueTechList() {
    Outgoing<PacketLeagueTechList, 21713> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendLeagueTechInfo(int techId) {
    Outgoing<PacketLeagueTechInfo, 21714> message;
    if (!message) return 0;
    message->requestId = techId;
    return message.send(*this);
}

int AppServer::sendLeagueTechDonate(int techId, int silver) {
    Outgoing<PacketLeagueTechDonate, 21715> message;
    if (!message) return 0;
    message->requestTechId = techId;
    message->amount = silver;
    return message.send(*this);
}

int AppServer::sendLeagueTechDefault(int techId) {
    Outgoing<PacketLeagueTechDefault, 21716> message;
    if (!message) return 0;
    message->techId = techId;
    return message.send(*this);
}

int AppServer::sendLeagueStrength(int memberId) {
    Outgoing<PacketLeagueStrength, 21719> message;
    if (!message) return 0;
    message->requestId = memberId;
    return message.send(*this);
}

int AppServer::sendLeagueMakeJob(int memberId) {
    Outgoing<PacketLeagueMakeJob, 21721> message;
    if (!message) return 0;
    message->memberId = memberId;
    return message.send(*this);
}
