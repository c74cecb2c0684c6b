#pragma once
// The base of the chat model and of each of its lines: one chat record.
#include "Protocol/Chat/ChatContent.h"

// E_ChatChannel.
enum E_ChatChannel : int32_t {
    kChatWorld = 1,
    kChatCountry = 2,
    kChatAlliance = 3,
    kChatPrivate = 4,
};

class ChatBase : public S_ChatContent {
public:
    ChatBase() = default;
    ChatBase(const ChatBase&) = default;
    ChatBase& operator=(const ChatBase&) = default;
    virtual ~ChatBase() = default;
    virtual bool init() { return true; }
};
