#pragma once
// Session core messages: heartbeat, the server's error report, the frame check parameters, the
// handshake, the session resume, the server's floating tips and a test message.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"

// The clock the heartbeat delay is measured on, in whole seconds: the engine's monotonic frame clock
// (which tests step), offset by 1 so that a stamp is never 0, the value for "no beat unanswered".
int64_t heartbeatClockSeconds();

// Heartbeat: request 29999 (body: the constant 29999), reply 49999 (body not read).
class PacketHBeat : public Message<PacketHBeat, Ids<29999, 49999>> {
public:
    static constexpr std::string_view kName = "PacketHBeat";
    static constexpr int32_t kBeat = 29999;
    using Request = body::Fields<body::Const<body::Int32, kBeat>>;

    bool init() override;
    int getPacketSize() override { return 4; }
    // Writes the beat; the first unanswered beat is stamped, each further one measures the delay.
    int write(SocketOutputStream* out) override;
    // The reply: delay and stamp back to 0; not dispatched.
    int execute() override;

    // Seconds on the heartbeat clock of the first beat still unanswered; 0 while none.
    int64_t firstUnanswered = 0;
};

// The server's report of a failed request. Its error code is the frame's result code; a text in the
// body replaces the error table's text only when it is not empty.
class PacketError : public Message<PacketError, Ids<49991>> {
public:
    static constexpr std::string_view kName = "PacketError";
    int32_t failedRequestId = 0;
    using Reply = body::Fields<body::Str<&PacketError::errorText, body::NonEmpty>,
                               body::I32<&PacketError::failedRequestId>>;

    // Puts code, 49991 and text into the shared error object and returns it.
    virtual PacketError* createError(int code, const std::string& text);
};

// The five check parameters of the frame header; the reader hands them to the frame writer
// (a 0 keeps the previous value) and keeps nothing itself.
class PacketMD5Key : public Message<PacketMD5Key, Ids<50007>> {
public:
    static constexpr std::string_view kName = "PacketMD5Key";
    static constexpr bool kHandReader = true;
    struct S_Wire {
        std::array<int16_t, 5> values{};
    };
    using WireBody = body::Fields<body::Repeat<&S_Wire::values, body::Elem<body::Int16>>>;
    int read(SocketInputStream* in) override;
};

// Handshake: request 20012 (uint16 0), reply 40015 (uint16 session handle).
class PacketGetHandle : public Message<PacketGetHandle, Ids<20012, 40015>> {
public:
    static constexpr std::string_view kName = "PacketGetHandle";
    uint16_t sessionHandle = 0;
    using Request = body::Fields<body::Const<body::UInt16, uint16_t(0)>>;
    using Reply = body::Fields<body::U16<&PacketGetHandle::sessionHandle>>;
};

// Session resume after a reconnection: request player id and role name, reply the result (0 failed).
class PacketReconnect : public Message<PacketReconnect, Ids<20004, 40004>> {
public:
    static constexpr std::string_view kName = "PacketReconnect";
    int32_t playerId = 0;
    std::string roleName;
    int32_t result = 0;
    using Request = body::Fields<body::I32<&PacketReconnect::playerId>, body::Str<&PacketReconnect::roleName>>;
    using Reply = body::Fields<body::I32<&PacketReconnect::result>>;
};

struct S_ServerTip {
    int32_t kind = 0;  // 1 green, 2 yellow, 3 red, other white
    std::string text;
};

// Floating notices from the server: every frame appends one tip, so tips that arrive before the
// handler runs are all kept although the shared object is queued once; the handler empties the list.
class PacketServerTip : public Message<PacketServerTip, Ids<49993>> {
public:
    static constexpr std::string_view kName = "PacketServerTip";
    std::vector<S_ServerTip> tips;
    using TipBody = body::Fields<body::I32<&S_ServerTip::kind>, body::Str<&S_ServerTip::text>>;
    using Reply = body::Fields<body::Append<&PacketServerTip::tips, TipBody>>;
};

// Test message: request int32 (never set, 0) and a text; nothing is read.
class PacketTest : public Message<PacketTest, Ids<11023>> {
public:
    static constexpr std::string_view kName = "PacketTest";
    int32_t value = 0;
    std::string text;
    using Request = body::Fields<body::I32<&PacketTest::value>, body::Str<&PacketTest::text>>;
};

using SessionMessages =
    TypeList<PacketHBeat, PacketError, PacketMD5Key, PacketGetHandle, PacketReconnect, PacketServerTip, PacketTest>;
