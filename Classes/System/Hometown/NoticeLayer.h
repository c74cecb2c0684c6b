#pragma once
// The activity-notice panel ("Notice.ccbi", tag 1062): the player model's notices one below the other,
// the first on top, a fixed footer at the bottom; reward pop-ups and the claim buttons.
#include <string>

#include "Platform/PlatformLayer.h"
#include "Protocol/Player/Notice.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
}  // namespace engine

inline constexpr int kTagNoticeLayer = 1062;

class NoticeLayer : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Notice.ccbi";
    static constexpr const char* kRowFile = "option-notice.ccbi";
    static constexpr const char* kFooterFile = "option-notice2.ccbi";
    static constexpr const char* kLoaderName = "NoticeLayer";
    static constexpr int kTouchPriority = 4;
    // What a reward's select button opens.
    static constexpr int kMarkerEquipment = 88;
    static constexpr int kMarkerHero = 89;
    // Row children by position.
    static constexpr int kRowId = 0, kRowTitle = 2, kRowSecond = 4, kRowText = 6, kRowRewardTitle = 7,
                         kRowRewards = 8, kRowExtra = 9, kRowClaim = 11;
    // Reward cell children by position.
    static constexpr int kCellButton = 0, kCellIcon = 1, kCellFrame = 2, kCellNameMark = 3, kCellCount = 4;
    // Claim part children by position.
    static constexpr int kClaimFirst = 1, kClaimSecond = 3, kClaimButton = 4;
    // The text's measuring font and width.
    static constexpr float kTextFontSize = 24.f, kTextFontSizeRetina = 12.f;
    static constexpr float kTextWidth = 620.f, kTextWidthRetina = 310.f;

    static NoticeLayer* create() { return engine::createAutoreleased<NoticeLayer>(); }
    static NoticeLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // One row of the list, built with the panel as the owner of its buttons; null when the row
    // layout cannot be read.
    engine::Node* nodeFromNotice(const S_Notice& notice);
    // The marker a reward's select button carries (0 when none).
    static int markerOf(const engine::Node* button);

    void onSelect(engine::Object* sender, unsigned);
    void onConfirm(engine::Object*, unsigned);
    void onGetRewards(engine::Object* sender, unsigned);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::ScrollView* svList = nullptr;
    engine::Node *nodeWarrior = nullptr, *nodeItem = nullptr, *nodeEquip = nullptr;

private:
    void buildList();
    void fillReward(engine::Node* cell, const S_NoticeReward& reward);
    bool m_didLoad = false;
};
