// The chat, announcement and friend replies: what they leave in the chat model and what an open chat
// panel shows. Texts from the server are shown as they came, never used as a format.
#include "Common/MainUINewLayer.h"
#include "Network/AppClientChat.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformServices.h"
#include "Platform/TextView.h"
#include "Protocol/Chat/ChatMessages.h"
#include "System/Chat/Announcements.h"
#include "System/Chat/Chat.h"
#include "System/Chat/ChatLayer.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Director.h"

namespace {

const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kOrange{255, 127, 0};
// Gap in seconds between tips from one message, so they don't fly on top of each other: the first
// starts at 0, the second at 0.5, the third at 1.0.
constexpr float kAnnouncementStep = 0.5f;
// The two limits split the device types into three ranges: up to 8 gets flying tips, 9 to 17 the
// marquee, and anything higher the platform's own announcement.
constexpr int kLastTipDevice = 8;
constexpr int kLastMarqueeDevice = 17;

// One received line becomes an entry of the store, numbered after the newest one.
void takeLines(std::vector<S_ChatContent>& lines, int channel, const char* name) {
    Chat* chat = Chat::getInstance();
    Player* me = Player::getInstance();
    // Translated once for the whole batch, as all lines of one message belong to the same channel.
    const std::string channelName = PlatformServices::localizedString(name);
    for (const S_ChatContent& received : lines) {
        Chat line(received);
        // The counter is read afresh for each line, so the numbers rise only as storing a line
        // moves it on. With the counter at 41, the line gets 42.
        line.tag = chat->counter + 1;
        line.channel = channel;
        line.channelName = channelName;
        // A country line keeps the country it came with, and an alliance line its alliance;
        // otherwise the player's own ids are filled in.
        if (channel != kChatCountry) line.countryId = me->countryId;
        if (channel != kChatAlliance) line.allianceId = me->allianceId;
        // A receiver has meaning in private chat alone, so other channels get it wiped.
        if (channel != kChatPrivate) {
            line.receiverId = 0;
            line.receiverName.clear();
        }
        line.tickerMark = 0;
        // Each line goes into the world store whatever its channel, and country, alliance and
        // private lines also into their own. A world line is stored just once.
        chat->setChatWorld(line);
        switch (channel) {
            case kChatCountry: chat->setChatCountrie(line); break;
            case kChatAlliance: chat->setChatAllance(line); break;
            case kChatPrivate: chat->setChatPrivate(line); break;
            default: break;
        }
    }
    lines.clear();
}

ChatLayer* chatPanel() { return response::direct<ChatLayer>(kTagChatLayer); }

}  // namespace

// One marquee is made on the first call and shared from then on. The static reference keeps it
// alive even while it has no parent, so callers get a borrowed pointer and must not release it.
ScrollLabel* announcementMarquee() {
    static engine::Ref<ScrollLabel> marquee;
    if (!marquee) marquee = ScrollLabel::create();
    return marquee.get();
}

void registerChatResponses(ResponseTable& t) {
    t.add<PacketChatWorld, 40050, &ChatResponses::onChatWorldResponse>();
    t.add<PacketChatCountrie, 40051, &ChatResponses::onChatCountrieResponse>();
    t.add<PacketChatAlliance, 40052, &ChatResponses::onChatAllianceResponse>();
    t.add<PacketChatPrivate, 40053, &ChatResponses::onChatPrivateResponse>();
    t.add<PacketAnnouncement, 40054, &ChatResponses::onAnnouncementResponse>();
    t.add<PacketFriendList, 42801, &ChatResponses::onFriendListResponse>();
    t.add<PacketFriendAdd, 42802, &ChatResponses::onFriendAddResponse>();
    t.add<PacketFriendRemove, 42803, &ChatResponses::onFriendRemoveResponse>();
    t.add<PacketOnlineList, 42805, &ChatResponses::onOnlineListResponse>();
}

// The four chat handlers differ just in the channel and the name to translate; takeLines does the
// work and empties the message's list.
void ChatResponses::onChatWorldResponse(PacketChatWorld* m) { takeLines(m->lines, kChatWorld, "世界"); }
void ChatResponses::onChatCountrieResponse(PacketChatCountrie* m) { takeLines(m->lines, kChatCountry, "国家"); }
void ChatResponses::onChatAllianceResponse(PacketChatAlliance* m) { takeLines(m->lines, kChatAlliance, "联盟"); }
void ChatResponses::onChatPrivateResponse(PacketChatPrivate* m) { takeLines(m->lines, kChatPrivate, "私聊"); }

void ChatResponses::onAnnouncementResponse(PacketAnnouncement* m) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Tips fly from the middle of the width at two thirds of the height: a 900 by 600 window gives
    // (450, 400).
    const engine::Point anchor(win.width / 2, win.height * 2 / 3);
    const bool on = User::getInstance()->gameSet().annouceOn != 0;
    const int device = PlatformServices::deviceType();
    float delay = 0;
    for (const auto& [id, text] : m->announcements) {
        (void)id;
        // With announcements switched off, the texts are passed over but still cleared below.
        if (!on) continue;
        if (device <= kLastTipDevice) {
            if (engine::Node* layer = response::runningLayer())
                FloatingTip::flyTip(layer, text, kOrange, anchor, 20.f, delay);
            // Moves on even if there was no layer to show the tip on.
            delay += kAnnouncementStep;
        } else if (device <= kLastMarqueeDevice) {
            announcementMarquee()->appendTip(text, 1);
        } else {
            PlatformServices::announce(text);
        }
    }
    m->announcements.clear();
}

// The model is replaced first, since loadFriendList is passed no data. Without an open panel, the
// list simply waits in the model.
void ChatResponses::onFriendListResponse(PacketFriendList* m) {
    Chat::getInstance()->setFriends(m->friends, m->total);
    if (ChatLayer* panel = chatPanel()) panel->loadFriendList();
}

void ChatResponses::onOnlineListResponse(PacketOnlineList* m) {
    Chat::getInstance()->setOnline(m->online, m->total);
    if (ChatLayer* panel = chatPanel()) panel->loadOnlineList();
}

// Shows a confirmation on the open panel; the stored friends aren't changed here.
void ChatResponses::onFriendAddResponse(PacketFriendAdd*) {
    if (ChatLayer* panel = chatPanel())
        FloatingTip::flyTip(panel, PlatformServices::localizedString("已添加为好友"), kGreen, 20.f);
}

void ChatResponses::onFriendRemoveResponse(PacketFriendRemove*) {}
