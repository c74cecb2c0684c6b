/*
 * Runs the chat window: message tabs, a channel menu, a player panel for private talk and the box
 * that sends. Two states run side by side, m_viewTab for the lines on view and m_sendChannel for
 * where a text goes; changeChannel and switchPanel bring them together. A private text is
 * recognised by the prefix built from m_targetName, which is put into the box and cut off again
 * before sending. Lines and player lists live in Chat; this class builds rows whose tags lead back
 * to them. Outgoing text passes through filterWords first.
 */
#include "System/Chat/ChatLayer.h"

#include <algorithm>
#include <string_view>

#include "Network/AppServerChat.h"
#include "Network/ResponseHelpers.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/League/LeagueWarLayer.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"
#include "engine/Utf8.h"

namespace {

constexpr const char* kLayoutFile = "chat.ccbi";
constexpr const char* kRowFile = "option-chat.ccbi";
constexpr const char* kPlayerRowFile = "option-friend.ccbi";
constexpr const char* kLoaderName = "ChatLayer";
constexpr const char* kMask = "＊＊";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kSystemName = "系统";
// tapMenu compares the box with this text to tell the hint from something the player typed.
constexpr const char* kHint = "请在聊天面板上点击玩家的聊天内容进入私聊";
constexpr const char* kEmptyText = "不能发送空内容";
constexpr const char* kNoAlliance = "未加入联盟无法发言，请创建或者加入联盟";
constexpr const char* kNoReceiver = "发送失败，没有接收人";
// Tags 4 to 8 are looked up among the children of a player row.
constexpr int kTagName = 4;
constexpr int kTagNumber = 5;
constexpr int kTagLastSeen = 6;
constexpr int kTagSecondText = 7;
constexpr int kTagAddControl = 8;
// Looked up in nodeAdd, not in a player row, so it shares no numbering with the tags above.
constexpr int kTagAddLabel = 1;

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kBlue{0, 0, 255};
const engine::Color3B kOrange{255, 127, 0};

const char* channelName(int channel) {
    switch (channel) {
        case kChatCountry: return "国家";
        case kChatAlliance: return "联盟";
        case kChatPrivate: return "私聊";
        default: return "世界";
    }
}

bool startsWith(const std::string& text, const std::string& head) {
    // An empty head matches nothing, although it would compare equal. A text shorter than the head
    // compares unequal, so no length check is needed.
    return !head.empty() && text.compare(0, head.size(), head) == 0;
}

void tipOnScene(const std::string& text, float size) {
    if (engine::Node* layer = response::runningLayer()) FloatingTip::flyTip(layer, text, kRed, size);
}

engine::TextLabel* labelOf(engine::Node* node) { return dynamic_cast<engine::TextLabel*>(node); }

// The last-seen text of a friend row.
std::string lastSeenText(int32_t seconds) {
    // Whole units, rounded down: 59 gives 1 minute, 150 gives 2 minutes, 7300 gives 2 hours. From
    // 86400 seconds on the text stays at 24 hours.
    if (seconds < 60) return "1分钟前";
    if (seconds < 3600) return std::to_string(seconds / 60) + "分钟前";
    if (seconds < 86400) return std::to_string(seconds / 3600) + "小时前";
    return "24小时前";
}

// The word list and the file it came from, kept across calls.
struct WordList {
    std::string file;
    // Set even when the file cannot be read; the list then stays empty and the same name is not
    // tried again.
    bool loaded = false;
    std::vector<std::string> words;
};
// One list for the whole process, so closing and reopening the chat does not read the file again.
WordList& wordList() {
    static WordList list;
    return list;
}

}  // namespace

ChatLayer* ChatLayer::layer() {
    // The loader has to be registered before the read, as the layout's root is created through it
    // by name. The cast gives null if the root turns out to be something else.
    engine::LoaderLibrary::shared()->registerLoader<ChatLayer>(kLoaderName);
    return dynamic_cast<ChatLayer*>(engine::LayoutReader::read(kLayoutFile));
}

ChatLayer* ChatLayer::create() { return engine::createAutoreleased<ChatLayer>(); }

ChatLayer::~ChatLayer() = default;

