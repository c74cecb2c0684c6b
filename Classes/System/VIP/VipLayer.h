#pragma once
// The VIP panel ("vip.ccbi"): the player's VIP level, the gold still to recharge for the next one as
// a bar and a line, and one page per level (1 to 10) with what it grants. Its recharge button opens
// the recharge panel by the common opening rule.
//
// Pages stand one view width W apart; a released drag snaps to the nearer page start. The level is
// taken as 1 to 10 for the page position and the dots, and the dots follow the view width too.
//
// Touch: targeted at priority 2, not swallowing; claimed while visible and switched on.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
class TextLabel;
}  // namespace engine

inline constexpr int kTagVipLayer = 1046;

class VipLayer : public PlatformLayer,
                 public engine::MemberBinder,
                 public engine::SelectorResolver,
                 public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "vip.ccbi";
    static constexpr const char* kLoaderName = "VipLayer";
    static constexpr int kTouchPriority = 2;
    static constexpr int kZPanel = 10;
    static constexpr int kPages = 10;
    static constexpr float kCheckInterval = 0.1f;
    static constexpr float kSnapSpeed = 300.f;    // units per second
    static constexpr float kMovingSpeed = 2.f;    // a fling step above this is still moving

    static VipLayer* create();
    // Reads "vip"; null when the file cannot be read.
    static VipLayer* layer();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;

    // Texts, bar and page position from VipInfo, the player and the VIP table.
    void setVipInfo();
    // Builds the ten pages.
    void setScrollView();
    // Lights the dot of page i.
    void setTabSprite(int page);
    // The dot of a content offset x (a positive x leaves it).
    void setPageTab(float x);
    // The page of a content offset x; -1 for a positive one.
    int pageOfOffset(float x) const;
    // Snaps the pages once the view has nearly stopped.
    void adjustScrollView(float dt);

    void onClose(engine::Object* sender, unsigned event);
    void onRecharge(engine::Object* sender, unsigned event);

    int litDot() const { return m_litDot; }
    int pageWidth() const { return m_width; }

    engine::ScrollView* svDescript = nullptr;
    engine::Node* nodeTab = nullptr;
    engine::TextLabel* ttfisVip = nullptr;
    engine::TextLabel* ttfTips = nullptr;
    engine::TextLabel* ttfGold = nullptr;
    engine::Node* spr9Pro = nullptr;
    engine::Node* spr9Bg = nullptr;

private:
    // The page of the player's VIP level, 0 to 9.
    static int pageOfLevel();
    void showPageOfLevel();

    engine::Node* m_container = nullptr;
    int m_width = 0;
    int m_litDot = -1;
    bool m_didLoad = false;
};
