#pragma once
// The official activities panel ("OfficalActivity.ccbi", tag 1115 at z 12 on the home screen): the
// recharge activity, the wonderful activities, the gift-code exchange and the announcements, each
// tab filled from its own reply.
#include <deque>
#include <set>
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class EditBox;
class ScrollView;
}  // namespace engine

class PacketActivityRechargeInfo;
class PacketActivityWonderfulInfo;
class PacketAnnouncementInfo;
class PacketGiftCode;

inline constexpr int kTagOfficalLayer = 1115;

class OfficalLayer : public PlatformLayer,
                     public engine::MemberBinder,
                     public engine::SelectorResolver,
                     public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "OfficalActivity.ccbi";
    static constexpr const char* kRechargeRowFile = "option-rechargeAct.ccbi";
    static constexpr const char* kNiceRowFile = "option-nice.ccbi";
    static constexpr const char* kExchangeFile = "option-exchange.ccbi";
    static constexpr const char* kAnnounceRowFile = "option-announce.ccbi";
    static constexpr const char* kLoaderName = "OfficalLayer";
    static constexpr int kTouchPriority = 2;
    static constexpr int kHeroCardTag = 103;
    static constexpr int kExchangeArea = 20;  // the panel's child position
    static constexpr int kTagRechargeContent = 1141, kTagNiceContent = 1142, kTagAnnounceContent = 1144;
    static constexpr int kTagCodeBox = 13;
    static constexpr int kCodeLength = 20;
    static constexpr float kRowGap = 5.f;
    static constexpr float kRechargeHeight = 400.f;
    // Recharge row children by position.
    static constexpr int kRechargeDecorations = 1, kRechargeThreshold = 9, kRechargeClaim = 11, kRechargeBuy = 12,
                         kRechargeSlots = 13, kRechargeSlotCount = 4, kDecorationCount = 5;
    // Wonderful row (and gift-code row) children by position.
    static constexpr int kNicePicture = 1, kNiceClaim = 2, kNiceTitle = 3, kNiceText = 4;
    // Exchange node children.
    static constexpr int kExchangeBoxSpot = 1, kExchangeButton = 2, kExchangeList = 3;
    // Announcement row children by position.
    static constexpr int kAnnounceTitle = 1, kAnnounceText = 2, kAnnouncePicture = 3;
    static constexpr size_t kMaxPictureName = 64;

    static OfficalLayer* create() { return engine::createAutoreleased<OfficalLayer>(); }
    static OfficalLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void updateRechargeData(PacketActivityRechargeInfo* message, engine::Node* layer);
    void updateNiceData(PacketActivityWonderfulInfo* message, engine::Node* layer);
    void updateExchangeData(PacketGiftCode* message, engine::Node* layer);
    void updateAnnounceData(PacketAnnouncementInfo* message, engine::Node* layer);
    // Marks the row of a granted gift code claimed while the exchange tab shows.
    void markGiftCodeClaimed(int32_t giftId);

    // The last claim button pressed.
    engine::Button* getBtnTmp() const { return btnTmp; }
    // The oldest claim of the request (23505 or 23506) still waiting for its reply, taken off the
    // queue; null when none waits.
    engine::Button* takeOldestClaim(int requestId);

    // An announcement picture name that may become a path and an address: letters, digits, '.', '_'
    // and '-', at most 64 bytes, no leading '.'.
    static bool isSafePictureName(const std::string& name);
    // Forgets the pictures asked for in this run (tests).
    static void forgetRequestedPictures();

    void onRecharge(engine::Object*, unsigned);
    void onNice(engine::Object*, unsigned);
    void onExchange(engine::Object*, unsigned);
    void onAnounce(engine::Object*, unsigned);
    void onClose(engine::Object*, unsigned);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Node* exchangeArea() { return childAt(kExchangeArea); }
    engine::EditBox* codeBox() const { return m_codeBox; }
    int shownContent() const { return m_content; }
    bool ownScene = false;

    engine::Button *btnRecharge = nullptr, *btnNice = nullptr, *btnExchange = nullptr, *btnAnounce = nullptr;
    engine::ScrollView* svList = nullptr;
    engine::Node *btnsNode = nullptr, *nodeItem = nullptr, *heroDetail = nullptr;
    engine::Button* btnTmp = nullptr;

private:
    engine::Node* homeLayer();
    void startTab(int requestId);
    void hidePopups();
    void resetList(bool vertical, int contentTag);
    void clearExchange(bool visible);
    void tapRecharge(engine::Touch* touch);
    void tapNice(engine::Touch* touch);
    void tapExchange(engine::Touch* touch);
    void showPicture(engine::Node* placeholder, const std::string& name);
    std::deque<engine::Button*> m_rechargeClaims;
    std::deque<engine::Button*> m_niceClaims;
    engine::EditBox* m_codeBox = nullptr;
    int m_content = 0;
    bool m_didLoad = false;
};
