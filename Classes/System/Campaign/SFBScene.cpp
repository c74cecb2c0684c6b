/*
 * Shows the elite campaigns as sideways pages of three modes each and opens a campaign's stage
 * list. layoutDidLoad builds the pages up to the highest campaign the model reports, then returns
 * to a remembered campaign if there is one. A page's tag holds its first campaign id and its user
 * data the chosen mode, so tag plus mode gives the campaign that onMode and onEnter work with. The
 * arrows move between built pages; past the last one the next arrow shows the condition of the
 * following campaign instead.
 */
#include "System/Campaign/SFBScene.h"

#include <cstdint>

#include "Common/UnlockInfo.h"
#include "Config/CampaignTables.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/DungeonPanels.h"
#include "System/Campaign/SFBDetailLayer.h"
#include "System/Campaign/SFBListLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Value.h"

namespace {

const engine::Color3B kRed{255, 0, 0};
constexpr float kTipSize = 20.f;

void registerLoaders() {
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    library->registerLoader<SFBScene>("SFBScene");
    library->registerLoader<SFBListLayer>("SFBListLayer");
    library->registerLoader<SFBDetailLayer>("SFBDetailLayer");
}

// The mark is the second child of the mode's holder; a holder with fewer children gives null, and
// chooseMode skips it.
engine::Node* modeMark(engine::Node* page, int mode) {
    engine::Node* holder = page ? page->getChildByTag(mode) : nullptr;
    return holder && holder->childrenCount() > 1 ? holder->childAt(1) : nullptr;
}

// The plain layer each page is wrapped in.
constexpr int kWrapperTag = 3000;

// The page a page button sits on: the nearest ancestor whose parent is a page wrapper.
engine::Node* pageOfButton(engine::Node* button) {
    for (engine::Node* n = button; n; n = n->getParent())
        if (n->getParent() && n->getParent()->getTag() == kWrapperTag) return n;
    return nullptr;
}

}  // namespace

