/*
 * Supplies the reading steps a plain field list cannot express. Opened-function pushes collect in
 * the slots of one object until the handler frees them. Activity notices are read through their
 * declared body first and get their line breaks afterwards.
 */
#include "Protocol/Player/PlayerMessages.h"

bool PacketOpenedFunc::init() {
    functionIds.fill(0);
    return Message::init();
}

int PacketOpenedFunc::read(SocketInputStream* in) {
    for (auto& slot : functionIds) {
        if (slot != 0) continue;
        const uint32_t start = in->getHead(0);
        slot = in->readShort();
        return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
    }
    // Every slot holds an id the handler has not taken yet: the body stays unread.
    return 0;
}

bool PacketActivityList::init() {
    notices.clear();
    notices.reserve(10);
    return Message::init();
}

int PacketActivityList::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    static const std::string kBreakMark = "[n]";
    for (S_Notice& notice : notices) {
        // This refers to bodyText itself, so the new string is built aside: "a[n]b" gives "a", a
        // newline, then "b" once from has reached 4.
        const std::string& text = notice.bodyText;
        if (text.find(kBreakMark) == std::string::npos) continue;
        std::string lines;
        lines.reserve(text.size());
        size_t from = 0;
        for (size_t at = text.find(kBreakMark); at != std::string::npos; at = text.find(kBreakMark, from)) {
            lines.append(text, from, at - from);
            lines.push_back('\n');
            from = at + kBreakMark.size();
        }
        lines.append(text, from, std::string::npos);
        notice.bodyText = std::move(lines);
    }
    return consumed;
}