namespace {

// Used both to bind the layout's nodes and to report those that were not bound, so a new member
// needs an entry here alone.
const S_Member<ChatLayer> kMembers[] = {
    MEMBERS(ChatLayer, svMsg, nodeTip, btnViewWorld, btnViewCountrie, btnViewAllance, btnViewPrivate,
        btnChangeChannel, sprContent, nodeFriend, nodeAdd, svPlayer, btnFriend, btnOnline, btnFriends)
};

}  // namespace

bool ChatLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler ChatLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(ChatLayer, onViewWorld, onViewCountrie, onViewAllance, onViewPrivate,
        onSendMsg, onChangeChannel, onClose, onFriend, onOnline, onAdd, onAddConfirm, onAddCancle, onFriends)});
}

void ChatLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // The set-up may run only once: a second run would add another edit box and set the channel
    // again.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "ChatLayer");

    if (sprContent && sprContent->getParent()) {
        const bool retina = PlatformServices::resourceRetina();
        // The box takes size, position and parent from sprContent, which merely marks the place in
        // the layout.
        m_editBox = EditBoxAdditions::create(sprContent->getContentSize(), engine::NineSliceSprite::create("nil.png"));
        if (m_editBox) {
            m_editBox->setPosition(sprContent->getPosition());
            m_editBox->setInputFlag(4);
            m_editBox->setMaxLength(kMaxTextLength);
            m_editBox->setFontColor(engine::Color3B{0, 0, 0});
            m_editBox->setFontSize(retina ? 12.f : 24.f);
            sprContent->getParent()->addChild(m_editBox);
        }
    }
    const int remembered = Chat::getInstance()->rememberedChannel;
    // onClose stores the channel but not the private target, so a remembered private channel opens
    // as world, as does any unknown value.
    m_sendChannel = (remembered == kChatCountry || remembered == kChatAlliance) ? remembered : kChatWorld;
    changeChannel(channelName(m_sendChannel), true);
    setTouchEnabled(true);
}

// ---- touches

void ChatLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool ChatLayer::onTouchBegan(engine::Touch* touch) {
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return false;
    // The player list lies over the messages. A touch starting on it switches the message list
    // off, and a tap ending there switches it on again in onTouchEnded.
    if (playerPanelOpen() && svPlayer && NodeHelpers::isTouchInside(svPlayer, touch, true) && svMsg)
        TouchSwitch::setAcceptTouch(svMsg, false, false);
    return true;
}

void ChatLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // The open menu comes first and uses up the tap wherever it lands, so a tap that closes the
    // menu cannot also pick a line beneath it.
    if (menuOpen()) {
        tapMenu(touch);
        return;
    }
    if (playerPanelOpen() && svPlayer && NodeHelpers::isTouchInside(svPlayer, touch, true)) {
        tapPlayerList(touch);
        if (svMsg) TouchSwitch::setAcceptTouch(svMsg, true, false);
        return;
    }
    // Lines in the private tab do not react to taps; there the partner is picked from the player
    // panel.
    if (m_viewTab != kChatPrivate && svMsg && NodeHelpers::isTouchInside(svMsg, touch, true)) tapMessageList(touch);
}

// Runs only while menuOpen() holds, so nodeTip is set here. Any tap closes the menu, including one
// beside it.
void ChatLayer::tapMenu(engine::Touch* touch) {
    engine::Node* background = nodeTip ? nodeTip->childAt(0) : nullptr;
    const bool onMenu = (background && NodeHelpers::isTouchInside(background, touch, true)) ||
                        (btnChangeChannel && NodeHelpers::isTouchInside(btnChangeChannel, touch, true));
    int chosen = 0;
    // The menu entries carry the channel numbers 1 to 4 as tags, so the tag that was hit is the
    // new channel without a lookup.
    for (int k = 1; k <= 4 && onMenu; ++k) {
        engine::Node* entry = nodeTip->getChildByTag(k);
        if (entry && NodeHelpers::isTouchInside(entry, touch, true)) chosen = k;
    }
    nodeTip->setPositionY(kMenuClosedY);
    if (!onMenu || chosen == 0 || chosen == m_sendChannel) return;
    m_sendChannel = chosen;
    if (chosen == kChatPrivate) {
        if (!m_targetName.empty() && m_targetName != kSystemName && m_targetId != 0) {
            // What was already typed becomes the start of the private text: with target A and "hi"
            // in the box, the box then reads "对A说:hi".
            m_privateTail = boxText();
            setBox("对" + m_targetName + "说:" + m_privateTail, true);
        } else {
            showHintDisabled();
        }
    } else {
        const std::string text = boxText();
        // The hint and the prefix belong to private talk and must not go out on a public channel.
        // Clearing also enables the box again, which the hint had disabled.
        if (startsWith(text, kHint) || startsWith(text, prefix())) setBox("", true);
    }
    std::string name = channelName(chosen);
    // The menu entry's own label is preferred as the button title; the built-in name serves when
    // there is none.
    if (auto* label = labelOf(nodeTip->getChildByTag(chosen))) name = label->getString();
    changeChannel(name, true);
}

