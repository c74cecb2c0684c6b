/*
 * Shows the player's own invite code, a list of friends with their gift cells, and a form for
 * binding another player's code. updateFriend builds the list and remembers which gift each
 * claimable icon stands for; a tap then runs from onTouchEnded to claimAt, which sends the claim
 * and queues the icon until markOldestClaim or dropOldestClaim takes it off. onBind opens the form
 * and requests its contents, updateBindInfo fills it, and onConfirm sends the typed code. Popups
 * take touches away from the layer while open, so closing one has to give them back.
 */
#include "System/Hometown/FriendInviteLayer.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Network/AppServerPeriphery.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

const engine::Color3B kRed{255, 0, 0};
constexpr float kBoxFontSize = 24.f;
constexpr float kBoxFontSizeRetina = 12.f;

// A null node or one that is not a label is silently ignored, so lookup results can be passed in
// unchecked.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

// Null in gives null out, so lookups can be nested. The cast turns a negative index into a huge
// one, so callers must pass 0 or more.
engine::Node* at(engine::Node* node, int i) { return node ? node->childAt(static_cast<size_t>(i)) : nullptr; }

void setPicture(engine::Node* node, const std::string& frame, const std::string& sheet) {
    if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(node)) sprite->setDisplayFrame(frame.c_str(), sheet.c_str(), false);
}

// The claimed count is also stored as the node's tag, which showAnimation reads to add one later.
// With 2 of 5 claimed the tag is 2, the bar scale 0.4 and the text "2/5"; a total of 0 gives scale
// 0 instead of a division by zero.
void showProgress(engine::Node* progress, int claimed, int total) {
    if (!progress) return;
    progress->setTag(claimed);
    if (engine::Node* bar = at(progress, 1))
        bar->setScaleX(total > 0 ? static_cast<float>(claimed) / static_cast<float>(total) : 0.f);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", claimed, total);
    setText(at(progress, 2), text);
}

// The leading number of a code as typed; false when it does not fit a 32-bit code.
bool leadingNumber(const std::string& text, int32_t& out) {
    long long value = 0;
    for (char c : text) {
        // Stops at the first non-digit, so "12a3" yields 12. Text without a leading digit yields 0
        // and true, which is why onConfirm checks the first character itself. The cast matters
        // because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
        // Testing after every digit keeps the long long far from overflow: 2147483647 passes,
        // 2147483648 returns false and leaves out untouched.
        if (value > std::numeric_limits<int32_t>::max()) return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

FriendInviteLayer* FriendInviteLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<FriendInviteLayer>(kLoaderName);
    return dynamic_cast<FriendInviteLayer*>(engine::LayoutReader::read(kLayoutFile));
}

FriendInviteLayer::~FriendInviteLayer() = default;

namespace {

// Both bindMember and the missing-widget report in layoutDidLoad work from this table, so a new
// layout widget has to be added here as well as declared.
const S_Member<FriendInviteLayer> kMembers[] = {
    MEMBERS(FriendInviteLayer, btnReward, svFriend, nodeInvite, wupinItem, heroDetail)
};

}  // namespace

bool FriendInviteLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler FriendInviteLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(FriendInviteLayer, onBind, onConfirm, onInvite, onClose,
        onCloseBindTip, onCloseRegulation)});
}

void FriendInviteLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Ignores calls for other nodes and any repeat for this one, so the setup below runs once per
    // layer.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "FriendInviteLayer");
    AnimatePacker::getInstance()->loadAnimations(kTickAnimationFile);
    setTouchEnabled(true);
}

engine::Node* FriendInviteLayer::bindTip() const { return nodeInvite ? nodeInvite->getChildByTag(kTagBindTip) : nullptr; }

engine::Node* FriendInviteLayer::bindForm() const {
    engine::Node* tip = bindTip();
    return tip ? tip->getChildByTag(kTagBindForm) : nullptr;
}

// The pointer is borrowed from m_iconRecords and dies when showAnimation erases the entry,
// updateFriend replaces the map or onClose clears it. A null icon finds nothing, as null icons are
// not stored.
const S_FriendGiftRecord* FriendInviteLayer::recordOf(const engine::Node* icon) const {
    const auto it = m_iconRecords.find(icon);
    return it == m_iconRecords.end() ? nullptr : it->second.get();
}

