#pragma once
// Chat lines by channel. The model carries the fields of one line itself, after its own base.
#include <cstdint>
#include <deque>

#include "Protocol/Chat/ChatContent.h"
#include "System/Player/ModelSingleton.h"

class Chat : public S_ChatContent, public ModelSingleton<Chat> {
public:
    Chat() = default;
    virtual ~Chat() = default;
    virtual bool init() {
        clearChat();
        return true;
    }

    // Empties all four lists; tab and channel back to 1 (world).
    void clearChat() {
        worldLines.clear();
        countryLines.clear();
        allianceLines.clear();
        privateLines.clear();
        rememberedTab = 1;
        rememberedChannel = 1;
    }

    // First form: the newest world line, or null.
    S_ChatContent* getLostChat() { return worldLines.empty() ? nullptr : &worldLines.back(); }

    std::deque<S_ChatContent> worldLines;
    std::deque<S_ChatContent> countryLines;
    std::deque<S_ChatContent> allianceLines;
    std::deque<S_ChatContent> privateLines;
    int32_t rememberedTab = 1;
    int32_t rememberedChannel = 1;
    int32_t newestTag = 0;
};
