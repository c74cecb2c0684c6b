/*
 * Shows what each run of a mop-up brought, split into pages. updateReward copies the results,
 * works out the number of pages and opens the first; setCurrentPage then builds a new container
 * from the copy on every page change. Touches are registered in init, and onTouchEnded compares
 * the container's position with the view to see whether the list was pulled far enough to turn the
 * page.
 */
#include "System/Campaign/MopupRewardLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/CampaignTables.h"
#include "Config/ItemTables.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {
constexpr int kEquipmentType = 88;
constexpr int kRunLabelTag = 1;
// The item nodes of a row carry the tags 100 to 103, in the order of the reward pairs.
constexpr int kFirstItemTag = 100;
constexpr int kItemSlots = 4;
}  // namespace

MopupRewardLayer* MopupRewardLayer::create() { return engine::createAutoreleased<MopupRewardLayer>(); }

MopupRewardLayer* MopupRewardLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<MopupRewardLayer>("MopupRewardLayer");
    return dynamic_cast<MopupRewardLayer*>(engine::LayoutReader::read(kLayoutFile));
}

bool MopupRewardLayer::init() {
    if (!PlatformLayer::init()) return false;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
    return true;
}

namespace {

const S_Member<MopupRewardLayer> kMembers[] = {
    MEMBERS(MopupRewardLayer, ttfName, svList)
};

}  // namespace

bool MopupRewardLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler MopupRewardLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(MopupRewardLayer, onClose)});
}

void MopupRewardLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "MopupRewardLayer");
}

void MopupRewardLayer::updateReward(const S_LevelReward* table, int runs) {
    if (!table) return;
    // Copies the full kMopupSlots entries whatever runs says, so the caller's table must be at
    // least that long.
    std::copy(table, table + kMopupSlots, m_table->begin());
    if (ttfName && ConfigLevels::getInstance())
        ttfName->setString(ConfigLevels::getInstance()->getLevelName((*m_table)[0].stage()));
    m_runs = std::clamp(runs, 0, kMopupSlots);
    // Rounds up: 25 runs give (25 + 9) / 10 = 3 pages. With 0 runs there are no pages,
    // setCurrentPage refuses page 0 and m_page stays -1.
    m_pages = (m_runs + kPageSize - 1) / kPageSize;
    m_page = -1;
    setCurrentPage(0);
}

void MopupRewardLayer::setCurrentPage(int page) {
    if (page < 0 || page >= m_pages || !svList) return;
    m_page = page;
    const float rowHeight = PlatformServices::resourceRetina() ? kRowHeight / 2 : kRowHeight;
    const engine::Size view = svList->getViewSize();
    engine::Node* container = engine::Node::create();
    container->setContentSize(view);
    float y = 0;
    std::vector<engine::Node*> rows;
    // Rows are stacked from the bottom, with y growing upwards, so counting down puts the page's
    // first run on top. Page 1 goes through slots 19 to 10.
    for (int k = kPageSize - 1; k >= 0; --k) {
        const int s = page * kPageSize + k;
        const S_LevelReward& slot = (*m_table)[static_cast<size_t>(s)];
        // An unused slot takes no height, so the rows around it close up.
        if (!slot.used()) continue;
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        if (!row) continue;
        if (auto* label = dynamic_cast<engine::TextLabel*>(row->getChildByTag(kRunLabelTag)))
            label->setString(std::to_string(s + 1));
        for (int i = 0; i < kItemSlots; ++i) {
            engine::Node* item = row->getChildByTag(kFirstItemTag + i);
            if (!item) break;
            // Everything is hidden first, so places without a reward pair stay empty.
            item->setVisible(false);
        }
        for (int i = 0; i < kLevelRewardPairs; ++i) {
            const auto& pair = slot.pairs[static_cast<size_t>(i)];
            // An item id of 0 ends the slot's list; pairs behind it are not read.
            if (pair[0] == 0) break;
            engine::Node* item = row->getChildByTag(kFirstItemTag + i);
            if (!item) break;
            const S_ItemInfo info = ConfigAll::getItemInfo(pair[0]);
            // An unknown item leaves its own place hidden, and the items after it keep theirs.
            if (!info.valid) continue;
            if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(item->getChildByTag(1)))
                icon->setDisplayFrame(info.icon.c_str(), info.plist.c_str(), false);
            if (engine::Node* frame = item->getChildByTag(2)) {
                // Only equipment of color 2 or higher gets a frame. The upper bound also limits
                // the index used on kQualityFrames below.
                const bool framed = info.type == kEquipmentType && info.color > 1 && info.color < kQualityCount;
                if (framed)
                    if (auto* f = dynamic_cast<SpriteFrameHelpers*>(frame))
                        f->setDisplayFrame(kQualityFrames[info.color], "current02.plist", false);
                frame->setVisible(framed);
            }
            if (auto* count = dynamic_cast<engine::TextLabel*>(item->getChildByTag(3))) {
                count->setString(std::to_string(pair[1]));
                // A single item shows no number.
                count->setVisible(pair[1] > 1);
            }
            item->setVisible(true);
        }
        row->setPosition(0, y);
        container->addChild(row);
        rows.push_back(row);
        y += rowHeight;
    }
    if (y < view.height)
        for (engine::Node* row : rows) row->setPositionY(row->getPosition().y + (view.height - y));
    const float height = std::max(view.height, y);
    container->setContentSize(engine::Size(view.width, height));
    // Starts at the top of the page: ten rows make 1760, which in a view of 500 gives -1260.
    container->setPosition(0, view.height - height);
    svList->setDirection(y < view.height ? engine::kScrollViewDirectionNone : engine::kScrollViewDirectionVertical);
    svList->setContainer(container);
    svList->updateInset();
}

void MopupRewardLayer::onClose(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, false);
    if (engine::Node* host = getParent()) TouchSwitch::setAcceptTouch(host, true, true);
    // Comes last because it may destroy the layer, and the parent has to be looked up while there
    // still is one.
    removeFromParent();
}

bool MopupRewardLayer::onTouchBegan(engine::Touch*) {
    // With a single page there is nothing to turn, so the touch is not taken.
    return NodeHelpers::isVisible(this, true) && isAcceptTouch() && m_pages > 1;
}

void MopupRewardLayer::onTouchEnded(engine::Touch* touch) {
    if (!svList || svList->getDirection() == engine::kScrollViewDirectionNone) return;
    if (!NodeHelpers::isTouchInside(svList, touch, false)) return;
    engine::Node* container = svList->getContainer();
    if (!container) return;
    const float viewHeight = svList->getViewSize().height;
    const float y = container->getPosition().y;
    const float height = container->getContentSize().height;
    const bool upwards = touch->getStartLocation().y < touch->getLocation().y;
    if (upwards) {
        // At rest at the bottom of a long page y is 0, so a value above 10 means the lower edge
        // was pulled up past the view's end.
        if (m_page + 1 < m_pages && y > kPullToTurn) {
            setCurrentPage(m_page + 1);
            TapRule::clean(touch);
        }
    } else if (m_page > 0 && y + height < viewHeight - kPullToTurn) {
        // y + height is the upper edge: in a view of 500 it must have been dragged below 490 to go
        // back a page.
        setCurrentPage(m_page - 1);
        TapRule::clean(touch);
    }
}
