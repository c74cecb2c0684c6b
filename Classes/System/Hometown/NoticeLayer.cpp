/*
 * Shows the player model's notices as a scrolling list and sends reward claims. layoutDidLoad runs
 * buildList once the panel's own layout is loaded; buildList reads the footer and one row per
 * notice, and nodeFromNotice fills each row and passes its reward cells to fillReward. The rows
 * are read with the panel as owner, so their buttons come back to onSelect and onGetRewards.
 * Button tags and user data carry what those handlers need: a notice id for a claim, a reward id
 * plus a marker for a pop-up.
 */
#include "System/Hometown/NoticeLayer.h"

#include <algorithm>
#include <cstdint>

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Network/AppServerPlayer.h"
#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

constexpr const char* kFrameSheet = "current02.plist";

// Nodes are looked up by position in the layout, so a null node or one of another class is ignored
// and does not crash.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

void setFrame(engine::Node* node, const std::string& frame, const std::string& sheet, bool changeSize) {
    if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(node)) sprite->setDisplayFrame(frame.c_str(), sheet.c_str(), changeSize);
}

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

// Null passes straight through, so lookups can be chained, as for the claim button inside the
// claim part, with one check at the end.
engine::Node* at(engine::Node* node, int i) { return node ? node->childAt(static_cast<size_t>(i)) : nullptr; }

// The number itself is stored in the pointer value; nothing is allocated or owned, and the pointer
// must not be dereferenced. markerOf reverses the same casts.
void setMarker(engine::Node* button, int marker) {
    if (button) button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(marker)));
}

}  // namespace

// The loader has to be registered before the read, because the reader creates the root by that
// name. The result is null when the root is not a NoticeLayer.
NoticeLayer* NoticeLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<NoticeLayer>(kLoaderName);
    return dynamic_cast<NoticeLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<NoticeLayer> kMembers[] = {
    MEMBERS(NoticeLayer, svList, nodeWarrior, nodeItem, nodeEquip)
};

}  // namespace

bool NoticeLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler NoticeLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(NoticeLayer, onSelect, onConfirm, onGetRewards)});
}

// Rows and footer are read with this panel as owner, so callbacks for other nodes are turned away.
// The flag is set before buildList, whose reads could otherwise start a second build.
void NoticeLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "NoticeLayer");
    buildList();
    setTouchEnabled(true);
}

// Stacks upwards from y = 0: first the footer, then the notices from last to first, so the first
// one ends on top. With a footer of 80 and two rows of 200, the last notice sits at 80, the first
// at 280, and the content is 480 high.
void NoticeLayer::buildList() {
    if (!svList) return;
    engine::Node* container = svList->getContainer();
    const engine::Size view = svList->getViewSize();
    float height = 0;
    if (engine::Node* footer = engine::LayoutReader::read(kFooterFile, this)) {
        footer->setPosition(engine::Point(0, 0));
        container->addChild(footer);
        height += footer->getContentSize().height;
    }
    const std::vector<S_Notice>& notices = Player::getInstance()->notices();
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
        engine::Node* row = nodeFromNotice(*it);
        // A row that cannot be read adds no height, so it leaves no gap.
        if (!row) continue;
        row->setPosition(engine::Point(0, height));
        container->addChild(row);
        height += row->getContentSize().height;
    }
    svList->setContainerSize(engine::Size(view.width, height));
    // Aligns the top of the content with the top of the view: content of 900 in a view of 500
    // gives -400. Content shorter than the view gets a positive offset and still starts at the
    // top.
    svList->setContentOffset(engine::Point(0, view.height - height));
}

// Sizes the row to its body text first, then fills in texts, claim part and rewards. buildList
// relies on the final content height to place the next row.
engine::Node* NoticeLayer::nodeFromNotice(const S_Notice& notice) {
    engine::Node* row = engine::LayoutReader::read(kRowFile, this);
    if (!row) return nullptr;
    engine::Size size = row->getContentSize();
    engine::Node* text = at(row, kRowText);
    engine::Node* rewardTitle = at(row, kRowRewardTitle);
    engine::Node* rewards = at(row, kRowRewards);
    const float labelHeight = text ? text->getContentSize().height : 0.f;
    const bool retina = PlatformServices::resourceRetina();
    const float textWidth = retina ? kTextWidthRetina : kTextWidth;
    const float measured = PlatformServices::labelDimHeight(notice.bodyText, "Helvetica",
                                                            retina ? kTextFontSizeRetina : kTextFontSize, textWidth);
    // The label never gets smaller than the layout made it; a short text keeps the designed
    // height.
    const float needed = std::max(measured, labelHeight);
    float saving = 0;
    if (notice.rewardCount <= 0) {
        show(rewardTitle, false);
        saving = (rewards ? rewards->getContentSize().height : 0.f) +
                 (rewardTitle ? rewardTitle->getContentSize().height : 0.f);
    }
    if (needed > labelHeight) {
        if (auto* label = dynamic_cast<engine::TextLabel*>(text)) label->setDimensions(engine::Size(textWidth, needed));
        // With a label of 60 and a text of 100 the row grows by 40. If the notice has no rewards
        // and their hidden parts measure 30, that space is reused and the growth is 10.
        const float grow = needed - saving - labelHeight;
        size.height += grow;
        row->setContentSize(size);
        // Extra height appears at the top because the row's origin is at the bottom, so the
        // children up to and including the body text move up. Later children keep their places.
        for (int i = 0; i <= kRowText; ++i)
            if (engine::Node* child = at(row, i)) child->setPosition(child->getPosition() + engine::Point(0, grow));
    }
    setText(at(row, kRowId), itoas(notice.noticeId));
    setText(at(row, kRowTitle), notice.firstText);
    setText(at(row, kRowSecond), notice.secondText);
    setText(text, notice.bodyText);
    engine::Node* extra = at(row, kRowExtra);
    show(extra, !notice.fourthText.empty());
    if (!notice.fourthText.empty()) setText(extra, notice.fourthText);

    engine::Node* claim = at(row, kRowClaim);
    // A negative figureA means that there is nothing to claim; zero still shows the claim part.
    if (notice.figureA < 0) {
        show(claim, false);
    } else if (claim) {
        setText(at(claim, kClaimFirst), itoas(notice.figureA));
        setText(at(claim, kClaimSecond), itoas(notice.figureB));
        if (engine::Node* button = at(claim, kClaimButton)) {
            // onGetRewards reads this tag back as the notice to claim.
            button->setTag(notice.noticeId);
            button->setVisible(true);
        }
        claim->setVisible(true);
    }

    // Caps the peer's count at the size of the record; a count of zero or below runs no loop at
    // all.
    const int count = std::min(notice.rewardCount, S_Notice::kMaxRewards);
    for (int i = 0; i < count; ++i) {
        engine::Node* cell = at(rewards, i);
        if (!cell) break;
        fillReward(cell, notice.rewards[static_cast<size_t>(i)]);
    }
    return row;
}