void ChatLayer::tapPlayerList(engine::Touch* touch) {
    engine::Node* container = svPlayer->getContainer();
    if (!container) return;
    for (engine::Node* row : container->getChildren()) {
        engine::Node* add = row->getChildByTag(kTagAddControl);
        if (add && NodeHelpers::isVisible(add, true) && NodeHelpers::isTouchInside(add, touch, true)) {
            // The control lies inside the row, so it is tested first and the tap ends here;
            // otherwise it would also open a private chat. The id is kept for onAdd.
            m_selectedPlayer = row->getTag();
            return;
        }
        // A tap on the player already selected does nothing, which protects a text being written
        // to them. switchPanel sets the selection back to 0.
        if (NodeHelpers::isTouchInside(row, touch, true) && row->getTag() != m_selectedPlayer) {
            m_selectedPlayer = row->getTag();
            setPrivateChat(row->getTag());
            return;
        }
    }
}

void ChatLayer::tapMessageList(engine::Touch* touch) {
    engine::Node* container = svMsg->getContainer();
    if (!container) return;
    const Chat* line = nullptr;
    for (engine::Node* row : container->getChildren()) {
        if (NodeHelpers::isTouchInside(row, touch, true)) {
            // The row's tag is the line's tag. Chat looks it up in the world list, so a row whose
            // line is no longer there does not react.
            line = Chat::getInstance()->getChatWithTag(row->getTag());
            break;
        }
    }
    if (!line) return;
    const int sender = line->senderId;
    const std::string senderName = line->senderName;
    if (sender != m_targetId && sender != Player::getInstance()->playerId) {
        // Has to be taken before m_targetName changes, since prefix() is built from that name.
        const std::string previousPrefix = prefix();
        setBox("", true);
        m_targetId = sender;
        m_targetName = senderName;
        // A sender with a name and an id other than 0 becomes the private target. Anything else,
        // such as a system line, falls back to world, where changeChannel sets m_targetId to 0
        // again.
        if (!m_targetName.empty() && m_targetName != kSystemName && sender != 0 &&
            !startsWith(m_privateTail, previousPrefix)) {
            m_sendChannel = kChatPrivate;
            changeChannel(channelName(kChatPrivate), true);
            setBox("对" + m_targetName + "说:" + m_privateTail, true);
        } else {
            m_sendChannel = kChatWorld;
            changeChannel(channelName(kChatWorld), true);
        }
        return;
    }
    // Reached by a tap on a line of the current target or on one's own line. With a target set,
    // the box starts over with the bare prefix; without one nothing changes.
    if (!m_targetName.empty() && m_targetName != kSystemName && m_targetId != 0) {
        setBox(prefix(), true);
        m_sendChannel = kChatPrivate;
        changeChannel(channelName(kChatPrivate), true);
    }
}

// ---- rows

std::string ChatLayer::rowText(const Chat& line) {
    const std::string tag = "[" + line.channelName + "] ";
    if (line.channel == kChatPrivate) {
        // The receiver is tested first, so a private line one sent to oneself reads as received.
        // With A as sender and "hi" as text it ends in "A对我说:hi".
        if (line.receiverId == Player::getInstance()->playerId) return tag + line.senderName + "对我说:" + line.text;
        return tag + "我对" + line.receiverName + "说:" + line.text;
    }
    if (line.senderId == Player::getInstance()->playerId) return tag + "我说:" + line.text;
    if (line.senderId > 0) return tag + line.senderName + "说:" + line.text;
    // Sender ids of 0 or less get the name and a colon without "说"; makeRow gives the same lines
    // their own colour.
    return tag + line.senderName + ":" + line.text;
}

void ChatLayer::setChannelContentColor(int channel, engine::TextLabel* label) {
    if (!label) return;
    switch (channel) {
        case kChatCountry: label->setColor(kBlue); break;
        case kChatAlliance: label->setColor(kGreen); break;
        case kChatPrivate: label->setColor(kRed); break;
        default: label->setColor(kWhite); break;
    }
}

