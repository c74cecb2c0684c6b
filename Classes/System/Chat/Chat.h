#pragma once
// The chat store: every received line by channel, and the friend and online lists the chat panel
// shows. One class serves as the process-wide store and as each line kept in its lists (a line uses
// only its record and the ticker mark). Nothing is kept on disk; a new login empties the lists.
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "System/Chat/ChatBase.h"
#include "System/Player/ModelSingleton.h"

class Chat : public ChatBase, public ModelSingleton<Chat> {
public:
    // A list holds fewer than this many lines after an append; reaching it drops the oldest kTrim.
    static constexpr size_t kListLimit = 150;
    static constexpr size_t kTrim = 51;

    Chat() = default;
    explicit Chat(const S_ChatContent& line) : ChatBase() { static_cast<S_ChatContent&>(*this) = line; }
    Chat(const Chat&) = default;
    Chat& operator=(const Chat&) = default;
    ~Chat() override = default;
    bool init() override;

    // Every received line goes here first: appended, the counter set to its tag, an open chat panel
    // given the line, then the list trimmed.
    void setChatWorld(const Chat& line);
    void setChatCountrie(const Chat& line);
    void setChatAllance(const Chat& line);
    void setChatPrivate(const Chat& line);
    std::list<Chat> getChatFromWorld() const { return m_world; }
    std::list<Chat> getChatFromCountrie() const { return m_country; }
    std::list<Chat> getChatFromAllance() const { return m_alliance; }
    std::list<Chat> getChatFromPrivate() const { return m_private; }
    // The newest line of the all-lines list, or null.
    const Chat* getLostChat() const;
    // The line of the all-lines list with the tag, or null.
    const Chat* getChatWithTag(int tag) const;
    // Gives the newest line to an open chat panel (tag 1019 on the running scene's first child).
    void updateChatData();
    // Empties the four lists and sets the remembered channel to world; counter and maps stay.
    void clearChat();

    // Player id -> copy of the entry; each list reply replaces its map.
    void setFriends(const std::map<int32_t, S_FriendInfo>& entries, int32_t total);
    void setOnline(const std::map<int32_t, S_FriendInfo>& entries, int32_t total);

    int32_t rememberedChannel = kChatWorld;  // the channel the panel last sent on
    int32_t counter = 0;                     // tag of the newest line; never reset after init
    int32_t tickerMark = 0;                  // on a line: the tag a ticker has shown
    int32_t friendTotal = 0;
    int32_t onlineTotal = 0;
    std::map<int32_t, S_FriendInfo> friends;
    std::map<int32_t, S_FriendInfo> online;

private:
    static void appendTrimmed(std::list<Chat>& list, const Chat& line);
    static void trim(std::list<Chat>& list);
    std::list<Chat> m_world;
    std::list<Chat> m_country;
    std::list<Chat> m_alliance;
    std::list<Chat> m_private;
};
