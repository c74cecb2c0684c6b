/*
 * Runs the shop panel: tabs, pages of goods, detail cards and the purchase prompt. ShopInfo holds
 * the goods; setTotalPages derives the page count from it and loadScrollView then builds the
 * cells, so they run in that order. A tap leads from showThingsInfo to a detail card, then through
 * onBuy and showBuyTip to onNagative, which sends the purchase, and updateBuySuccesed books the
 * result. m_busy blocks touches and tab changes while a list is awaited, and m_pagesRemoved tells
 * the loading timeout that the pages must be rebuilt.
 */
#include "System/Trading/ShopLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Network/AppServerMission.h"
#include "Network/AppServerShop.h"
#include "System/Warrior/InfoTips.h"
#include "Config/ItemTables.h"
#include "Config/RewardTables.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Building/BuildingData.h"
#include "System/Player/Player.h"
#include "System/Trading/ShopInfo.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "engine/Value.h"

namespace {

constexpr int kTagUnlockNotice = 1069;
constexpr int kTagPriceRow = 1, kTagNeedRow = 2, kTagRefreshRow = 3, kTagFlash = 4, kTagQualityMark = 5;
// These are places in the child order, while the kTag values above are tags, so reordering the
// children in the cell layout breaks these. Two of them are 4 without a clash: the frame is
// counted within the cell, the requirement label within the requirement row.
constexpr size_t kPosPicture = 2, kPosBundle = 3, kPosFrame = 4, kPosName = 8, kPosNeedLabel = 4;
constexpr int kTagRefreshPrice = 2;
constexpr int kItemTypeHeroCard = 7, kItemTypeMarked = 8;
constexpr float kCellW = 204.f, kCellH = 220.f;
constexpr float kTipSize = 20.f;
constexpr float kPictureScale = 0.6f;
constexpr int kAndroidAbove = 18;
constexpr float kAndroidDrop = 18.f;
constexpr float kBlackTopDrop = 15.f;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kYellow{255, 255, 0};

std::string text(const char* t) { return PlatformServices::localizedString(t); }

// The id range alone decides the table: 500000 to 599999 is looked up among the gems and 400000 to
// 499999 among the stones. Other ids go to the item table and then to the heroes.
bool isGem(int id) { return id >= 500000 && id <= 599999; }
bool isStone(int id) { return id >= 400000 && id <= 499999; }

void setText(engine::Node* node, const std::string& value) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(value);
}

// A null parent or an index past the last child gives null, which the small helpers here accept,
// so a layout with fewer children loses a detail instead of crashing.
engine::Node* at(engine::Node* node, size_t index) {
    return node && index < node->childrenCount() ? node->childAt(index) : nullptr;
}

engine::Node* deep(engine::Node* node, int tag) { return node ? NodeHelpers::getChildByTag(node, tag, true) : nullptr; }

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

void setPicture(engine::Node* node, const std::string& name, const std::string& sheet) {
    if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(node)) sprite->setDisplayFrame(name.c_str(), sheet.c_str(), false);
}

void enable(engine::Node* node, bool on) {
    if (auto* control = dynamic_cast<engine::Control*>(node)) control->setEnabled(on);
}

// Falls back to an empty sprite when the frame cannot be made, because setTotalPages uses the
// result without a null check.
engine::Node* frameSprite(const char* name, const char* sheet) {
    if (SpriteFrameHelpers* s = SpriteFrameHelpers::createWithSpriteFrameName(name, sheet)) return s;
    return engine::Sprite::create();
}

// A grade below 0 or from kQualityCount upwards takes the first frame, which keeps table values
// from reading outside the array.
const char* frameOf(int grade) { return kQualityFrames[grade >= 0 && grade < kQualityCount ? grade : 0]; }

}  // namespace

ShopLayer* ShopLayer::create() { return engine::createAutoreleased<ShopLayer>(); }

// The loader is registered before the layout is read, so that the reader can build the root node
// as a ShopLayer. A root of another type gives null.
ShopLayer* ShopLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<ShopLayer>(kLoaderName);
    return dynamic_cast<ShopLayer*>(engine::LayoutReader::read(kLayoutFile));
}