engine::Node* ChatLayer::makeRow(const Chat& line) {
    engine::Node* row = engine::LayoutReader::read(kRowFile, this);
    if (!row) return nullptr;
    // This tag is the link back to the line: tapMessageList finds the sender through it.
    row->setTag(line.tag);
    if (auto* label = labelOf(row->childAt(0))) {
        label->setString(rowText(line));
        // The sender decides before the channel does: a line with an id of 0 or less is orange in
        // whichever tab it appears.
        if (line.senderId <= 0)
            label->setColor(kOrange);
        else
            setChannelContentColor(line.channel, label);
    }
    return row;
}

// viewMsgPanelData, updateMsgPanel and layoutRows all take the step from here; with different
// values, appended rows would not meet those laid out earlier.
static float rowStep() { return PlatformServices::resourceRetina() ? ChatLayer::kRowHeight / 2 : ChatLayer::kRowHeight; }

void ChatLayer::layoutRows(const std::vector<engine::Node*>& rows, float height) {
    const float step = rowStep();
    // Rows are placed by their lower edge, counted down from the top. With a height of 300 and a
    // step of 50 the first stands at 250 and the sixth at 0.
    float y = height - step;
    for (engine::Node* row : rows) {
        row->setPosition(0, y);
        y -= step;
    }
}

// Returns a copy of the child list, so updateMsgPanel can remove rows from the container while it
// walks through the result.
std::vector<engine::Node*> ChatLayer::messageRows() const {
    std::vector<engine::Node*> rows;
    if (svMsg && svMsg->getContainer())
        for (engine::Node* n : svMsg->getContainer()->getChildren()) rows.push_back(n);
    return rows;
}

void ChatLayer::viewMsgPanelData(const std::list<Chat>& lines) {
    if (!svMsg) return;
    const engine::Size view = svMsg->getViewSize();
    const float step = rowStep();
    // At least the height of the view, so that a few lines stand at the top. With a view of 300
    // and a step of 50, four lines keep 300 and ten lines make 500.
    const float height = std::max(view.height, static_cast<float>(lines.size()) * step);
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(view.width, height));
    std::vector<engine::Node*> rows;
    for (const Chat& line : lines) {
        // A row that fails to load is left out of rows as well, so the layout leaves no gap
        // between the others.
        if (engine::Node* row = makeRow(line)) {
            container->addChild(row);
            rows.push_back(row);
        }
    }
    layoutRows(rows, height);
    svMsg->setContainer(container);
    // At 0 the lower end of the container is on view, which is where the newest line stands.
    container->setPosition(0, 0);
    svMsg->updateInset();
}

void ChatLayer::updateMsgPanel(const Chat& line, int channel) {
    if (!svMsg || !svMsg->getContainer()) return;
    // The world tab takes a line of any channel, the other tabs only lines of their own. Lines
    // turned away here still appear when their tab is opened, as it is built from the lists.
    if (m_viewTab != kChatWorld && m_viewTab != channel) return;
    engine::Node* container = svMsg->getContainer();
    const engine::Size view = svMsg->getViewSize();
    const float step = rowStep();
    engine::Node* row = makeRow(line);
    if (!row) return;
    std::vector<engine::Node*> rows = messageRows();
    if (rows.empty()) {
        const float height = std::max(view.height, step);
        container->setContentSize(engine::Size(view.width, height));
        container->addChild(row);
        row->setPosition(0, height - step);
    } else if (rows.size() + 1 >= kRowLimit) {
        // The panel keeps no more rows than the lists do: the oldest go, the rest are laid out again.
        const size_t drop = std::min(kRowTrim, rows.size());
        for (size_t i = 0; i < drop; ++i) container->removeChild(rows[i], true);
        // The copy still points to the rows just removed, which may be gone by now, so they have
        // to leave it before layoutRows uses it.
        rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(drop));
        container->addChild(row);
        rows.push_back(row);
        const float height = std::max(view.height, static_cast<float>(rows.size()) * step);
        container->setContentSize(engine::Size(view.width, height));
        layoutRows(rows, height);
    } else {
        const float oldHeight = container->getContentSize().height;
        const float height = std::max(view.height, static_cast<float>(rows.size() + 1) * step);
        // While the rows fit the view the height does not change and the rise is 0. With a view of
        // 300, a step of 50 and six rows, a seventh makes the height 350: the old rows rise by 50,
        // the lowest to 50, and the new one goes in at 0.
        const float rise = height - oldHeight;
        float lowest = rows.front()->getPositionY();
        for (engine::Node* r : rows) {
            r->setPositionY(r->getPositionY() + rise);
            lowest = std::min(lowest, r->getPositionY());
        }
        container->addChild(row);
        row->setPosition(0, lowest - step);
        container->setContentSize(engine::Size(view.width, height));
    }
    // Each new line scrolls the list back to its end, even if the player had scrolled up to older
    // lines.
    container->setPosition(0, 0);
    svMsg->updateInset();
}

