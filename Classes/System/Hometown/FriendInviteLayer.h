#pragma once
// The invitation panel ("option-friendInvite.ccbi", tag 1114 at z 12): the own promotion code, the
// friends bound to it with their level gifts, the rules page and the bind form (or, once bound, the
// data of the player bound to).
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Gift/GiftMessages.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class EditBox;
class ScrollView;
}  // namespace engine

inline constexpr int kTagFriendInviteLayer = 1114;

// One claimable friend gift, hung on its icon.
struct S_FriendGiftRecord {
    int32_t friendId = 0;
    int32_t level = 0;
    int32_t claimed = 0;  // claimed gifts of that friend when the row was built
    int32_t giftCount = 0;
};

class FriendInviteLayer : public PlatformLayer,
                          public engine::MemberBinder,
                          public engine::SelectorResolver,
                          public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "option-friendInvite.ccbi";
    static constexpr const char* kRowFile = "option-friendItem.ccbi";
    static constexpr const char* kLoaderName = "FriendInviteLayer";
    static constexpr const char* kTickAnimationFile = "lingqvduigou.xml";
    static constexpr const char* kTickAnimation = "lingqvduigou";
    static constexpr int kTouchPriority = 2;
    static constexpr int kHeroCardTag = 103;
    // `nodeInvite` children by tag.
    static constexpr int kTagCode = 1, kTagRulesArea = 2, kTagRules = 3, kTagBindTip = 6;
    // Bind tip children by tag, and inside them.
    static constexpr int kTagBindForm = 8, kTagBound = 9, kTagCodePlaceholder = 10;
    static constexpr int kFirstBindCell = 3, kLastBindCell = 6, kBindFormCloser = 7;
    static constexpr int kBoxLength = 16;
    // Friend row children by position.
    static constexpr int kRowProgress = 0, kRowFriend = 1, kRowFirstGift = 2;
    static constexpr int kGiftIcon = 1, kGiftLevel = 2, kGiftClaimed = 3, kGiftLocked = 4;

    static FriendInviteLayer* create() { return engine::createAutoreleased<FriendInviteLayer>(); }
    static FriendInviteLayer* layer();
    ~FriendInviteLayer() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Fills the code and the friend list (friends as the bind list reply keeps them).
    void updateFriend(int32_t ownCode, const std::vector<S_PlayerGiftList>& friends);
    // Fills the bind tip.
    void updateBindInfo(const PacketBindInfo& info);
    // Marks the gift of that icon claimed.
    void showAnimation(engine::Node* icon);
    // Marks the oldest claim still waiting for its reply; false when none waits.
    bool markOldestClaim();
    // Forgets the oldest claim waiting (its request was refused).
    void dropOldestClaim();
    void createEditbox();

    void onBind(engine::Object*, unsigned);
    void onConfirm(engine::Object*, unsigned);
    void onInvite(engine::Object* sender, unsigned);
    void onClose(engine::Object*, unsigned);
    void onCloseBindTip(engine::Object*, unsigned);
    void onCloseRegulation(engine::Object*, unsigned);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::EditBox* getEbNumber() const { return m_box; }
    engine::Node* getSprTmp() const { return m_lastIcon; }
    float getDeltaX() const { return m_deltaX; }
    void setDeltaX(float dx) { m_deltaX = dx; }
    int32_t ownCode() const { return m_ownCode; }
    size_t pendingClaims() const { return m_pending.size(); }
    // The record a gift icon carries (null: not claimable).
    const S_FriendGiftRecord* recordOf(const engine::Node* icon) const;

    engine::Button* btnReward = nullptr;
    engine::ScrollView* svFriend = nullptr;
    engine::Node *nodeInvite = nullptr, *wupinItem = nullptr, *heroDetail = nullptr;

private:
    engine::Node* bindTip() const;
    engine::Node* bindForm() const;
    void closeBindTip();
    void claimAt(engine::Touch* touch);
    void showBindGiftInfo(engine::Touch* touch);
    std::map<int32_t, S_FriendGiftRecord> m_records;  // by level, the first claimable of each
    std::map<const engine::Node*, std::unique_ptr<S_FriendGiftRecord>> m_iconRecords;
    std::deque<engine::Node*> m_pending;  // icons of the claims sent, oldest first
    engine::EditBox* m_box = nullptr;
    engine::Node* m_lastIcon = nullptr;
    int32_t m_ownCode = -1;
    float m_deltaX = 0;
    bool m_didLoad = false;
};