bool ShopLayer::init() {
    if (!PlatformLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

ShopLayer::~ShopLayer() {
    if (m_countBox) m_countBox->setDelegate(nullptr);
}

namespace {

const S_Member<ShopLayer> kMembers[] = {
    MEMBERS(ShopLayer, ttfGold, ttfSilver, ttfPres, ttfBlackTip, svProps, nodePage, nodeInfo, nodeItem, nodeBuyTip,
        nodeAcquireInfo, nodeShopTop)
};

}  // namespace

bool ShopLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

// The numbers 1 to 5 serve three purposes: the argument of onTab, the tag of the tab button and
// the kind sent with sendShopList. For onBuy, 0 is the first price and 1 the second, the same for
// the item card and the hero card.
engine::ControlHandler ShopLayer::resolveSelector(const std::string& name) {
    // The tab and buy buttons pass their place to one handler.
    return selectorFrom(this, name,
                        {SELECTORS(ShopLayer, onClose, onNagative, onNotSell){"onEquipt", &ShopLayer::onTab, 1},
                         {"onHeros", &ShopLayer::onTab, 2},
                         {"onProps", &ShopLayer::onTab, 3},
                         {"onBlack", &ShopLayer::onTab, 4},
                         {"onArmy", &ShopLayer::onTab, 5},
                         {"onBuyProp01", &ShopLayer::onBuy, 0},
                         {"onBuyHero01", &ShopLayer::onBuy, 0},
                         {"onBuyProp02", &ShopLayer::onBuy, 1},
                         {"onBuyHero02", &ShopLayer::onBuy, 1}});
}

void ShopLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // The flag is set before any cell is built. Cells are read with this panel as their owner, and
    // a callback raised by such a read must not start the setup again.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "ShopLayer");
    updatePlayerInfo();
    show(svProps, false);
    ConfigShopOpen* open = ConfigShopOpen::getInstance();
    // A tab whose shop is not open is hidden, and without the configuration all of them are.
    for (int kind = 1; kind <= kTabs; ++kind) show(getChildByTag(kind), open && open->isItemOpen(kind));
    // The reply that opened the panel was the black market's.
    enable(getChildByTag(m_tab), true);
    m_tab = kTabBlack;
    enable(getChildByTag(m_tab), false);
    // The page count has to be known first, because loadScrollView loops over m_pages.
    setTotalPages();
    loadScrollView(m_page);
}

void ShopLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

// ---------------------------------------------------------------- pages and cells

void ShopLayer::setTotalPages() {
    ShopInfo* shop = ShopInfo::getInstance();
    // The black market has one cell more than it has entries, for the refresh button.
    const int cells = static_cast<int>(shop->order.size()) + (m_tab == kTabBlack ? 1 : 0);
    // Rounds up: one cell more than a full page gives two pages, and no cells give none.
    m_pages = (cells + kCellsPerPage - 1) / kCellsPerPage;
    m_page = 0;
    if (!nodePage) return;
    nodePage->removeAllChildren();
    const float gap = PlatformServices::resourceRetina() ? 6.f : 12.f;
    // Centres the row of dots by halving the width left over. Supposing dots 20 wide, three of
    // them with gaps of 12 take 84, so in a width of 200 the first starts at 58.
    const float left = (nodePage->getContentSize().width - m_pages * kDotSize - gap * (m_pages - 1)) / 2.f;
    for (int i = 0; i < m_pages; ++i) {
        engine::Node* dot = engine::Node::create();
        dot->setContentSize(engine::Size(kDotSize, kDotSize));
        dot->setAnchorPoint(engine::Point(0, 0));
        dot->setPosition(left + i * (kDotSize + gap), 0);
        engine::Node* off = frameSprite("pic-pagenumber1.png", "current.plist");
        engine::Node* on = frameSprite("pic-pagenumber2.png", "current.plist");
        off->setAnchorPoint(engine::Point(0, 0));
        on->setAnchorPoint(engine::Point(0, 0));
        on->setVisible(false);
        // The order matters: setCurPagesUI takes child 1 as the lit picture, so the unlit one has
        // to be added first.
        dot->addChild(off);
        dot->addChild(on);
        nodePage->addChild(dot, 0, i);
    }
    setCurPagesUI(0);
}

void ShopLayer::setCurPagesUI(int page) {
    if (!nodePage) return;
    // Each dot's tag is its page number, so one pass lights the current dot and darkens the
    // others.
    for (engine::Node* dot : nodePage->getChildren()) show(at(dot, 1), dot->getTag() == page);
    m_page = page;
}

void ShopLayer::removePagedView() {
    if (engine::Node* holder = getChildByTag(kTagHolder)) holder->removeAllChildren();
    // The pointer is cleared together with the removal, since the view can be released by it. Code
    // that uses m_paged tests it for null first.
    m_paged = nullptr;
}

// An id found in the item table is no hero, even if the hero table has it as well. fillCell asks
// the tables in the same order, so the cell and the detail card agree on such an id.
bool ShopLayer::isHero(int itemId) const {
    ConfigItem* items = ConfigItem::getInstance();
    if (items && items->getItem(itemId)) return false;
    ConfigHeros* heroes = ConfigHeros::getInstance();
    return heroes && heroes->getItem(itemId);
}

// Joins the requirements that are above zero. VIP 3 with rank 5 gives "VIP3 ", then a space, the
// localized rank word and 5; no requirement gives an empty string.
std::string ShopLayer::requirementText(const S_ShopItemInfo& item) {
    std::string out;
    if (item.needVip > 0) out += "VIP" + std::to_string(item.needVip) + " ";
    if (item.needRank > 0) out += " " + text("军阶:") + std::to_string(item.needRank);
    if (item.needCityLevel > 0) out += " " + text("主城等级") + std::to_string(item.needCityLevel);
    return out;
}

// Fills a freshly read cell in two stages: picture, name and frame from the table that knows the
// id, then either the requirement row or the price row. The cell's parts are found by position or
// tag, and a part that is missing is skipped.
void ShopLayer::fillCell(engine::Node* cell, const S_ShopItemInfo& item) {
    engine::Node* picture = at(cell, kPosPicture);
    engine::Node* frame = at(cell, kPosFrame);
    engine::Node* name = at(cell, kPosName);
    engine::Node* mark = cell->getChildByTag(kTagQualityMark);
    // The mark and the frame start hidden, and just the branches below that need them turn them
    // on.
    show(mark, false);
    show(frame, false);
    const int id = item.itemId;
    bool shown = true;
    if (isGem(id)) {
        GemItem* gem = ConfigGem::getInstance() ? ConfigGem::getInstance()->getGemItem(id) : nullptr;
        if (gem) {
            setPicture(picture, gem->icon, gem->plist);
            setText(name, gem->name);
            if (name) name->setColor(qualityColor(1));
        } else {
            shown = false;
        }
    } else if (isStone(id)) {
        MStoneAttrItem* stone = ConfigMagicAttr::getInstance() ? ConfigMagicAttr::getInstance()->getItem(id) : nullptr;
        if (stone) {
            setPicture(picture, stone->icon, stone->plist);
            setText(name, stone->name);
            if (name) name->setColor(qualityColor(1));
            setPicture(frame, frameOf(stone->quality), "current02.plist");
            show(frame, stone->quality >= 2);
        } else {
            shown = false;
        }
    } else if (CItem* row = ConfigItem::getInstance() ? ConfigItem::getInstance()->getItem(id) : nullptr) {
        setPicture(picture, row->icon, row->plist);
        setText(name, row->name);
        if (name) name->setColor(qualityColor(row->color));
        setPicture(frame, frameOf(row->color), "current02.plist");
        // The frame's picture follows the row's colour, but whether it is seen follows its
        // quality, from 2 upwards. The two columns are separate and can differ.
        show(frame, row->quality >= 2);
        if (picture && row->type == kItemTypeHeroCard) picture->setScale(kPictureScale);
        // Hero cards and marked items carry an extra mark, tinted by quality rather than by the
        // colour used for the name.
        if (mark && (row->type == kItemTypeHeroCard || row->type == kItemTypeMarked)) {
            mark->setVisible(true);
            mark->setColor(qualityColor(row->quality));
        }
    } else if (HerosItem* hero = ConfigHeros::getInstance() ? ConfigHeros::getInstance()->getItem(id) : nullptr) {
        setPicture(picture, hero->head_small, hero->plist);
        setText(name, hero->name);
        if (name) name->setColor(qualityColor(hero->color));
        if (picture) picture->setScale(kPictureScale);
    } else {
        shown = false;
    }
    if (!shown) {
        // Nothing any table knows: the cell stays empty.
        for (engine::Node* child : cell->getChildren()) child->setVisible(false);
        return;
    }
    engine::Node* bundle = at(cell, kPosBundle);
    if (bundle) {
        // A single piece shows no number; the count appears from 2 upwards.
        bundle->setVisible(item.bundleCount >= 2);
        if (item.bundleCount >= 2) {
            setText(bundle, std::to_string(item.bundleCount));
            if (auto* effects = dynamic_cast<LabelEffects*>(bundle)) effects->setBorder(true);
        }
    }
    engine::Node* prices = cell->getChildByTag(kTagPriceRow);
    engine::Node* needs = cell->getChildByTag(kTagNeedRow);
    // Any requirement replaces the prices with its text, even if the player already meets it,
    // because the player's own figures are not consulted here. applyBuyRules compares them for
    // goods that are not heroes.
    if (item.needCityLevel > 0 || item.needRank > 0 || item.needVip > 0) {
        show(prices, false);
        show(needs, true);
        setText(at(needs, kPosNeedLabel), requirementText(item));
        return;
    }
    show(needs, false);
    show(prices, true);
    ConfigItem* items = ConfigItem::getInstance();
    // Children 0 and 1 of the price row are the icon and amount of the first price, 2 and 3 those
    // of the second. A currency id of 0 hides its pair, which also removes whatever the layout had
    // there.
    const bool first = item.priceItem1 > 0, second = item.priceItem2 > 0;
    if (first) {
        if (CItem* currency = items ? items->getItem(item.priceItem1) : nullptr)
            setPicture(at(prices, 0), currency->icon, currency->plist);
        setText(at(prices, 1), std::to_string(item.price1));
    }
    show(at(prices, 0), first);
    show(at(prices, 1), first);
    if (second) {
        if (CItem* currency = items ? items->getItem(item.priceItem2) : nullptr)
            setPicture(at(prices, 2), currency->icon, currency->plist);
        setText(at(prices, 3), std::to_string(item.price2));
    }
    show(at(prices, 2), second);
    show(at(prices, 3), second);
}

// Reuses the goods cell for the refresh button by hiding its other rows and showing the refresh
// row with its price. The special tag makes showThingsInfo treat a tap on it as a refresh. Null
// means that the layout could not be read, and the caller then adds nothing.
engine::Node* ShopLayer::refreshCell() {
    engine::Node* cell = engine::LayoutReader::read(kCellFile, this);
    if (!cell) return nullptr;
    cell->setTag(kTagRefreshCell);
    for (int tag : {kTagPriceRow, kTagNeedRow, kTagQualityMark}) show(cell->getChildByTag(tag), false);
    show(at(cell, kPosBundle), false);
    show(at(cell, kPosFrame), false);
    engine::Node* row = cell->getChildByTag(kTagRefreshRow);
    show(row, true);
    setText(row ? row->getChildByTag(kTagRefreshPrice) : nullptr, std::to_string(ShopInfo::getInstance()->refreshPrice));
    return cell;
}

// Rebuilds the paged view from ShopInfo and opens it at the given page, clamped to the pages there
// are. The old view is removed first, so repeated calls do not stack views in the holder.
void ShopLayer::loadScrollView(int page) {
    removePagedView();
    m_pagesRemoved = false;
    if (!svProps) return;
    ShopInfo* shop = ShopInfo::getInstance();
    const engine::Size area = svProps->getViewSize();
    const bool black = m_tab == kTabBlack;
    const float top = area.height - (black ? kBlackTopDrop : 0.f);
    engine::Point origin = svProps->getPosition();
    if (PlatformServices::deviceType() > kAndroidAbove) origin.y -= kAndroidDrop;

    engine::Node* header = getChildByTag(kTagHeader);
    show(header, black);
    if (black) {
        if (ttfBlackTip) ttfBlackTip->setString(ctimeString(shop->refreshSeconds, true));
        m_blackSeconds = shop->refreshSeconds;
        // A rebuild can happen while the old countdown is running. Stopping it first starts the
        // new count with a full second.
        unschedule(&ShopLayer::updateBlackTime);
        schedule(&ShopLayer::updateBlackTime, 1.f);
    }

    const bool retina = PlatformServices::resourceRetina();
    const float cellW = retina ? kCellW / 2 : kCellW, cellH = retina ? kCellH / 2 : kCellH;
    // The cast to int drops the fraction, so columns are a whole number of units apart. Supposing
    // four cells of 204 to a row, a width of 1000 leaves 184, and 184 / 5 = 36.8 becomes 36.
    const float gap = static_cast<float>(static_cast<int>(area.width - kCellsPerRow * cellW) / 5);
    const float rowGap = black ? 8.f : 16.f;

    engine::Array* pages = engine::Array::create();
    const size_t n = shop->order.size();
    size_t next = 0;
    for (int p = 0; p < m_pages; ++p) {
        engine::Layer* pageLayer = engine::Layer::create();
        pageLayer->setContentSize(area);
        // Cells are anchored at their lower left corner, so the first row lies one cell height
        // below the top edge.
        float x = gap, y = top - cellH;
        int placed = 0;
        auto advance = [&] {
            ++placed;
            x += cellW + gap;
            if (placed % kCellsPerRow == 0) {
                x = gap;
                y -= cellH + rowGap;
            }
        };
        // The index into the order list is kept outside the page loop, so each page goes on where
        // the one before it stopped.
        while (placed < kCellsPerPage && next < n) {
            const int entryId = shop->order[next++];
            const S_ShopItemInfo* item = shop->find(entryId);
            if (item) {
                if (engine::Node* cell = engine::LayoutReader::read(kCellFile, this)) {
                    cell->setAnchorPoint(engine::Point(0, 0));
                    cell->setPosition(x, y);
                    cell->setTag(entryId);
                    show(cell->getChildByTag(kTagRefreshRow), false);
                    fillCell(cell, *item);
                    pageLayer->addChild(cell);
                }
            }
            // The place is used up even when the record or the cell is missing. setTotalPages
            // counted each entry of the order list, so skipping places here would no longer match
            // the page count.
            advance();
        }
        // The refresh cell follows the last entry on the last page. A place is free there because
        // setTotalPages counted one cell more for the black market.
        if (black && next >= n && p == m_pages - 1 && placed < kCellsPerPage) {
            if (engine::Node* cell = refreshCell()) {
                cell->setAnchorPoint(engine::Point(0, 0));
                cell->setPosition(x, y);
                pageLayer->addChild(cell);
            }
        }
        pages->addObject(pageLayer);
    }
    // The panel is unlocked before the early returns below, so an empty list does not leave it
    // blocked.
    m_busy = false;
    // With no pages the upper bound of the clamp further down would be -1, below its lower bound,
    // which std::clamp does not allow.
    if (pages->count() == 0) return;
    m_paged = PagedScrollLayer::create(pages, area.width, area.height, 0, false);
    if (!m_paged) return;
    m_paged->setDelegate(this);
    m_paged->setPosition(origin);
    if (engine::Node* holder = getChildByTag(kTagHolder)) holder->addChild(m_paged);
    const int shown = std::clamp(page, 0, m_pages - 1);
    if (shown > 0) m_paged->moveToPage(shown);
    setCurPagesUI(shown);
}

void ShopLayer::scrollLayerScrolledToPageNumber(PagedScrollLayer*, int page) { setCurPagesUI(page); }

void ShopLayer::toHideLoading() { hideLoading(0); }

// Unlocks the panel when a reply fails to come. If the pages were taken away for the request, they
// are built again from what ShopInfo holds, starting at the first page because setTotalPages
// resets m_page.
void ShopLayer::onLoadingTimeout(float elapsed) {
    PlatformLayer::onLoadingTimeout(elapsed);
    m_busy = false;
    if (m_pagesRemoved || !m_paged) {
        setTotalPages();
        loadScrollView(m_page);
    }
}

void ShopLayer::startLoading() { displayLoading(kLoadingSeconds, true, engine::Point()); }

// ---------------------------------------------------------------- tabs and counters

void ShopLayer::onTab(int tab) {
    // A press during a pending request is dropped, which keeps a second list request from starting
    // before the first is settled.
    if (m_busy || tab == m_tab) return;
    m_busy = true;
    enable(getChildByTag(m_tab), true);
    enable(getChildByTag(tab), false);
    m_tab = tab;
    removePagedView();
    // Tells onLoadingTimeout that the view was emptied on purpose and has to be rebuilt if no list
    // arrives.
    m_pagesRemoved = true;
    startLoading();
    MissionRequests::get()->sendShopList(tab);
}

void ShopLayer::updatePlayerInfo() {
    ++playerInfoUpdates;
    Player* p = Player::getInstance();
    setText(ttfGold, std::to_string(p->gold));
    setText(ttfSilver, std::to_string(p->silver));
    setText(ttfPres, std::to_string(p->honor));
    // The purchase prompt is closed whenever the player's figures are refreshed, so a count typed
    // against the old balance has to be entered again.
    if (nodeBuyTip && nodeBuyTip->isVisible()) closeBuyTip();
}

void ShopLayer::updateBlackTime(float) {
    // The seconds are the server's: the lowest int stays where it is instead of wrapping.
    m_blackSeconds = saturatingAdd(m_blackSeconds, -1);
    if (ttfBlackTip) ttfBlackTip->setString(ctimeString(std::max(m_blackSeconds, 0), true));
    // From 2 the ticks give 1 and then 0, and the second one goes on to the refetch. A start of 0
    // becomes -1, is displayed as 0 and refetches after one second.
    if (m_blackSeconds > 0) return;
    // Stopped before the request, so one expiry sends one request instead of another each second.
    unschedule(&ShopLayer::updateBlackTime);
    if (m_tab != kTabBlack) return;
    // The old pages stay on screen during this refetch, unlike after a tab change, so m_busy alone
    // holds off touches and tabs.
    m_busy = true;
    MissionRequests::get()->sendShopList(kTabBlack);
    // A refetch nobody answers must not keep the panel locked.
    scheduleOnce("silentRefetch", [this](float) { onLoadingTimeout(0); }, kLoadingSeconds);
}

// Flashes the last cell of the page on screen and blocks its touches meanwhile. loadScrollView
// adds the refresh cell after the goods, which makes it the last child of the last page. The fades
// take one second each, matching the two seconds until updateBlackBtn gives touches back.
void ShopLayer::updateBlackSuccess() {
    if (m_tab != kTabBlack || !m_paged) return;
    // A negative screen number is raised to 0 first, since converting it to size_t would give a
    // huge index.
    engine::Layer* page = m_paged->pageAt(static_cast<size_t>(std::max(m_paged->getCurrentScreen(), 0)));
    if (!page || page->childrenCount() == 0) return;
    engine::Node* cell = page->getChildren().back();
    TouchSwitch::setAcceptTouch(cell, false, true);
    if (engine::Node* flash = cell->getChildByTag(kTagFlash)) {
        flash->setVisible(true);
        flash->setOpacity(0);
        flash->runAction(engine::Sequence::create({engine::FadeIn::create(1.f), engine::FadeOut::create(1.f)}));
    }
    scheduleOnce(&ShopLayer::updateBlackBtn, 2.f);
}

void ShopLayer::updateBlackBtn(float) {
    if (!m_paged) return;
    // The page is looked up again instead of keeping the cell from two seconds ago, because the
    // pages may have been rebuilt in between.
    engine::Layer* page = m_paged->pageAt(static_cast<size_t>(std::max(m_paged->getCurrentScreen(), 0)));
    if (page && page->childrenCount() > 0) TouchSwitch::setAcceptTouch(page->getChildren().back(), true, true);
}

// ---------------------------------------------------------------- touch

bool ShopLayer::onTouchBegan(engine::Touch* touch) {
    // While a list is awaited, or while the panel is not visible, the touch is refused.
    if (m_busy || !NodeHelpers::isVisible(this, true)) return false;
    m_touchStart = touch->getLocation();
    // Remembered so that onTouchEnded can tell whether the paged view has already turned a page
    // during this touch.
    m_pageAtTouch = m_paged ? m_paged->getCurrentScreen() : 0;
    return true;
}

void ShopLayer::onTouchEnded(engine::Touch* touch) {
    if (m_busy) return;
    if (!TapRule::isTouchUpEnable(touch)) {
        // A long swipe turns a page only when the paged view did not turn one on this touch.
        if (!m_paged || m_paged->getCurrentScreen() != m_pageAtTouch) return;
        // Positive when the finger moved left: from x 500 to 300 gives 200. Past kTurnDistance
        // that turns to the next page and the opposite movement to the previous one, and both stop
        // at the ends.
        const float dx = m_touchStart.x - touch->getLocation().x;
        const int current = m_paged->getCurrentScreen();
        if (dx > kTurnDistance && current + 1 < m_pages) m_paged->moveToPage(current + 1);
        else if (dx < -kTurnDistance && current > 0) m_paged->moveToPage(current - 1);
        return;
    }
    // The currency icons of the top bar explain their currency.
    if (nodeShopTop) {
        for (int tag : {10, 11, 12}) {
            engine::Node* icon = nodeShopTop->getChildByTag(tag);
            if (icon && NodeHelpers::isTouchInside(icon, touch, true)) {
                showAcquireInfo(tag, icon);
                return;
            }
        }
    }
    // A tap anywhere but on those icons closes the currency note and then goes on to its normal
    // effect.
    show(nodeAcquireInfo, false);
    if (nodeBuyTip && nodeBuyTip->isVisible()) return;
    // An open detail card takes the tap for itself: outside its backdrop it closes the card,
    // inside nothing happens here. Either way the goods behind it are not reached.
    for (engine::Node* detail : {nodeItem, nodeInfo}) {
        if (detail && detail->isVisible()) {
            engine::Node* backdrop = at(detail, 0);
            if (!backdrop || !NodeHelpers::isTouchInside(backdrop, touch, true)) closeDetails();
            return;
        }
    }
    if (!m_paged || !isAcceptTouch()) return;
    engine::Layer* page = m_paged->pageAt(static_cast<size_t>(std::max(m_paged->getCurrentScreen(), 0)));
    if (!page) return;
    // The cell's tag is an entry id or the refresh tag, and showThingsInfo tells them apart.
    for (engine::Node* cell : page->getChildren()) {
        if (NodeHelpers::isTouchInside(cell, touch, false)) {
            showThingsInfo(cell->getTag());
            return;
        }
    }
}

void ShopLayer::showAcquireInfo(int iconTag, engine::Node* icon) {
    if (!nodeAcquireInfo || !icon) return;
    // Icon 10 stands for item 4, icon 11 for item 3 and icon 12 for item 16; name and description
    // come from that item's row.
    const int item = iconTag == 10 ? 4 : iconTag == 11 ? 3 : 16;
    CItem* row = ConfigItem::getInstance() ? ConfigItem::getInstance()->getItem(item) : nullptr;
    if (!row) {
        nodeAcquireInfo->setVisible(false);
        return;
    }
    engine::Point place = icon->getPosition();
    // The icon and the note can have different parents, so the position goes through world space.
    // Without this the note would be placed by the icon's local coordinates.
    if (icon->getParent() && nodeAcquireInfo->getParent())
        place = nodeAcquireInfo->getParent()->convertToNodeSpace(icon->getParent()->convertToWorldSpace(place));
    nodeAcquireInfo->setPosition(place.x, place.y - 10.f);
    setText(at(nodeAcquireInfo, 0), row->name);
    setText(at(nodeAcquireInfo, 1), row->des);
    nodeAcquireInfo->setVisible(true);
}

// ---------------------------------------------------------------- detail and purchase

int ShopLayer::setPriceType(int currencyItem) {
    // Turns a currency's item id into the price kind sent with a purchase. Items 14 and 16 share
    // kind 4, and an unlisted id, including the 0 of an absent price, gives 0.
    switch (currencyItem) {
        case 3: return 1;
        case 4: return 2;
        case 5: return 3;
        case 14:
        case 16: return 4;
        default: return 0;
    }
}

void ShopLayer::showThingsInfo(int tag) {
    // Goods cells use their entry id as tag, so an entry whose id equalled kTagRefreshCell would
    // be taken for the refresh button.
    if (tag == kTagRefreshCell) {
        ShopInfo* shop = ShopInfo::getInstance();
        // Holding exactly the price is enough. A smaller balance ends here with a red tip and
        // sends no request.
        if (Player::getInstance()->gold < shop->refreshPrice) {
            FloatingTip::flyTip(this, text("金币不足"), kRed, kTipSize);
            return;
        }
        startLoading();
        removePagedView();
        m_pagesRemoved = true;
        ShopRequests::get()->sendShopBlack();
        return;
    }
    const S_ShopItemInfo* item = ShopInfo::getInstance()->find(tag);
    if (!item) return;
    // The ids are copied instead of keeping the record's pointer, because ShopInfo::fill replaces
    // the whole map and would leave it dangling. updateBuySuccesed finds the record again by
    // m_entryId.
    m_entryId = item->entryId;
    m_itemId = item->itemId;
    m_priceKinds[0] = setPriceType(item->priceItem1);
    m_priceKinds[1] = setPriceType(item->priceItem2);
    // The panel takes no touches while a card is open, and closeDetails turns them on again.
    TouchSwitch::setAcceptTouch(this, false, false);
    if (isHero(item->itemId)) displayWarriorInfo(*item);
    else displayItemInfo(*item);
}

void ShopLayer::displayWarriorInfo(const S_ShopItemInfo& item) {
    if (!nodeInfo) return;
    // The shared hero card (no record: the table's figures at level 1), then the prices.
    InfoTips::displayWarriorInfo(nodeInfo, item.itemId);
    ConfigItem* items = ConfigItem::getInstance();
    const bool first = item.price1 > 0, second = item.price2 > 0;
    if (first) {
        if (CItem* c = items ? items->getItem(item.priceItem1) : nullptr) setPicture(deep(nodeInfo, 22), c->icon, c->plist);
        setText(deep(nodeInfo, 24), std::to_string(item.price1));
    }
    if (second) {
        if (CItem* c = items ? items->getItem(item.priceItem2) : nullptr) setPicture(deep(nodeInfo, 23), c->icon, c->plist);
    }
    // The card is reused for each hero, so the second amount is always written. Otherwise a hero
    // with one price would keep the previous hero's figure.
    setText(deep(nodeInfo, 25), std::to_string(second ? item.price2 : 0));
    show(deep(nodeInfo, 31), second);
    applyBuyRules(item);
    nodeInfo->setVisible(true);
    TouchSwitch::setAcceptTouch(nodeInfo, true, true);
    applyBuyRules(item);
}

void ShopLayer::displayItemInfo(const S_ShopItemInfo& item) {
    if (!nodeItem) return;
    const int id = item.itemId;
    engine::Node* name = deep(nodeItem, 0);
    engine::Node* picture = deep(nodeItem, 1);
    engine::Node* frame = deep(nodeItem, 2);
    // The card is reused, and a hero card shown earlier may have left the picture shrunk.
    if (picture) picture->setScale(1.f);
    show(frame, false);
    if (isGem(id)) {
        if (GemItem* gem = ConfigGem::getInstance() ? ConfigGem::getInstance()->getGemItem(id) : nullptr) {
            setText(name, gem->name);
            setPicture(picture, gem->icon, gem->plist);
            setText(deep(nodeItem, 3), gem->lv);
            setText(deep(nodeItem, 4), gem->des);
        }
        if (name) name->setColor(qualityColor(1));
    } else if (isStone(id)) {
        if (MStoneAttrItem* s = ConfigMagicAttr::getInstance() ? ConfigMagicAttr::getInstance()->getItem(id) : nullptr) {
            setText(name, s->name);
            setPicture(picture, s->icon, s->plist);
            setText(deep(nodeItem, 3), std::to_string(s->useLevel));
            setText(deep(nodeItem, 4), s->des);
        }
        if (name) name->setColor(qualityColor(1));
    } else if (CItem* row = ConfigItem::getInstance() ? ConfigItem::getInstance()->getItem(id) : nullptr) {
        setText(name, row->name);
        if (name) name->setColor(qualityColor(row->color));
        setPicture(picture, row->icon, row->plist);
        if (picture && row->type == kItemTypeHeroCard) picture->setScale(kPictureScale);
        setPicture(frame, frameOf(row->color), "current02.plist");
        show(frame, row->quality >= 2);
        setText(deep(nodeItem, 3), std::to_string(row->level));
        setText(deep(nodeItem, 4), row->des);
    }
    ConfigItem* items = ConfigItem::getInstance();
    engine::Node* group1 = deep(nodeItem, 14);
    engine::Node* group2 = deep(nodeItem, 15);
    const bool first = item.price1 > 0, second = item.price2 > 0;
    show(group1, first);
    show(group2, second);
    if (first) {
        if (CItem* c = items ? items->getItem(item.priceItem1) : nullptr) setPicture(deep(nodeItem, 5), c->icon, c->plist);
        setText(deep(nodeItem, 6), std::to_string(item.price1));
    }
    if (second) {
        if (CItem* c = items ? items->getItem(item.priceItem2) : nullptr) setPicture(deep(nodeItem, 7), c->icon, c->plist);
        setText(deep(nodeItem, 8), std::to_string(item.price2));
    }
    // With one price its group moves right by a quarter of the card's width, for example 100 in a
    // card 400 wide. With two prices it goes back to 0, since an earlier item may have moved it.
    if (group1) group1->setPositionX(second ? 0.f : nodeItem->getContentSize().width / 4.f);
    nodeItem->setVisible(true);
    TouchSwitch::setAcceptTouch(nodeItem, true, true);
    applyBuyRules(item);
}

// Sets the buy buttons of the card that matches the goods: nodeInfo for heroes, nodeItem for the
// rest. The second button also needs a second price above zero. It is called when a card opens and
// again after a purchase, when the bought count has changed.
void ShopLayer::applyBuyRules(const S_ShopItemInfo& item) {
    Player* p = Player::getInstance();
    const bool needs = item.needCityLevel > 0 || item.needRank > 0 || item.needVip > 0;
    if (isHero(item.itemId)) {
        // A hero with any requirement cannot be bought here, met or not.
        enable(deep(nodeInfo, 27), !needs);
        enable(deep(nodeInfo, 26), !needs && item.price2 > 0);
        return;
    }
    const bool met = p->level >= item.needCityLevel && p->militaryRank >= item.needRank && p->vip[0] >= item.needVip;
    // Just a positive limit can be used up, so the -1 of unlimited goods never blocks buying. With
    // a limit of 5, four bought shows "4/5" in yellow, and five shows "5/5" in red with both
    // buttons disabled.
    const bool full = item.limit > 0 && item.bought >= item.limit;
    enable(deep(nodeItem, 9), met && !full);
    enable(deep(nodeItem, 10), met && !full && item.price2 > 0);
    engine::Node* bought = deep(nodeItem, 11);
    if (item.limit == -1) {
        setText(bought, text("不限"));
        if (bought) bought->setColor(kYellow);
    } else {
        setText(bought, std::to_string(item.bought) + "/" + std::to_string(item.limit));
        if (bought) bought->setColor(full ? kRed : kYellow);
    }
}

void ShopLayer::onBuy(int which) {
    // Keeps the price kind of the pressed button for onNagative; showThingsInfo has to have filled
    // m_priceKinds before.
    m_priceKind = m_priceKinds[which == 0 ? 0 : 1];
    showBuyTip();
}

void ShopLayer::showBuyTip() {
    if (!nodeBuyTip || nodeBuyTip->isVisible()) return;
    // The card stays visible under the prompt but loses its touches, so its buy buttons cannot be
    // pressed through it. closeBuyTip gives them back.
    for (engine::Node* detail : {nodeItem, nodeInfo})
        if (detail && detail->isVisible()) TouchSwitch::setAcceptTouch(detail, false, true);
    nodeBuyTip->setVisible(true);
    TouchSwitch::setAcceptTouch(nodeBuyTip, true, true);
    // The number box is made at the first prompt and kept for later ones, taking its place and
    // size from the layout's child with tag 1. Without that child there is no box, and onNagative
    // then finds no valid count.
    if (!m_countBox) {
        engine::Node* anchor = nodeBuyTip->getChildByTag(1);
        if (anchor) {
            m_countBox = engine::EditBox::create(anchor->getContentSize(), engine::NineSliceSprite::create("nil.png"));
            m_countBox->setPosition(anchor->getPosition());
            m_countBox->setAnchorPoint(anchor->getAnchorPoint());
            m_countBox->setInputMode(engine::kEditBoxInputModeNumeric);
            m_countBox->setMaxLength(kCountLength);
            m_countBox->setFontSize(PlatformServices::resourceRetina() ? 12.f : 24.f);
            nodeBuyTip->addChild(m_countBox);
        }
    }
    if (m_countBox) {
        // The box outlives a purchase, so the count is set back to 1 each time.
        m_countBox->setText("1");
        // Heroes and the black market sell one at a time.
        m_countBox->setEnabled(!(isHero(m_itemId) || m_tab == kTabBlack));
    }
}

// Reads a count of digits and returns -1 for anything else. "12" goes from 1 to 1 * 10 + 2 = 12,
// while "", "0", "07" and "1a" are refused. The length is tested before the loop, so a long text
// never reaches the arithmetic.
int ShopLayer::parseCount(const std::string& typed) {
    if (typed.empty() || typed.size() > static_cast<size_t>(kCountLength) || typed[0] == '0') return -1;
    int value = 0;
    for (char c : typed) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value >= 1 ? value : -1;
}

// Confirms the purchase, despite its name. An invalid count leaves the prompt open with a red tip,
// so the player can correct it.
void ShopLayer::onNagative(engine::Object*, unsigned) {
    const int count = parseCount(m_countBox ? m_countBox->getText() : std::string());
    if (count < 1) {
        FloatingTip::flyTip(this, text("请输入正确数量!"), kRed, kTipSize);
        return;
    }
    // Stored because updateBuySuccesed adds it to the bought count later.
    m_count = count;
    closeBuyTip();
    startLoading();
    ShopRequests::get()->sendShopBuy(m_entryId, count, m_tab, m_priceKind);
    // The cards are hidden after closeBuyTip, which gives touches back to a card that is still
    // visible and so has to see them as they were.
    show(nodeItem, false);
    show(nodeInfo, false);
}

void ShopLayer::closeBuyTip() {
    // The keyboard is closed before the prompt, or it would stay open over a hidden box.
    if (m_countBox && m_countBox->isEditing()) m_countBox->closeKeyboard();
    show(nodeBuyTip, false);
    for (engine::Node* detail : {nodeItem, nodeInfo})
        if (detail && detail->isVisible()) TouchSwitch::setAcceptTouch(detail, true, true);
}

void ShopLayer::onNotSell(engine::Object*, unsigned) { closeBuyTip(); }

// Besides hiding both cards it gives the panel its touches back, which showThingsInfo took away.
// Hiding a card without this step leaves the panel deaf.
void ShopLayer::closeDetails() {
    show(nodeItem, false);
    show(nodeInfo, false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

// Books a successful purchase: the local bought count goes up without a new list, the player's
// figures are refreshed and the prompt and cards are closed. A gem also gets a tip telling where
// it went.
void ShopLayer::updateBuySuccesed() {
    if (isGem(m_itemId))
        FloatingTip::flyTip(this, text("宝石已放在宝石工坊"), kGreen, NodeHelpers::getCenter(this), kTipSize, 1.f);
    // The list may have been replaced since the purchase was sent, so an entry that is gone is
    // skipped.
    if (S_ShopItemInfo* item = ShopInfo::getInstance()->find(m_entryId)) {
        item->bought += m_count;
        applyBuyRules(*item);
    }
    // Cleared once booked, so another call without a new purchase would add nothing.
    m_count = 0;
    updatePlayerInfo();
    closeBuyTip();
    closeDetails();
    engine::Node* home = response::runningLayer();
    if (engine::Node* notice = home ? home->getChildByTag(kTagUnlockNotice) : nullptr) {
        // This has to follow closeDetails, which turns the panel's touches on. With the notice
        // present they go off again and the notice receives them.
        TouchSwitch::setAcceptTouch(this, false, true);
        TouchSwitch::setAcceptTouch(notice, true, true);
    }
}

void ShopLayer::onClose(engine::Object*, unsigned) {
    // The parent's touches are restored while the panel still has a parent. Removal comes last
    // because it can release the panel.
    if (engine::Node* parent = getParent()) TouchSwitch::setAcceptTouch(parent, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    removeFromParent();
}
