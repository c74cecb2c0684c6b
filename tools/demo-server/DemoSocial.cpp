// Chat and friends: a line said in a channel comes back as the channel's line (a private line is
// answered by its receiver when that is a friend); the friend list and the players online, adding
// a friend (listed from then on) and removing one.
#include <algorithm>

#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/Chat/ChatMessages.h"

namespace demo {
namespace {

constexpr size_t kChatKept = 50;
constexpr int32_t kChatTextLimit = 200;  // bytes of one line

const S_DemoPlayer* playerIn(const std::vector<S_DemoPlayer>& players, int32_t id) {
    for (const S_DemoPlayer& p : players)
        if (p.id == id) return &p;
    return nullptr;
}

// Keeps a line said; false (refused) for an empty or overlong one.
bool keepLine(DemoCall& call, const S_ChatContent& line) {
    if (line.text.empty() || line.text.size() > kChatTextLimit) {
        call.refuse(kErrorBadParameter, "发言内容不能为空或过长");
        return false;
    }
    auto& chat = call.account.menu.chat;
    chat.push_back(line);
    if (chat.size() > kChatKept) chat.erase(chat.begin());
    return true;
}

// The player's own line in a channel.
S_ChatContent ownLine(const DemoCall& call, int32_t channel, const std::string& text) {
    S_ChatContent line;
    line.channel = channel;
    line.senderId = call.account.roleId;
    line.senderName = call.account.roleName;
    line.text = text;
    return line;
}

// Reads the said line, keeps it (filled in by `fill`) and echoes it in its channel.
template <class M, class Fill>
void echoLine(DemoCall& call, uint16_t replyId, int32_t channel, const Fill& fill) {
    M said;
    if (!readRequest(call, said)) return call.refuse(kErrorBadParameter);
    S_ChatContent line = ownLine(call, channel, said.text);
    fill(said, line);
    if (!keepLine(call, line)) return;
    said.lines = {line};
    call.reply(replyId, replyBody(said));
}

// A page of players (friends or online) through the list's declaration.
template <class M>
void replyPlayers(DemoCall& call, uint16_t replyId, const std::vector<S_DemoPlayer>& players, const char* secondText) {
    M list;
    list.init();
    list.total = static_cast<int32_t>(players.size());
    int32_t number = 0;
    for (const S_DemoPlayer& p : players) list.entries.push_back({p.id, p.name, secondText, p.level, ++number, p.lastSeen});
    call.reply(replyId, replyBody(list));
}

}  // namespace

void answerWorldChat(DemoCall& call) {
    echoLine<PacketChatWorld>(call, 40050, 1, [](const PacketChatWorld&, S_ChatContent&) {});
}

void answerCountryChat(DemoCall& call) {
    echoLine<PacketChatCountrie>(call, 40051, 2,
                                 [](const PacketChatCountrie& said, S_ChatContent& line) { line.countryId = said.countryId; });
}

void answerAllianceChat(DemoCall& call) {
    if (call.account.menu.league == 0) return call.refuse(kErrorBadParameter, "你还没有加入联盟");
    const int32_t league = call.account.menu.league;
    echoLine<PacketChatAlliance>(call, 40052, 3, [&](const PacketChatAlliance&, S_ChatContent& line) { line.allianceId = league; });
}

void answerPrivateChat(DemoCall& call) {
    PacketChatPrivate said;
    if (!readRequest(call, said)) return call.refuse(kErrorBadParameter);
    const S_DemoPlayer* to = playerIn(call.account.menu.online, said.receiverId);
    if (!to) to = playerIn(call.account.menu.friends, said.receiverId);
    if (!to) return call.refuse(kErrorBadParameter, "对方不在线");
    S_ChatContent line = ownLine(call, 4, said.text);
    line.receiverId = to->id;
    line.receiverName = to->name;
    if (!keepLine(call, line)) return;
    said.lines = {line};
    call.reply(40053, replyBody(said));
    // A friend answers.
    if (!playerIn(call.account.menu.friends, to->id)) return;
    S_ChatContent answer;
    answer.channel = 4;
    answer.receiverId = call.account.roleId;
    answer.receiverName = call.account.roleName;
    answer.senderId = to->id;
    answer.senderName = to->name;
    answer.text = "收到，主公！";
    call.account.menu.chat.push_back(answer);
    said.lines = {answer};
    call.reply(40053, replyBody(said));
}

void answerFriendList(DemoCall& call) {
    replyPlayers<PacketFriendList>(call, 42801, call.account.menu.friends, "");
}

void answerOnlineList(DemoCall& call) {
    replyPlayers<PacketOnlineList>(call, 42805, call.account.menu.online, "在线");
}

void answerFriendAdd(DemoCall& call) {
    const int32_t id = call.intAt(0);
    const S_DemoPlayer* player = playerIn(call.account.menu.online, id);
    if (!player || id == call.account.roleId) return call.refuse(kErrorBadParameter, "找不到该玩家");
    if (playerIn(call.account.menu.friends, id)) return call.refuse(kErrorBadParameter, "对方已经是你的好友");
    call.account.menu.friends.push_back(*player);
    PacketFriendAdd added;
    added.init();
    call.reply(42802, replyBody(added));
}

void answerFriendRemove(DemoCall& call) {
    const int32_t id = call.intAt(0);
    auto& friends = call.account.menu.friends;
    if (!playerIn(friends, id)) return call.refuse(kErrorBadParameter, "对方不是你的好友");
    std::erase_if(friends, [&](const S_DemoPlayer& p) { return p.id == id; });
    call.reply(42803, BodyWriter());
}

}  // namespace demo
