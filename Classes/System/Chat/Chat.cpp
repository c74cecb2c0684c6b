/*
 * Keeps the chat lines in one list per channel, together with the friend and online lists of the
 * last replies. Every append ends in trim, which bounds the lists; a world line is also passed to
 * the chat panel if that is open in the running layer.
 */
#include "System/Chat/Chat.h"

#include "Network/ResponseHelpers.h"
#include "System/Chat/ChatLayer.h"

bool Chat::init() {
    rememberedChannel = kChatWorld;
    counter = 0;
    return ChatBase::init();
}

void Chat::trim(std::list<Chat>& list) {
    // At kListLimit the oldest kTrim lines go in one step, so trimming is not repeated for each
    // new line.
    if (list.size() < kListLimit) return;
    for (size_t i = 0; i < kTrim && !list.empty(); ++i) list.pop_front();
}

void Chat::appendTrimmed(std::list<Chat>& list, const Chat& line) {
    list.push_back(line);
    trim(list);
}

void Chat::setChatWorld(const Chat& line) {
    m_world.push_back(line);
    counter = line.tag;
    // Must follow the push, because updateChatData shows the last line of m_world.
    updateChatData();
    trim(m_world);
}

void Chat::setChatCountrie(const Chat& line) { appendTrimmed(m_country, line); }
void Chat::setChatAllance(const Chat& line) { appendTrimmed(m_alliance, line); }
void Chat::setChatPrivate(const Chat& line) { appendTrimmed(m_private, line); }

const Chat* Chat::getLostChat() const { return m_world.empty() ? nullptr : &m_world.back(); }

// Searches the world list alone; a line already trimmed gives null.
const Chat* Chat::getChatWithTag(int tag) const {
    for (const Chat& line : m_world)
        if (line.tag == tag) return &line;
    return nullptr;
}

void Chat::updateChatData() {
    if (m_world.empty()) return;
    engine::Node* sceneLayer = response::runningLayer();
    if (!sceneLayer) return;
    if (auto* panel = dynamic_cast<ChatLayer*>(sceneLayer->getChildByTag(kTagChatLayer))) {
        const Chat& newest = m_world.back();
        panel->updateMsgPanel(newest, newest.channel);
    }
}

void Chat::clearChat() {
    m_world.clear();
    m_country.clear();
    m_alliance.clear();
    m_private.clear();
    rememberedChannel = kChatWorld;
}

void Chat::setFriends(const std::map<int32_t, S_FriendInfo>& entries, int32_t total) {
    friends = entries;
    friendTotal = total;
}

void Chat::setOnline(const std::map<int32_t, S_FriendInfo>& entries, int32_t total) {
    online = entries;
    onlineTotal = total;
}