void FriendInviteLayer::updateFriend(int32_t ownCode, const std::vector<S_PlayerGiftList>& friends) {
    if (nodeInvite) {
        if (auto* code = dynamic_cast<engine::TextLabel*>(nodeInvite->getChildByTag(kTagCode))) {
            // A left anchor together with left alignment makes the code grow to the right from a
            // fixed point, whatever its number of digits.
            code->setAnchorPoint(engine::Point(0, code->getAnchorPoint().y));
            code->setHorizontalAlignment(engine::kTextAlignLeft);
            code->setString(itoas(ownCode));
        }
    }
    m_ownCode = ownCode;
    // An empty list shows a tip and leaves existing rows, records and waiting claims as they were;
    // the own code has already been updated by then.
    if (friends.empty()) {
        FloatingTip::flyTip(this, "您的推广号还未被别人绑定", kRed, 20.f);
        return;
    }
    if (!svFriend) return;
    // Rows are built aside first: a row whose layout lacks a gift cell leaves the old list.
    std::vector<engine::Ref<engine::Node>> rows;
    std::map<int32_t, S_FriendGiftRecord> records;
    std::map<const engine::Node*, std::unique_ptr<S_FriendGiftRecord>> iconRecords;
    float height = 0;
    ConfigHeros* heroes = ConfigHeros::getInstance();
    for (const S_PlayerGiftList& f : friends) {
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        if (!row) return;
        rows.emplace_back(row);
        // Rows are stacked by their own heights: three rows of 100 sit at 0, 100 and 200, and
        // height ends at 300, the size the container needs.
        row->setPosition(engine::Point(0, height));
        height += row->getContentSize().height;
        engine::Node* person = at(row, kRowFriend);
        if (const HerosItem* hero = heroes ? heroes->getItem(f.headHeroId) : nullptr)
            setPicture(at(person, 1), hero->head_small, hero->plist);
        setText(at(person, 2), f.name);
        // Caps the count from the packet at kMaxGifts, the same bound claimAt scans, so the loop
        // stays within the gift cells of a row.
        const int count = std::min<int>(f.giftCount, S_PlayerGiftList::kMaxGifts);
        int claimed = 0;
        for (int i = 0; i < count; ++i) {
            engine::Node* cell = at(row, kRowFirstGift + i);
            if (!cell) return;
            const S_PlayerGiftList::Gift& gift = f.gifts[static_cast<size_t>(i)];
            cell->setVisible(true);
            char level[32];
            std::snprintf(level, sizeof level, "%d级", gift.level);
            setText(at(cell, kGiftLevel), level);
            // State -1 is locked, 0 already claimed and 1 ready to claim. Only a ready gift gets a
            // record and an enabled cell, and claimAt demands both.
            if (gift.state == -1) {
                show(at(cell, kGiftLocked), true);
                TouchSwitch::setAcceptTouch(cell, false, true);
            } else if (gift.state == 0) {
                ++claimed;
                show(at(cell, kGiftClaimed), true);
                TouchSwitch::setAcceptTouch(cell, false, true);
            } else if (gift.state == 1) {
                // Here claimed covers just the gifts before this one: with states 0, 1, 0 the
                // record gets 1, while the progress bar below ends at 2.
                S_FriendGiftRecord record{f.friendId, gift.level, claimed, count};
                // try_emplace keeps the first record for a level, so a second friend's gift of
                // that level changes nothing here. iconRecords gets an entry per icon, and that is
                // the map taps are looked up in.
                records.try_emplace(gift.level, record);
                if (engine::Node* icon = at(cell, kGiftIcon)) iconRecords[icon] = std::make_unique<S_FriendGiftRecord>(record);
                TouchSwitch::setAcceptTouch(cell, true, true);
            }
        }
        showProgress(at(row, kRowProgress), claimed, count);
    }
    engine::Node* container = svFriend->getContainer();
    container->removeAllChildren();
    // The queue and m_lastIcon hold raw pointers to icons in the rows just removed, so they must
    // be emptied here or a later claim reply would touch dead nodes.
    m_pending.clear();
    m_lastIcon = nullptr;
    for (auto& row : rows) container->addChild(row.get());
    m_records = std::move(records);
    m_iconRecords = std::move(iconRecords);
    const engine::Size view = svFriend->getViewSize();
    if (friends.size() == 1) {
        svFriend->setContainerSize(view);
        svFriend->setContentOffset(engine::Point(0, 0));
    } else {
        svFriend->setContainerSize(engine::Size(view.width, height));
        // Puts the content's edge at y = height on the view's edge at y = view.height: a view of
        // 300 with 500 of rows gives -200, with 200 of rows it gives 100.
        svFriend->setContentOffset(engine::Point(0, view.height - height));
    }
}

