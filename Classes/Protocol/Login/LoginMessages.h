#pragma once
// Login-server messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// LoginMessages.cpp of this folder.
//
// The account password and the channel SDK's data travel in the clear because the login server's
// protocol says so; the senders wipe them from these shared objects as soon as the frame is written
// (wipeSecret below), and nothing ever logs them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"
#include "System/Player/User.h"

// Overwrites a secret's bytes before emptying it, so the text does not linger in freed memory.
void wipeSecret(std::string& secret);

// One zone record on the wire: id, text, name, host, port, state.
using GameZoneBody = body::Fields<body::I32<&S_GameZone::zoneId>, body::Str<&S_GameZone::zoneText>,
                                  body::Str<&S_GameZone::zoneName>, body::Str<&S_GameZone::host>,
                                  body::I32<&S_GameZone::port>, body::I32<&S_GameZone::state>>;

// Registration and login share one layout: account and password out, account id and text back.
class PacketRegist : public Message<PacketRegist, Ids<30001, 50001>> {
public:
    static constexpr std::string_view kName = "PacketRegist";
    std::string account;
    std::string password;
    int32_t accountId = 0;
    std::string accountText;
    using Request = body::Fields<body::Str<&PacketRegist::account>, body::Str<&PacketRegist::password>>;
    using Reply = body::Fields<body::I32<&PacketRegist::accountId>, body::Str<&PacketRegist::accountText>>;
};

class PacketLogin : public Message<PacketLogin, Ids<30002, 50002>> {
public:
    static constexpr std::string_view kName = "PacketLogin";
    std::string account;
    std::string password;
    int32_t accountId = 0;
    std::string accountText;
    using Request = body::Fields<body::Str<&PacketLogin::account>, body::Str<&PacketLogin::password>>;
    using Reply = body::Fields<body::I32<&PacketLogin::accountId>, body::Str<&PacketLogin::accountText>>;
};

// The last zone: the request names the picked zone; the reply is either a bare zone id (exactly four
// bytes) or one whole zone record.
class PacketLastGZone : public Message<PacketLastGZone, Ids<30004, 50005, 50006>> {
public:
    static constexpr std::string_view kName = "PacketLastGZone";
    static constexpr bool kHandReader = true;
    std::string account;
    int32_t requestZoneId = 0;
    int32_t zoneId = -1;               // the short form's zone id; -1 after a record reply
    std::optional<S_GameZone> zone;    // the record form's zone; none after a short reply
    using Request = body::Fields<body::Str<&PacketLastGZone::account>, body::I32<&PacketLastGZone::requestZoneId>>;
    using ShortReply = body::Fields<body::I32<&PacketLastGZone::zoneId>>;

    bool init() override;
    int read(SocketInputStream* in) override;
};

// The zone list, which the login server sends after a login without being asked.
class PacketGZoneList : public Message<PacketGZoneList, Ids<30005, 50004>> {
public:
    static constexpr std::string_view kName = "PacketGZoneList";
    int32_t firstFigure = 0;
    int32_t secondFigure = 0;
    std::vector<S_GameZone> zones;
    using Reply = body::Fields<body::I32<&PacketGZoneList::firstFigure>, body::I32<&PacketGZoneList::secondFigure>,
                               body::List<body::Int32, &PacketGZoneList::zones, GameZoneBody>>;
    int32_t zoneCount() const { return static_cast<int32_t>(zones.size()); }
};

// Channel SDK login check, old form: channel, SDK account text, then the caller's raw data as it is.
class PacketCheckBIZ : public Message<PacketCheckBIZ, Ids<30006>> {
public:
    static constexpr std::string_view kName = "PacketCheckBIZ";
    int32_t channel = 0;
    std::string text;
    std::string data;  // raw bytes, no length prefix on the wire
    using Request = body::Fields<body::I32<&PacketCheckBIZ::channel>, body::Str<&PacketCheckBIZ::text>>;
    int write(SocketOutputStream* out) override;
};