// ---- player lists

void ChatLayer::loadFriendList() { loadPlayers(Chat::getInstance()->friends, true); }
void ChatLayer::loadOnlineList() { loadPlayers(Chat::getInstance()->online, false); }

// Both lists share this builder; the flag selects which of the row's fields are shown. Players
// appear in ascending order of id, the order of the map.
void ChatLayer::loadPlayers(const std::map<int32_t, S_FriendInfo>& players, bool friends) {
    if (!svPlayer) return;
    const engine::Size view = svPlayer->getViewSize();
    const float step = PlatformServices::resourceRetina() ? kPlayerRowHeight / 2 : kPlayerRowHeight;
    const float height = std::max(static_cast<float>(players.size()) * step, view.height);
    engine::Node* container = engine::Node::create();
    container->setAnchorPoint(engine::Point(0, 0));
    container->setContentSize(engine::Size(view.width, height));
    int i = 0;
    for (const auto& [id, p] : players) {
        engine::Node* row = engine::LayoutReader::read(kPlayerRowFile, this);
        if (!row) continue;
        // Counted only after the row has loaded, so a failed row leaves no gap.
        ++i;
        row->setPosition(0, height - step * static_cast<float>(i));
        // The player id becomes the row's tag, which tapPlayerList passes on to setPrivateChat and
        // onAdd.
        container->addChild(row, 1, id);
        if (auto* l = labelOf(row->getChildByTag(kTagName))) l->setString(p.name + "(Lv" + std::to_string(p.level) + ")");
        if (auto* l = labelOf(row->getChildByTag(kTagNumber))) l->setString(std::to_string(p.number));
        engine::Node* seen = row->getChildByTag(kTagLastSeen);
        engine::Node* second = row->getChildByTag(kTagSecondText);
        engine::Node* add = row->getChildByTag(kTagAddControl);
        if (seen) seen->setVisible(friends);
        if (second) second->setVisible(!friends);
        // Only the online list offers adding. tapPlayerList tests the control's visibility, so in
        // the friend list a tap on that spot counts as a tap on the row.
        if (add) add->setVisible(!friends);
        if (friends) {
            if (auto* l = labelOf(seen)) {
                // A value of 0 or less means online now; a positive one is the number of seconds
                // since.
                l->setString(p.lastSeen <= 0 ? "在线" : lastSeenText(p.lastSeen));
                l->setColor(p.lastSeen <= 0 ? kGreen : kWhite);
            }
        } else if (auto* l = labelOf(second)) {
            l->setString(p.secondText);
        }
    }
    svPlayer->setContainer(container);
    // Shows the upper end first, unlike the message list: with a view of 300 and a height of 500
    // the container goes to -200.
    container->setPosition(0, view.height - height);
    svPlayer->updateInset();
}

// ---- tabs and channels

engine::Button* ChatLayer::tabButton(int tab) const {
    switch (tab) {
        case kChatWorld: return btnViewWorld;
        case kChatCountry: return btnViewCountrie;
        case kChatAlliance: return btnViewAllance;
        case kChatPrivate: return btnViewPrivate;
        default: return nullptr;
    }
}

bool ChatLayer::playerPanelOpen() const { return nodeFriend && nodeFriend->isVisible(); }

bool ChatLayer::menuOpen() const {
    // The menu's position is its only state. The exact comparison works because onChangeChannel
    // sets this very height when it opens the menu.
    return nodeTip && btnChangeChannel && nodeTip->getPositionY() == btnChangeChannel->getContentSize().height;
}

