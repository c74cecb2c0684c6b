#pragma once
// The chat panel: four view tabs over one message list, a channel button with its menu, the message
// box and send button, and a slide-out player panel (friends, players online) from which a private
// chat starts or a friend is added. Outgoing text passes the word filter. Openers add the panel to
// the running scene's first child at z 12 with tag kTagChatLayer, touches of that layer off.
#include <list>
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "System/Chat/Chat.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
class TextLabel;
class Touch;
}  // namespace engine
class EditBoxAdditions;

inline constexpr int kTagChatLayer = 1019;

class ChatLayer : public PlatformLayer,
                  public engine::MemberBinder,
                  public engine::SelectorResolver,
                  public engine::LoadListener {
public:
    static constexpr float kRowHeight = 30.f;
    static constexpr float kPlayerRowHeight = 66.f;
    static constexpr int kTouchPriority = 2;
    // An open panel keeps at most this many rows; reaching it drops the oldest kRowTrim, as the lists do.
    static constexpr size_t kRowLimit = Chat::kListLimit;
    static constexpr size_t kRowTrim = Chat::kTrim;
    static constexpr int kMaxTextLength = 40;
    static constexpr const char* kWordFile = "pingbi.txt";
    static constexpr float kMenuClosedY = -320.f;

    static ChatLayer* create();
    static ChatLayer* layer();
    ~ChatLayer() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // One new line: a row when the view tab is 1 or the line's channel.
    virtual void updateMsgPanel(const Chat& line, int channel);
    // Rebuilds the message list from the lines, oldest first from the top.
    virtual void viewMsgPanelData(const std::list<Chat>& lines);
    virtual void loadFriendList();
    virtual void loadOnlineList();
    void switchPanel(int tab);
    void changeChannel(const std::string& name, bool switchView);
    void setPrivateChat(int playerId);
    static void setChannelContentColor(int channel, engine::TextLabel* label);
    // Every listed word of the file (read again when the name changes) replaced by "＊＊".
    static std::string filterWords(const std::string& text, const std::string& fileName);
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    // The text a message row shows.
    static std::string rowText(const Chat& line);

    // Buttons.
    void onViewWorld(engine::Object*, unsigned);
    void onViewCountrie(engine::Object*, unsigned);
    void onViewAllance(engine::Object*, unsigned);
    void onViewPrivate(engine::Object*, unsigned);
    void onSendMsg(engine::Object*, unsigned);
    void onChangeChannel(engine::Object*, unsigned);
    void onClose(engine::Object*, unsigned);
    void onFriend(engine::Object*, unsigned);
    void onOnline(engine::Object*, unsigned);
    void onAdd(engine::Object*, unsigned);
    void onAddConfirm(engine::Object*, unsigned);
    void onAddCancle(engine::Object*, unsigned);
    void onFriends(engine::Object*, unsigned);

    // Touches.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // State, readable by tests.
    int viewTab() const { return m_viewTab; }
    int sendChannel() const { return m_sendChannel; }
    int privateTargetId() const { return m_targetId; }
    const std::string& privateTargetName() const { return m_targetName; }
    int selectedPlayer() const { return m_selectedPlayer; }
    bool playerPanelOpen() const;
    bool menuOpen() const;
    EditBoxAdditions* editBox() const { return m_editBox; }
    // The message rows, oldest first.
    std::vector<engine::Node*> messageRows() const;

    engine::ScrollView* svMsg = nullptr;
    engine::Node* nodeTip = nullptr;
    engine::Button* btnViewWorld = nullptr;
    engine::Button* btnViewCountrie = nullptr;
    engine::Button* btnViewAllance = nullptr;
    engine::Button* btnViewPrivate = nullptr;
    engine::Button* btnChangeChannel = nullptr;
    engine::Node* sprContent = nullptr;
    engine::Node* nodeFriend = nullptr;
    engine::Node* nodeAdd = nullptr;
    engine::ScrollView* svPlayer = nullptr;
    engine::Button* btnFriend = nullptr;
    engine::Button* btnOnline = nullptr;
    engine::Button* btnFriends = nullptr;

private:
    engine::Button* tabButton(int tab) const;
    engine::Node* makeRow(const Chat& line);
    static void layoutRows(const std::vector<engine::Node*>& rows, float height);
    void loadPlayers(const std::map<int32_t, S_FriendInfo>& players, bool friends);
    void movePlayerPanel(bool open);
    void showHintDisabled();
    void sendPrivate(const std::string& filtered);
    std::string prefix() const;
    void tapMenu(engine::Touch* touch);
    void tapPlayerList(engine::Touch* touch);
    void tapMessageList(engine::Touch* touch);
    std::string boxText() const;
    void setBox(const std::string& text, bool enabled);

    int m_viewTab = 0;
    int m_sendChannel = 0;
    int m_targetId = 0;
    std::string m_targetName;
    std::string m_privateTail;
    int m_selectedPlayer = 0;
    bool m_friendListShown = true;
    bool m_didLoad = false;
    EditBoxAdditions* m_editBox = nullptr;
};