SFBScene* SFBScene::layer() {
    registerLoaders();
    return dynamic_cast<SFBScene*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* SFBScene::scene() {
    // Done before the new scene is made, so it applies to the actions of what is already running
    // and not to those the new content starts.
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (SFBScene* content = layer()) {
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

bool SFBScene::init() {
    if (!PlatformLayer::init()) return false;
    // Repeated here because create() reaches init without passing through layer().
    registerLoaders();
    Player::getInstance()->setGameState(kGameStateSFB);
    return true;
}

namespace {

const S_Member<SFBScene> kMembers[] = {
    MEMBERS(SFBScene, svList, btnPre, btnNext)
};

}  // namespace

bool SFBScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler SFBScene::resolveSelector(const std::string& name) {
    // Page layouts are read with this scene as owner, so the window must stay open until the last
    // page is built for their mode and enter buttons to get handlers.
    if (!m_bindingOpen) return {};
    return selectorFrom(this, name, {SELECTORS(SFBScene, onClose, onPre, onNext, onMode, onEnter)});
}

SFBListLayer* SFBScene::getList() const {
    return dynamic_cast<SFBListLayer*>(const_cast<SFBScene*>(this)->getChildByTag(kTagStageList));
}

// The page scroller holds the wrappers, not the pages, so the tag is looked up one level down in
// each wrapper.
engine::Node* SFBScene::pageOf(int baseId) const {
    if (!m_pages) return nullptr;
    for (size_t i = 0; i < m_pages->pageCount(); ++i)
        if (engine::Layer* wrapper = m_pages->pageAt(i))
            if (engine::Node* page = wrapper->getChildByTag(baseId)) return page;
    return nullptr;
}

// The mode is stored as the pointer value itself, not as an address to follow; a null pointer
// therefore reads as mode 0.
int SFBScene::modeOf(const engine::Node* page) {
    return page ? static_cast<int>(reinterpret_cast<intptr_t>(page->getUserData())) : 0;
}

void SFBScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    // Set before the pages are read with this scene as owner, so a nested call would return at
    // once instead of building a second set.
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "SFBScene");
    Campaign* model = Campaign::getInstance();
    ConfigSFB* table = ConfigSFB::getInstance();
    // The page count is a third of the highest campaign rounded up: highest 3 gives 5 / 3 = 1
    // page, and highest 4 gives 6 / 3 = 2, the second page being there for campaign 4 alone. Zero
    // or less gives no pages.
    const int highest = model->sfbHighestId;
    // Worked out in 64 bits: the server's highest campaign may be the highest int.
    const int count = highest > 0 ? static_cast<int>((static_cast<int64_t>(highest) + 2) / kModes) : 0;
    engine::Array* pages = engine::Array::create();
    nextCampaign = 1;
    for (int k = 0; k < count; ++k) {
        // Campaign ids start at 1, so the pages begin at 1, 4, 7 and so on.
        const int base = 1 + kModes * k;
        const SFBCampaign* row = table ? table->getCampaign(base) : nullptr;
        if (!row) break;
        engine::Node* page = engine::LayoutReader::read(kPageFile, this);
        if (!page) break;
        if (auto* thumb = dynamic_cast<SpriteFrameHelpers*>(page->getChildByTag(4)))
            thumb->setDisplayFrame(row->thumbnail.c_str(), row->plist.c_str(), false);
        if (auto* name = dynamic_cast<SpriteFrameHelpers*>(page->getChildByTag(5)))
            name->setDisplayFrame(row->namePic.c_str(), row->plist.c_str(), false);
        dungeon_panels::setText(page->getChildByTag(6), row->reward);
        page->setTag(base);
        page->setUserData(nullptr);
        engine::Layer* wrapper = engine::Layer::create();
        wrapper->setContentSize(page->getContentSize());
        wrapper->setTag(kWrapperTag);
        wrapper->addChild(page);
        pages->addObject(wrapper);
        // Moves on only after a page is complete, so if a missing row or layout ends the loop,
        // this still names the first campaign without a page.
        nextCampaign = base + kModes;
    }
    m_bindingOpen = false;
    if (pages->count() > 0) {
        m_pages = PagedScrollLayer::create(pages, 0, false);
        if (m_pages) {
            m_pages->setShowDots(false);
            m_pages->setDelegate(this);
            // The layout's scroll view serves only as a position marker: the pages take its place
            // and it is hidden below.
            if (svList) m_pages->setOriginPos(svList->getPosition(), false);
            addChild(m_pages);
            const int last = static_cast<int>(m_pages->pageCount()) - 1;
            m_pages->selectPage(last);
            // Sets the arrows for the starting page directly.
            scrollLayerScrolledToPageNumber(m_pages, last);
        }
    } else {
        scrollLayerScrolledToPageNumber(nullptr, 0);
    }
    if (svList) svList->setVisible(false);
    // The pages were added after the list, so the list is raised above them.
    if (engine::Node* list = getChildByTag(kTagStageList)) reorderChild(list, kZList);
    PlatformServices::ignorInteractionEvents(false, 0.5f, false);

    const int stored = model->storedCampaign;
    if (stored > 0) {
        selectedCampaign = stored;
        // Splits the campaign id into page and mode: campaign 5 gives (5 - 1) / 3 = page 1, whose
        // base is 4, and (5 - 1) % 3 = mode 1, and 4 + 1 is 5 again.
        const int pageIndex = (stored - 1) / kModes;
        if (m_pages && pageIndex < static_cast<int>(m_pages->pageCount())) {
            m_pages->selectPage(pageIndex);
            scrollLayerScrolledToPageNumber(m_pages, pageIndex);
            chooseMode(pageOf(1 + kModes * pageIndex), (stored - 1) % kModes, this);
        }
        // Placed without a slide, since the player is returning to a list rather than opening one.
        if (SFBListLayer* list = getList()) list->initWithCampaign(stored, false);
    }
    scheduleOnce(&SFBScene::checkUnlock, 0.5f);
}

void SFBScene::checkUnlock(float) { UnlockInfo::getInstance()->checkForUnlock(0); }

void SFBScene::scrollLayerScrollingStarted(PagedScrollLayer*) {}

void SFBScene::scrollLayerScrolledToPageNumber(PagedScrollLayer*, int page) {
    ConfigSFB* table = ConfigSFB::getInstance();
    const int amount = table ? table->campaignAmount() : 0;
    if (btnPre) btnPre->setVisible(page > 0);
    // Counts the pages of the whole table, not the ones built. With 7 campaigns the last index is
    // 9 / 3 - 1 = 2, so the arrow shows on pages 0 and 1, and stays on the last built page while
    // locked campaigns follow, where onNext explains the condition.
    if (btnNext) btnNext->setVisible(page < (amount + 2) / kModes - 1);
}

bool SFBScene::chooseMode(engine::Node* page, int mode, engine::Node* tipHost) {
    if (!page) return false;
    const int campaign = page->getTag() + mode;
    // The check comes before any change, so a refused mode leaves the marks, the reward text and
    // the selected campaign as they were. With highest campaign 4, mode 1 on the page of base 4
    // asks for 5 and is refused.
    if (campaign > Campaign::getInstance()->sfbHighestId) {
        FloatingTip::flyTip(tipHost ? tipHost : this, "模式未开启", kRed);
        return false;
    }
    for (int k = 0; k < kModes; ++k)
        if (engine::Node* mark = modeMark(page, k)) mark->setVisible(k == mode);
    page->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(mode)));
    ConfigSFB* table = ConfigSFB::getInstance();
    if (const SFBCampaign* row = table ? table->getCampaign(campaign) : nullptr)
        dungeon_panels::setText(page->getChildByTag(6), row->reward);
    selectedCampaign = campaign;
    return true;
}

void SFBScene::onMode(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    engine::Node* page = pageOfButton(button);
    if (!button || !page) return;
    chooseMode(page, button->getTag(), button);
}

void SFBScene::onEnter(engine::Object* sender, unsigned) {
    engine::Node* page = pageOfButton(dynamic_cast<engine::Node*>(sender));
    if (!page) return;
    // Worked out afresh from the page, because the player may have chosen a mode on one page and
    // then moved to another.
    selectedCampaign = page->getTag() + modeOf(page);
    if (SFBListLayer* list = getList())
        list->initWithCampaign(selectedCampaign, Campaign::getInstance()->storedCampaign <= 0);
}

void SFBScene::onPre(engine::Object*, unsigned) {
    if (m_pages && m_pages->getCurrentScreen() > 0) m_pages->moveToPage(m_pages->getCurrentScreen() - 1);
}

void SFBScene::onNext(engine::Object*, unsigned) {
    if (!m_pages) return;
    const int current = m_pages->getCurrentScreen();
    if (current + 1 < static_cast<int>(m_pages->pageCount())) {
        m_pages->moveToPage(current + 1);
        return;
    }
    // Reached only on the last built page, where the next campaign has no page to move to; the tip
    // is left out when the table has no row or no condition for it.
    ConfigSFB* table = ConfigSFB::getInstance();
    const SFBCampaign* next = table ? table->getCampaign(nextCampaign) : nullptr;
    if (next && !next->condition.empty()) FloatingTip::flyTip(this, next->condition, kRed, kTipSize);
}

void SFBScene::onClose(engine::Object*, unsigned) { response::replaceScene(HometownScene::scene()); }

SFBScene* SFBScene::create() { return engine::createAutoreleased<SFBScene>(); }
