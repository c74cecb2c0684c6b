#pragma once
// The shop ("shop.ccbi"): five tabs (1 equipment, 2 heroes, 3 props, 4 black market, 5 army) whose
// offers the server sends; pages of eight cells ("option-shop.ccbi"), a detail box for a tapped
// cell, a count box and the purchase. The black market rotates on a countdown and carries one more
// cell that buys an immediate rotation for gold. Everything shown comes from ShopInfo.
//
//   building (busy, touches refused) --reply--> shown --tab / rotation--> building
//
// A load that fails or goes unanswered never locks the panel: the loading time-out (also reached
// when the indicator is hidden) clears the busy flag and rebuilds removed pages from ShopInfo, and
// the countdown's silent refetch gives up after 10 s the same way.
//
// Touch: targeted at priority 4, not swallowing. The paged view turns pages on its own (at 30
// units); the shop turns one only on a longer swipe the paged view left alone.
#include <string>

#include "Platform/PagedScrollLayer.h"
#include "Platform/PlatformLayer.h"
#include "Protocol/Vip/VipMessages.h"
#include "engine/EditBox.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
class TextLabel;
}  // namespace engine

inline constexpr int kTagShopLayer = 1101;

class ShopLayer : public PlatformLayer,
                  public engine::MemberBinder,
                  public engine::SelectorResolver,
                  public engine::LoadListener,
                  public PagedScrollLayerDelegate {
public:
    static constexpr const char* kLayoutFile = "shop.ccbi";
    static constexpr const char* kCellFile = "option-shop.ccbi";
    static constexpr const char* kLoaderName = "ShopLayer";
    static constexpr int kTouchPriority = 4;
    static constexpr int kZPanel = 11;
    static constexpr int kTabBlack = 4;
    static constexpr int kTabs = 5;
    static constexpr int kCellsPerPage = 8;
    static constexpr int kCellsPerRow = 4;
    static constexpr int kTagRefreshCell = -1;
    static constexpr int kTagHeader = 10;
    static constexpr int kTagHolder = 100;
    static constexpr int kCountLength = 3;
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr float kTurnDistance = 60.f;
    static constexpr float kDotSize = 14.f;

    static ShopLayer* create();
    // Reads "shop"; null when the file cannot be read.
    static ShopLayer* layer();
    bool init() override;
    ~ShopLayer() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void scrollLayerScrolledToPageNumber(PagedScrollLayer* layer, int page) override;

    // Pages and dots for the current offer; the current page becomes 0.
    void setTotalPages();
    // Rebuilds the paged cells of the current tab.
    void loadScrollView(int page);
    void toHideLoading();
    // Clears the busy flag and rebuilds pages a failed load left removed.
    void onLoadingTimeout(float elapsed) override;
    void updateBuySuccesed();
    void updateBlackSuccess();
    void updatePlayerInfo();
    // Opens the detail of a cell (the refresh cell: the rotation).
    void showThingsInfo(int tag);
    void showAcquireInfo(int iconTag, engine::Node* icon);
    void showBuyTip();
    // Lights the dot of a page.
    void setCurPagesUI(int page);
    // The price kind a purchase sends for a currency item.
    static int setPriceType(int currencyItem);
    // What the requirement row says ("VIP%d ", " 军阶:%d", " 主城等级%d" as they apply).
    static std::string requirementText(const S_ShopItemInfo& item);
    // A count the buy box accepts: digits only, no leading "0", at least 1; -1 otherwise.
    static int parseCount(const std::string& text);

    void updateBlackTime(float dt);
    void updateBlackBtn(float dt);

    void onClose(engine::Object* sender, unsigned event);
    void onTab(int tab);
    void onBuy(int which);
    void onNagative(engine::Object* sender, unsigned event);
    void onNotSell(engine::Object* sender, unsigned event);

    int currentTab() const { return m_tab; }
    int currentPage() const { return m_page; }
    int totalPages() const { return m_pages; }
    bool isBusy() const { return m_busy; }
    int blackSeconds() const { return m_blackSeconds; }
    int chosenPriceKind() const { return m_priceKind; }
    PagedScrollLayer* pagedView() const { return m_paged; }
    engine::EditBox* countBox() const { return m_countBox; }
    int playerInfoUpdates = 0;

    engine::TextLabel* ttfGold = nullptr;
    engine::TextLabel* ttfSilver = nullptr;
    engine::TextLabel* ttfPres = nullptr;
    engine::TextLabel* ttfBlackTip = nullptr;
    engine::ScrollView* svProps = nullptr;
    engine::Node* nodePage = nullptr;
    engine::Node* nodeInfo = nullptr;
    engine::Node* nodeItem = nullptr;
    engine::Node* nodeBuyTip = nullptr;
    engine::Node* nodeAcquireInfo = nullptr;
    engine::Node* nodeShopTop = nullptr;

private:
    bool isHero(int itemId) const;
    void fillCell(engine::Node* cell, const S_ShopItemInfo& item);
    engine::Node* refreshCell();
    void displayWarriorInfo(const S_ShopItemInfo& item);
    void displayItemInfo(const S_ShopItemInfo& item);
    // The purchase label and buy buttons of the open entry's detail.
    void applyBuyRules(const S_ShopItemInfo& item);
    void closeBuyTip();
    void closeDetails();
    void removePagedView();
    void startLoading();

    int m_tab = 1;
    int m_page = 0;
    int m_pages = 0;
    int m_entryId = 0;
    int m_itemId = 0;
    int m_priceKinds[2] = {0, 0};
    int m_priceKind = 0;
    int m_count = 0;
    int m_blackSeconds = 0;
    bool m_busy = false;
    bool m_pagesRemoved = false;
    int m_pageAtTouch = 0;
    engine::Point m_touchStart;
    engine::EditBox* m_countBox = nullptr;
    PagedScrollLayer* m_paged = nullptr;
    bool m_didLoad = false;
};