void ChatLayer::movePlayerPanel(bool open) {
    if (!nodeFriend || !btnFriends) return;
    engine::Node* first = nodeFriend->childAt(0);
    const float width = first ? first->getContentSize().width : 0.f;
    // The button moves relative to where it stands, so opening twice in a row would shift it
    // twice. Callers therefore check playerPanelOpen() or close the panel first.
    btnFriends->setPositionX(btnFriends->getPositionX() + (open ? -width : width));
    nodeFriend->setVisible(open);
}

void ChatLayer::switchPanel(int tab) {
    // The same tab again changes nothing: the lines are not rebuilt and a text in the box
    // survives.
    if (tab == m_viewTab) return;
    m_selectedPlayer = 0;
    // The disabled button marks the tab on view, so the old one is enabled before m_viewTab
    // changes.
    if (engine::Button* old = tabButton(m_viewTab)) old->setEnabled(true);
    if (playerPanelOpen()) movePlayerPanel(false);
    m_viewTab = tab;
    if (engine::Button* now = tabButton(tab)) now->setEnabled(false);
    Chat* chat = Chat::getInstance();
    if (tab >= kChatWorld && tab <= kChatAlliance) {
        // Opening a public tab also directs sending there. The private tab leaves m_sendChannel
        // alone and opens the player panel, where a partner can be picked.
        m_sendChannel = tab;
        // An alliance id of 0 means no alliance. The tab opens all the same; onSendMsg is what
        // refuses the text.
        if (tab == kChatAlliance && Player::getInstance()->allianceId == 0)
            FloatingTip::flyTip(this, kNoAlliance, kRed, 20.f);
    } else if (tab == kChatPrivate) {
        movePlayerPanel(true);
    }
    // The private tab keeps the box, because its callers may have put the prefix there before
    // switching.
    if (tab != kChatPrivate) setBox("", true);
    switch (tab) {
        case kChatCountry: viewMsgPanelData(chat->getChatFromCountrie()); break;
        case kChatAlliance: viewMsgPanelData(chat->getChatFromAllance()); break;
        case kChatPrivate: viewMsgPanelData(chat->getChatFromPrivate()); break;
        default: viewMsgPanelData(chat->getChatFromWorld()); break;
    }
}

void ChatLayer::changeChannel(const std::string& name, bool switchView) {
    // m_sendChannel must hold the new channel before the call: with a public one still in it, a
    // private target just chosen would be lost here. Only the id is reset; the name stays.
    if (m_sendChannel != kChatPrivate) m_targetId = 0;
    if (btnChangeChannel) btnChangeChannel->setTitleForState(name, engine::kControlStateNormal);
    if (switchView) {
        switchPanel(m_sendChannel);
        // A private channel needs the player list, so the friend list is requested at once.
        if (m_sendChannel == kChatPrivate) onFriend(nullptr, 0);
    }
    if (svMsg) TouchSwitch::setAcceptTouch(svMsg, true, false);
}

void ChatLayer::onViewWorld(engine::Object*, unsigned) {
    // switchPanel sets the sending channel too; the title follows, so that the button names the
    // channel a text will go to.
    switchPanel(kChatWorld);
    if (btnChangeChannel) btnChangeChannel->setTitleForState(channelName(kChatWorld), engine::kControlStateNormal);
}
void ChatLayer::onViewCountrie(engine::Object*, unsigned) {
    switchPanel(kChatCountry);
    if (btnChangeChannel) btnChangeChannel->setTitleForState(channelName(kChatCountry), engine::kControlStateNormal);
}
void ChatLayer::onViewAllance(engine::Object*, unsigned) {
    switchPanel(kChatAlliance);
    if (btnChangeChannel) btnChangeChannel->setTitleForState(channelName(kChatAlliance), engine::kControlStateNormal);
}
void ChatLayer::onViewPrivate(engine::Object*, unsigned) {
    switchPanel(kChatPrivate);
    if (btnChangeChannel) btnChangeChannel->setTitleForState(channelName(kChatPrivate), engine::kControlStateNormal);
    // Requests the friend list even if the tab was already on view, as switchPanel returns early
    // in that case.
    onFriend(nullptr, 0);
}

void ChatLayer::onChangeChannel(engine::Object*, unsigned) {
    if (!nodeTip || !btnChangeChannel) return;
    nodeTip->setPositionX(btnChangeChannel->getPositionX());
    // Toggles the menu between its closed place and the button's upper edge, the height menuOpen()
    // tests for.
    nodeTip->setPositionY(menuOpen() ? kMenuClosedY : btnChangeChannel->getContentSize().height);
}