// Bind state 1 shows the promoter's details in place of the form; any other state shows the form,
// its code box and the gift cells.
void FriendInviteLayer::updateBindInfo(const PacketBindInfo& info) {
    engine::Node* tip = bindTip();
    if (!tip) return;
    engine::Node* form = tip->getChildByTag(kTagBindForm);
    engine::Node* bound = tip->getChildByTag(kTagBound);
    if (info.bindState == 1) {
        // When the details are already on screen a repeated reply ends here, without refilling the
        // labels.
        if (bound && bound->isVisible()) return;
        show(form, false);
        show(m_box, false);
        show(bound, true);
        if (bound) {
            setText(bound->getChildByTag(12), itoas(info.promoterValue));
            setText(bound->getChildByTag(13), info.promoterText1);
            setText(bound->getChildByTag(14), info.promoterText2);
        }
        return;
    }
    if (form) {
        TouchSwitch::setAcceptTouch(form, true, true);
        form->setVisible(true);
    }
    createEditbox();
    ConfigHeros* heroes = ConfigHeros::getInstance();
    ConfigItem* items = ConfigItem::getInstance();
    for (const auto& [index, goods] : info.goods) {
        engine::Node* cell = at(form, index + kFirstBindCell);
        // Goods are placed by their index, counted from kFirstBindCell. The first one without a
        // cell in the range ends the loop, so the goods after it are not shown either.
        if (!cell || index + kFirstBindCell > kLastBindCell) break;
        cell->setVisible(true);
        setText(at(cell, 3), itoas(goods.count));
        engine::Node* icon = at(cell, 1);
        if (!icon) continue;
        // The tag carries the item id to showBindGiftInfo, which reads it back when the icon is
        // tapped.
        icon->setTag(goods.itemId);
        // Heroes are looked up before items, so an id found in both tables gets the hero's
        // picture; an id in neither keeps the picture it had.
        if (const HerosItem* hero = heroes ? heroes->getItem(goods.itemId) : nullptr)
            setPicture(icon, hero->head_small, hero->plist);
        else if (const CItem* item = items ? items->getItem(goods.itemId) : nullptr)
            setPicture(icon, item->icon, item->plist);
    }
    show(m_box, true);
}

// The box is created once and then reused, so reopening the form just shows it again. If the
// placeholder is missing m_box stays null, and onConfirm treats that like empty text.
void FriendInviteLayer::createEditbox() {
    if (m_box) {
        m_box->setVisible(true);
        m_box->setEnabled(true);
        return;
    }
    engine::Node* form = bindForm();
    engine::Node* placeholder = form ? form->getChildByTag(kTagCodePlaceholder) : nullptr;
    if (!placeholder || !placeholder->getParent()) return;
    m_box = engine::EditBox::create(placeholder->getContentSize(), engine::NineSliceSprite::create("nil.png"));
    if (!m_box) return;
    m_box->setPosition(placeholder->getPosition() + engine::Point(m_deltaX, 0));
    // Copying the anchor along with the size and position lays the box over the placeholder,
    // shifted sideways by m_deltaX.
    m_box->setAnchorPoint(placeholder->getAnchorPoint());
    m_box->setInputFlag(engine::kEditBoxInputFlagInitialCapsAllCharacters);
    m_box->setInputMode(engine::kEditBoxInputModeNumeric);
    m_box->setMaxLength(kBoxLength);
    m_box->setFontSize(PlatformServices::resourceRetina() ? kBoxFontSizeRetina : kBoxFontSize);
    placeholder->getParent()->addChild(m_box);
    m_box->setEnabled(true);
}