// Channel SDK login check: channel, SDK user id, the same id as decimal text.
class PacketCheckBIZNew : public Message<PacketCheckBIZNew, Ids<30007>> {
public:
    static constexpr std::string_view kName = "PacketCheckBIZNew";
    int32_t channel = 0;
    int32_t userId = 0;
    std::string userText;
    using Request = body::Fields<body::I32<&PacketCheckBIZNew::channel>, body::I32<&PacketCheckBIZNew::userId>,
                                 body::Str<&PacketCheckBIZNew::userText>>;
};

struct S_RoleInfo {
    int32_t roleId = 0;
    std::string roleName;
    std::string secondText;
};

// Whether the account owns a role in a zone. Result 2 means it does; then 50101 carries the one role
// and 50105 a counted list of roles.
class PacketGetPlayer : public Message<PacketGetPlayer, Ids<30101, 30104, 50101, 50105>> {
public:
    static constexpr std::string_view kName = "PacketGetPlayer";
    static constexpr bool kHandReader = true;
    static constexpr int32_t kHasRole = 2;
    int32_t accountId = 0;
    int32_t zoneId = 0;
    int32_t result = 0;
    int32_t roleId = 0;
    std::string roleName;
    int32_t roleCount = 0;
    std::vector<S_RoleInfo> roles;
    using Request = body::Fields<body::I32<&PacketGetPlayer::accountId>, body::I32<&PacketGetPlayer::zoneId>>;
    using RoleBody = body::Fields<body::I32<&S_RoleInfo::roleId>, body::Str<&S_RoleInfo::roleName>,
                                  body::Str<&S_RoleInfo::secondText>>;
    using OneRole = body::Fields<body::I32<&PacketGetPlayer::roleId>, body::Str<&PacketGetPlayer::roleName>>;
    using RoleList = body::Fields<body::List<body::Int32, &PacketGetPlayer::roles, RoleBody>>;

    bool init() override;
    int read(SocketInputStream* in) override;
};

// Role creation. The wire order (flag before the role name) differs from the sender's argument order.
class PacketCreatePlayer : public Message<PacketCreatePlayer, Ids<30102, 50102>> {
public:
    static constexpr std::string_view kName = "PacketCreatePlayer";
    int32_t accountId = 0;
    std::string accountName;
    int32_t flag = 0;
    std::string roleName;
    int32_t zoneId = 0;
    int32_t roleId = 0;
    std::string replyText;
    using Request = body::Fields<body::I32<&PacketCreatePlayer::accountId>, body::Str<&PacketCreatePlayer::accountName>,
                                 body::I32<&PacketCreatePlayer::flag>, body::Str<&PacketCreatePlayer::roleName>,
                                 body::I32<&PacketCreatePlayer::zoneId>>;
    using Reply = body::Fields<body::I32<&PacketCreatePlayer::roleId>, body::Str<&PacketCreatePlayer::replyText>>;
};

struct S_GameServer {
    int32_t serverId = 0;
    std::string host;
    int32_t port = 0;
    int32_t figure = 0;  // kept, not used
};

// The game-server address of the chosen zone.
class PacketGSInfo : public Message<PacketGSInfo, Ids<30103, 50103>> {
public:
    static constexpr std::string_view kName = "PacketGSInfo";
    std::vector<S_GameServer> servers;
    using ServerBody = body::Fields<body::I32<&S_GameServer::serverId>, body::Str<&S_GameServer::host>,
                                    body::I32<&S_GameServer::port>, body::I32<&S_GameServer::figure>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketGSInfo::servers, ServerBody>>;
};

using LoginMessages = TypeList<
    PacketRegist,
    PacketLogin,
    PacketLastGZone,
    PacketGZoneList,
    PacketCheckBIZ,
    PacketCheckBIZNew,
    PacketGetPlayer,
    PacketCreatePlayer,
    PacketGSInfo>;