void ChatLayer::setPrivateChat(int playerId) {
    Chat* chat = Chat::getInstance();
    // The id comes from the list on view, so the name is looked up in the same one. If the player
    // is no longer in it, the earlier name stays.
    const auto& players = m_friendListShown ? chat->friends : chat->online;
    const auto it = players.find(playerId);
    if (it != players.end()) m_targetName = it->second.name;
    m_targetId = playerId;
    setBox("", true);
    // Comes before changeChannel, which would otherwise reset the target id set above.
    m_sendChannel = kChatPrivate;
    changeChannel(channelName(kChatPrivate), true);
    setBox("对" + m_targetName + "说:" + m_privateTail, true);
}

// ---- the box and sending

std::string ChatLayer::prefix() const { return "对" + m_targetName + "说:"; }

std::string ChatLayer::boxText() const { return m_editBox ? m_editBox->getText() : std::string(); }

void ChatLayer::setBox(const std::string& text, bool enabled) {
    if (!m_editBox) return;
    m_editBox->setText(text);
    m_editBox->setEnabled(enabled);
}

void ChatLayer::showHintDisabled() { setBox(kHint, false); }

void ChatLayer::onSendMsg(engine::Object*, unsigned) {
    const std::string text = boxText();
    if (text.empty()) {
        tipOnScene(kEmptyText, 18.f);
        return;
    }
    const std::string head = prefix();
    // The prefix must still stand unchanged at the start; if the player edited it, the text no
    // longer counts as addressed.
    const bool addressed = m_sendChannel == kChatPrivate && startsWith(text, head);
    // The prefix is cut off before filtering, so a listed word inside the partner's name cannot
    // spoil it. "对A说:hi" leaves "hi" to be filtered and sent.
    const std::string filtered = filterWords(addressed ? text.substr(head.size()) : text, kWordFile);
    Player* me = Player::getInstance();
    switch (m_sendChannel) {
        case kChatWorld:
            ChatRequests::get()->sendChatWorld(me->playerId, me->name, filtered);
            setBox("", true);
            return;
        case kChatCountry:
            ChatRequests::get()->sendChatCountrie(me->countryId, me->playerId, me->name, filtered);
            setBox("", true);
            return;
        case kChatAlliance:
            if (me->allianceId != 0) {
                ChatRequests::get()->sendChatAlliance(me->allianceId, me->playerId, me->name, filtered);
            } else {
                FloatingTip::flyTip(this, kNoAlliance, kRed, 20.f);
            }
            // The box is emptied in both cases, whether the text was sent or refused for lack of
            // an alliance.
            setBox("", true);
            return;
        default: break;
    }
    // From here on only the private channel is left. Without an intact prefix there is no
    // receiver, and the box stays disabled with the hint until a partner is chosen.
    if (!addressed) {
        tipOnScene(kNoReceiver, 18.f);
        showHintDisabled();
        return;
    }
    // The bare prefix is not an empty box, so the first check let it through; it is caught here.
    if (text == head) {
        tipOnScene(kEmptyText, 18.f);
        return;
    }
    ChatRequests::get()->sendChatPrivate(m_targetId, me->playerId, m_targetName, me->name, filtered);
    // The prefix goes back into the box, so the next line to the same partner can be typed
    // straight away.
    setBox(head, true);
}

// ---- the player panel

void ChatLayer::onFriends(engine::Object*, unsigned) {
    // While the panel is open the message list takes no touches, so a drag over the player list
    // does not scroll both; closing gives them back.
    if (playerPanelOpen()) {
        movePlayerPanel(false);
        if (svMsg) TouchSwitch::setAcceptTouch(svMsg, true, false);
        return;
    }
    onFriend(nullptr, 0);
    movePlayerPanel(true);
    if (svMsg) TouchSwitch::setAcceptTouch(svMsg, false, false);
}

void ChatLayer::onFriend(engine::Object*, unsigned) {
    if (btnFriend) btnFriend->setEnabled(false);
    if (btnOnline) btnOnline->setEnabled(true);
    // Tells setPrivateChat which of the two maps the tapped rows belong to, so it has to change
    // together with the buttons.
    m_friendListShown = true;
    ChatRequests::get()->sendFriendList(1, 15);
}