// Turns a claimed icon into its finished look: cell disabled, tick played, record dropped,
// progress raised by one. The icon must still be in the list.
void FriendInviteLayer::showAnimation(engine::Node* icon) {
    if (!icon) return;
    engine::Node* cell = icon->getParent();
    if (cell) TouchSwitch::setAcceptTouch(cell, false, true);
    if (SpriteFrameHelpers* tick = SpriteFrameHelpers::createWithFile("nil.png")) {
        const engine::Size s = icon->getContentSize();
        // The tick sits 5 units below the centre: on an icon of 80 by 80 it lands at (40, 35).
        tick->setPosition(engine::Point(s.width / 2, s.height / 2 - 5));
        icon->addChild(tick);
        if (engine::FiniteTimeAction* animation = AnimatePacker::getInstance()->getAnimate(kTickAnimation))
            tick->runAction(animation);
    }
    const auto it = m_iconRecords.find(icon);
    // An icon without a record stops here, so running this twice for the same icon cannot raise
    // the progress twice.
    if (it == m_iconRecords.end()) return;
    // The total is copied out first because the erase below frees the record.
    const int32_t total = it->second->giftCount;
    // A claimed gift is claimed for good, even when the cell takes touches again.
    m_iconRecords.erase(it);
    engine::Node* row = cell ? cell->getParent() : nullptr;
    if (engine::Node* progress = at(row, kRowProgress)) showProgress(progress, progress->getTag() + 1, total);
}

// Replies carry no icon, so claims are matched in the order they were sent. Returns false when
// none is waiting.
bool FriendInviteLayer::markOldestClaim() {
    if (m_pending.empty()) return false;
    engine::Node* icon = m_pending.front();
    m_pending.pop_front();
    showAnimation(icon);
    return true;
}

// Takes the oldest claim off the queue without marking it: its record and enabled cell remain, so
// the gift can be tapped again.
void FriendInviteLayer::dropOldestClaim() {
    if (!m_pending.empty()) m_pending.pop_front();
}

void FriendInviteLayer::onBind(engine::Object*, unsigned) {
    engine::Node* tip = bindTip();
    // An already open tip ends the call, so repeated taps do not send the request again.
    if (!tip || tip->isVisible()) return;
    TouchSwitch::setAcceptTouch(this, false, true);
    tip->setVisible(true);
    TouchSwitch::setAcceptTouch(tip, true, true);
    PeripheryRequests::get()->sendBindInfo();
}

// Empty text just closes the form. A leading punctuation mark, as in "-5", does nothing and leaves
// it open; a letter or a number beyond 32 bits shows the tip; "12a" is sent as 12.
void FriendInviteLayer::onConfirm(engine::Object*, unsigned) {
    const std::string text = m_box ? m_box->getText() : std::string();
    if (!text.empty()) {
        const unsigned char first = static_cast<unsigned char>(text[0]);
        if (std::ispunct(first)) return;
        int32_t code = 0;
        if (!std::isdigit(first) || !leadingNumber(text, code)) {
            FloatingTip::flyTip(this, "请输入有效数字", kRed, 12.f);
            return;
        }
        PeripheryRequests::get()->sendBindInvite(code);
    }
    // Reached right after sending as well, so the form closes without waiting for the reply.
    closeBindTip();
}

// Undoes onBind: touches go back from the tip to the layer, and the box is hidden along with the
// tip.
void FriendInviteLayer::closeBindTip() {
    engine::Node* tip = bindTip();
    if (tip && tip->isVisible()) TouchSwitch::setAcceptTouch(tip, false, true);
    TouchSwitch::setAcceptTouch(this, true, true);
    show(tip, false);
    show(m_box, false);
}

void FriendInviteLayer::onCloseBindTip(engine::Object*, unsigned) {
    engine::Node* tip = bindTip();
    if (tip && tip->isVisible()) closeBindTip();
}

// Reverses what onTouchEnded does when it opens the rules; without the second switch the layer
// would stay deaf to taps.
void FriendInviteLayer::onCloseRegulation(engine::Object*, unsigned) {
    engine::Node* rules = nodeInvite ? nodeInvite->getChildByTag(kTagRules) : nullptr;
    if (rules) TouchSwitch::setAcceptTouch(rules, false, true);
    TouchSwitch::setAcceptTouch(this, true, true);
    show(rules, false);
}