// Starts from tag -1 and marker 0, which stay in place for an unknown kind or an id missing from
// the tables; onSelect then ignores the tap.
void NoticeLayer::fillReward(engine::Node* cell, const S_NoticeReward& reward) {
    engine::Node* button = at(cell, kCellButton);
    engine::Node* icon = at(cell, kCellIcon);
    engine::Node* frame = at(cell, kCellFrame);
    engine::Node* mark = at(cell, kCellNameMark);
    int tag = -1;
    int marker = 0;
    if (reward.kind == 1) {
        ConfigHeros* heroes = ConfigHeros::getInstance();
        if (const HerosItem* hero = heroes ? heroes->getItem(reward.id) : nullptr) {
            setFrame(icon, hero->head_small, hero->plist, false);
            show(icon, true);
            // Grades 0 and 1 have no frame, and the upper bound keeps the index inside the table.
            if (hero->color > 1 && hero->color < kQualityCount) {
                setFrame(frame, kQualityFrames[hero->color], kFrameSheet, false);
                show(frame, true);
            }
            tag = reward.id;
            marker = kMarkerHero;
        }
    } else if (reward.kind == 2) {
        const S_ItemInfo item = ConfigAll::getItemInfo(reward.id);
        if (item.valid) {
            setFrame(icon, item.icon, item.plist, false);
            show(icon, true);
            // Equipment rows name their colour grade; the other items carry it as their quality.
            const int grade = item.color > 0 ? item.color : item.quality;
            if (grade > 1 && grade < kQualityCount) {
                setFrame(frame, kQualityFrames[grade], kFrameSheet, false);
                show(frame, true);
            }
            // For these two types the grade is shown by the coloured mark instead of the frame, so
            // a frame shown just above is hidden again. Grades 0 and 1 are accepted here.
            if ((item.type == 7 || item.type == 8) && mark && grade >= 0 && grade < kQualityCount) {
                mark->setColor(kQualityColors[grade]);
                show(mark, true);
                show(frame, false);
            }
            tag = reward.id;
            // onSelect compares this type with kMarkerEquipment; other item types open the item
            // pop-up.
            marker = item.type;
        }
    }
    if (button) {
        button->setTag(tag);
        setMarker(button, marker);
    }
    engine::Node* countLabel = at(cell, kCellCount);
    if (reward.amount > 1) {
        setText(countLabel, itoas(reward.amount));
        show(countLabel, true);
    } else {
        show(countLabel, false);
    }
    cell->setVisible(true);
}

int NoticeLayer::markerOf(const engine::Node* button) {
    return button ? static_cast<int>(reinterpret_cast<intptr_t>(button->getUserData())) : 0;
}

void NoticeLayer::onSelect(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() < 0) return;
    const int marker = markerOf(button);
    if (marker == kMarkerEquipment) {
        if (nodeEquip) InfoTips::showEquipmentInfo(nodeEquip, button->getTag());
    } else if (marker == kMarkerHero) {
        if (nodeWarrior) InfoTips::displayWarriorInfo(nodeWarrior, button->getTag());
    } else if (nodeItem) {
        InfoTips::showItemInfo(nodeItem, button->getTag());
    }
}

void NoticeLayer::onGetRewards(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Control*>(sender);
    if (!button) return;
    // Disabled before the request goes out, so a second tap cannot send the same claim again.
    button->setEnabled(false);
    PlayerRequests::get()->sendGetActReward(button->getTag());
}

void NoticeLayer::onConfirm(engine::Object*, unsigned) {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, true, true);
    // Comes last, because leaving the parent can release the last reference to the panel.
    removeFromParent();
}

void NoticeLayer::registerWithTouchDispatcher() {
    // The last argument leaves touches unswallowed, so the buttons and the list below still get
    // them.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool NoticeLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true); }

// One tap closes at most one pop-up, the first visible one in the order of the loop.
void NoticeLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    for (engine::Node* popup : {nodeWarrior, nodeEquip, nodeItem}) {
        if (popup && popup->isVisible()) {
            popup->setVisible(false);
            return;
        }
    }
}