void ChatLayer::onOnline(engine::Object*, unsigned) {
    if (btnFriend) btnFriend->setEnabled(true);
    if (btnOnline) btnOnline->setEnabled(false);
    m_friendListShown = false;
    ChatRequests::get()->sendOnlineList(1, 15);
}

void ChatLayer::onAdd(engine::Object*, unsigned) {
    if (!nodeAdd || nodeAdd->isVisible()) return;
    const auto& online = Chat::getInstance()->online;
    const auto it = online.find(m_selectedPlayer);
    // The name comes from the online list, the only one whose rows offer adding; with no player
    // selected or one no longer listed, the question does not open.
    if (it == online.end()) return;
    if (auto* l = labelOf(nodeAdd->getChildByTag(kTagAddLabel))) l->setString(it->second.name);
    nodeAdd->setVisible(true);
    // While the question is open only nodeAdd takes touches, so the selection it refers to cannot
    // change; onAddCancle gives them back to the window.
    TouchSwitch::setAcceptTouch(this, false, false);
    TouchSwitch::setAcceptTouch(nodeAdd, true, true);
}

void ChatLayer::onAddConfirm(engine::Object*, unsigned) {
    ChatRequests::get()->sendFriendAdd(m_selectedPlayer);
    // Closing is the same for yes and no, so the confirm path ends in the cancel handler.
    onAddCancle(nullptr, 0);
}

void ChatLayer::onAddCancle(engine::Object*, unsigned) {
    if (nodeAdd) nodeAdd->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, false);
}

void ChatLayer::onClose(engine::Object*, unsigned) {
    Chat::getInstance()->rememberedChannel = m_sendChannel;
    // The league-war layer keeps its own flag for an open chat. The parent must be asked before
    // removeFromParent.
    if (auto* war = dynamic_cast<LeagueWarLayer*>(getParent())) war->chatOpen = false;
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    if (m_editBox) m_editBox->setVisible(false);
    // The layer below gets its touches back before the window leaves; detaching comes last, as it
    // may release this object.
    if (engine::Node* layer = response::runningLayer()) TouchSwitch::setAcceptTouch(layer, true, true);
    removeFromParent();
}

// ---- the word filter

std::vector<std::string> ChatLayer::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at the same place again and again, and the loop below
    // would never end.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The added separator closes the last piece, so it needs no case of its own. "a,,b" gives "a",
    // "" and "b"; an empty text gives one empty piece.
    const std::string s = text + separator;
    size_t start = 0;
    for (size_t at = s.find(separator); at != std::string::npos; at = s.find(separator, start)) {
        pieces.push_back(s.substr(start, at - start));
        start = at + separator.size();
    }
    return pieces;
}

std::string ChatLayer::filterWords(const std::string& text, const std::string& fileName) {
    WordList& list = wordList();
    // The list is read again only when another file name is asked for.
    if (!list.loaded || list.file != fileName) {
        list.file = fileName;
        list.loaded = true;
        list.words.clear();
        std::string data;
        if (engine::FileUtils::getInstance()->getData(fileName, data)) {
            // A byte-order mark some editors write is no part of the first word.
            if (data.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) data.erase(0, kByteOrderMark.size());
            // Every line holds words separated by ","; line ends (LF or CR LF) are no part of a word.
            // A word that is not whole UTF-8 characters would mask part of a character and leave
            // broken bytes in the text: it is left out.
            for (const std::string& line : split(data, "\n")) {
                std::string clean = line;
                clean.erase(std::remove(clean.begin(), clean.end(), '\r'), clean.end());
                for (std::string& w : split(clean, ","))
                    if (!w.empty() && engine::isValidUtf8(w)) list.words.push_back(std::move(w));
            }
        }
    }
    std::string out = text;
    const std::string mask = kMask;
    // Goes from the last word to the first, so a later entry wins where words overlap. With "ab"
    // before "abc" in the file, "abc" is masked whole; the other way round a "c" would remain.
    for (auto w = list.words.rbegin(); w != list.words.rend(); ++w) {
        for (size_t at = out.find(*w); at != std::string::npos; at = out.find(*w, at)) {
            out.replace(at, w->size(), mask);
            // The search goes on behind the mask, since a listed word that occurs in the mask
            // itself would otherwise be replaced without end. The mask has one fixed length,
            // whatever the word's.
            at += mask.size();
        }
    }
    return out;
}