void FriendInviteLayer::onInvite(engine::Object* sender, unsigned) {
    auto* at = dynamic_cast<engine::Node*>(sender);
    // The tip is attached to the tapped node, or to the layer when the sender is not a node. A
    // code of -1 selects the error text.
    FloatingTip::flyTip(at ? at : this, m_ownCode == -1 ? "推广码错误" : "微信好友邀请暂未开放，敬请期待", kRed, 18.f);
}

void FriendInviteLayer::onClose(engine::Object*, unsigned) {
    engine::Node* below = getParent();
    // Gives touches back to the parent, which has to be fetched while this layer is still attached
    // to it.
    if (below) TouchSwitch::setAcceptTouch(below, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    m_pending.clear();
    m_iconRecords.clear();
    m_records.clear();
    // Must come last: leaving the parent can release the final reference and destroy this object.
    removeFromParent();
}

void FriendInviteLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool FriendInviteLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true); }

void FriendInviteLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    engine::Node* form = bindForm();
    // The form is tested before isAcceptTouch because onBind switches the layer's touches off
    // while the form is open; the other order would swallow taps on the gift icons.
    if (form && NodeHelpers::isVisible(form, true)) {
        showBindGiftInfo(touch);
        return;
    }
    if (!isAcceptTouch()) return;
    engine::Node* rules = nodeInvite ? nodeInvite->getChildByTag(kTagRules) : nullptr;
    engine::Node* area = nodeInvite ? nodeInvite->getChildByTag(kTagRulesArea) : nullptr;
    // Opens the rules only while they are hidden, then moves touches from the layer to them until
    // onCloseRegulation.
    if (rules && !rules->isVisible() && area && NodeHelpers::isTouchInside(area, touch, true)) {
        rules->setVisible(true);
        TouchSwitch::setAcceptTouch(this, false, true);
        TouchSwitch::setAcceptTouch(rules, true, true);
        return;
    }
    claimAt(touch);
}

void FriendInviteLayer::claimAt(engine::Touch* touch) {
    // Rows scrolled out of view still have a position on screen, so a tap outside the list's frame
    // is rejected before any icon is tested.
    if (!svFriend || !NodeHelpers::isTouchInside(svFriend, touch, true)) return;
    for (engine::Node* row : svFriend->getContainer()->getChildren()) {
        for (int i = 0; i < S_PlayerGiftList::kMaxGifts; ++i) {
            engine::Node* cell = at(row, kRowFirstGift + i);
            if (!cell || !cell->isVisible() || !cell->isAcceptTouch()) continue;
            engine::Node* icon = at(cell, kGiftIcon);
            const S_FriendGiftRecord* record = recordOf(icon);
            // A null icon has no record, so the touch test is reached with a real icon. Icons
            // whose claim was already marked lost their record and are skipped too.
            if (!record || !NodeHelpers::isTouchInside(icon, touch, true)) continue;
            m_lastIcon = icon;
            // Each claim's reply marks the icon of the oldest claim still waiting.
            m_pending.push_back(icon);
            PeripheryRequests::get()->sendBindGift(record->friendId, record->level);
            // One tap sends at most one claim.
            return;
        }
    }
}

// A tap first hides whatever details are open, then shows those of the gift icon under it, if
// there is one.
void FriendInviteLayer::showBindGiftInfo(engine::Touch* touch) {
    engine::Node* form = bindForm();
    if (!form) return;
    engine::Node* heroCard = NodeHelpers::getChildByTag(this, kHeroCardTag, true);
    for (int i = kFirstBindCell; i <= kLastBindCell; ++i) {
        show(wupinItem, false);
        show(heroDetail, false);
        show(heroCard, false);
        engine::Node* closer = at(form, kBindFormCloser);
        // While the closer is visible the tap is used up by hiding it, and opening other details
        // takes another tap.
        if (closer && closer->isVisible()) {
            closer->setVisible(false);
            return;
        }
        engine::Node* cell = at(form, i);
        engine::Node* icon = at(cell, 1);
        if (!cell || !cell->isVisible() || !icon || !NodeHelpers::isTouchInside(icon, touch, true)) continue;
        // Prefers the hero card found by tag and falls back to heroDetail; the icon's tag is the
        // item id stored by updateBindInfo.
        InfoTips::showThingsInfo(this, heroCard ? heroCard : heroDetail, wupinItem, cell, icon->getTag());
        return;
    }
}
