/*
 * Shows a panel with four tabs whose content is rebuilt from server replies. A tab button goes
 * through startTab, which turns touches off, shows the loading indicator and sends one request;
 * the update method for that reply then replaces the rows. Three tabs share one scroll list, and
 * m_content records which kind of rows it holds so that onTouchEnded can pick the right tap
 * handler. The gift code tab hides that list and fills its own area instead. Claim buttons wait in
 * one queue per claim request, and takeOldestClaim hands them out in the order they were tapped.
 */
#include "System/OfficalActivity/OfficalLayer.h"

#include <cctype>
#include <set>

#include "Common/CommonDefine.h"
#include "Network/AppServerHud.h"
#include "Network/AppServerPeriphery.h"
#include "Network/ResponseHelpers.h"
#include "Platform/BIZInterface.h"
#include "Platform/FloatingTip.h"
#include "Platform/HttpDownload.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Reward/Reward.h"
#include "System/VIP/IAPLayer.h"
#include "System/Warrior/InfoTips.h"
#include "System/Welfare/RewardSlot.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

const engine::Color3B kRed{255, 0, 0};
constexpr float kLoadingSeconds = 10.f;
constexpr float kBoxFontSize = 24.f;
// Used in place of kBoxFontSize when PlatformServices::resourceRetina() is true; it is half that
// size.
constexpr float kBoxFontSizeRetina = 12.f;

// Picture names already handed to the downloader. The set is static, so it outlives the panel:
// closing and reopening does not request the same name again.
std::set<std::string>& requestedPictures() {
    static std::set<std::string> names;
    return names;
}

// A null node gives null, so lookups can be nested, as in at(at(area, 0), kExchangeList), and
// tested once at the end.
engine::Node* at(engine::Node* node, int i) { return node ? node->childAt(static_cast<size_t>(i)) : nullptr; }

// A null node, or one that is not a text label, is silently left alone.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// The claim button's look for a reward state: 0 not yet earned, 1 claimable, 2 claimed.
void showState(engine::Button* button, int state) {
    // The titles are set for the disabled state alone, so a claimable button keeps its title from
    // the layout. A state other than 0, 1 or 2 changes nothing, and the button stays as the layout
    // made it.
    if (!button) return;
    if (state == 0) {
        button->setEnabled(false);
        button->setTitleForState("领取", engine::kControlStateDisabled);
    } else if (state == 2) {
        button->setEnabled(false);
        button->setTitleForState("已领取", engine::kControlStateDisabled);
    } else if (state == 1) {
        button->setEnabled(true);
    }
}

// A new content layer for the list (the old one goes with its rows).
engine::Node* newContent(engine::ScrollView* list, int tag) {
    // The anchor at (0, 0) lets the update methods count row positions from the content's lower
    // left corner.
    engine::Layer* content = engine::Layer::create();
    content->setTag(tag);
    content->setAnchorPoint(engine::Point(0, 0));
    list->setContainer(content);
    return content;
}

}  // namespace

// The loader has to be registered before the read, because the layout's root is created through
// it. The result is null when the root is not an OfficalLayer.
OfficalLayer* OfficalLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<OfficalLayer>(kLoaderName);
    return dynamic_cast<OfficalLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

// Used both to bind nodes by name and to report the ones the layout did not supply, so a new bound
// node must be added here as well as to the class.
const S_Member<OfficalLayer> kMembers[] = {
    MEMBERS(OfficalLayer, btnRecharge, btnNice, btnExchange, btnAnounce, svList, btnsNode, nodeItem, heroDetail)
};

}  // namespace

bool OfficalLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

// A handler the layout refers to by name has to be listed here to be found.
engine::ControlHandler OfficalLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(OfficalLayer, onRecharge, onNice, onExchange, onAnounce, onClose)});
}

void OfficalLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Setup runs once and for the panel's own node alone. Without the guard a further call would
    // send the first request again and reset the tab lights.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "OfficalLayer");
    if (engine::Node* home = response::runningLayer()) response::hideLoading(home, 0);
    TouchSwitch::setAcceptTouch(this, true, true);
    // The same request as startTab(23501), but sent directly: touches stay on and no loading is
    // displayed. It goes with the first tab, the one lit below.
    PeripheryRequests::get()->sendActivityRechargeCheck();
    if (btnsNode) {
        for (size_t i = 0; i < btnsNode->childrenCount(); ++i)
            if (engine::Node* light = btnsNode->childAt(i)->childAt(0)) light->setVisible(i == 0);
    }
    setTouchEnabled(true);
}

// With ownScene set, the direct parent is an extra level, so the search goes one step higher. If
// that leads to nothing, the running layer stands in.
engine::Node* OfficalLayer::homeLayer() {
    engine::Node* home = getParent();
    if (ownScene && home) home = home->getParent();
    return home ? home : response::runningLayer();
}

void OfficalLayer::hidePopups() {
    if (nodeItem) nodeItem->setVisible(false);
    if (heroDetail) heroDetail->setVisible(false);
    // The hero card is not a bound member; it is looked up by tag and may be absent.
    if (engine::Node* card = getChildByTag(kHeroCardTag)) card->setVisible(false);
}

// Pass one of the four ids in the switch. Any other id would still turn touches off and display
// the loading indicator, but send nothing.
void OfficalLayer::startTab(int requestId) {
    TouchSwitch::setAcceptTouch(this, false, true);
    if (auto* loading = dynamic_cast<LoadingIndicator*>(homeLayer())) loading->displayLoading(kLoadingSeconds, true, engine::Point());
    switch (requestId) {
        case 23501: PeripheryRequests::get()->sendActivityRechargeCheck(); break;
        case 23502: PeripheryRequests::get()->sendActivityWonderfulCheck(); break;
        case 21606: HudRequests::get()->sendGiftCodeCheck(); break;
        case 23504: PeripheryRequests::get()->sendAnnouncementCheck(); break;
        default: break;
    }
    hidePopups();
}

void OfficalLayer::onRecharge(engine::Object*, unsigned) { startTab(23501); }
void OfficalLayer::onNice(engine::Object*, unsigned) { startTab(23502); }
void OfficalLayer::onExchange(engine::Object*, unsigned) { startTab(21606); }
void OfficalLayer::onAnounce(engine::Object*, unsigned) { startTab(23504); }

void OfficalLayer::resetList(bool vertical, int contentTag) {
    // Done before the svList test, so the gift code area is hidden even when there is no list to
    // fill.
    clearExchange(false);
    if (!svList) return;
    svList->setDirection(vertical ? engine::kScrollViewDirectionVertical : engine::kScrollViewDirectionHorizontal);
    svList->stopAllActions();
    svList->setVisible(true);
    newContent(svList, contentTag);
    m_content = contentTag;
}

void OfficalLayer::clearExchange(bool visible) {
    engine::Node* area = exchangeArea();
    if (!area) return;
    area->removeAllChildren();
    // The box is a child of the area and has just been removed with it. tapExchange tests this
    // pointer, so it must not keep the old value.
    m_codeBox = nullptr;
    area->setVisible(visible);
}

void OfficalLayer::updateRechargeData(PacketActivityRechargeInfo* m, engine::Node*) {
    if (!m) return;
    resetList(false, kTagRechargeContent);
    // The queued pointers refer to buttons in the rows that resetList has just replaced, so they
    // are dropped before new ones are made.
    m_rechargeClaims.clear();
    if (!svList) return;
    engine::Node* content = svList->getContainer();
    float width = 0;
    int i = 0;
    for (const S_Activity& a : m->activities) {
        engine::Node* row = engine::LayoutReader::read(kRechargeRowFile, this);
        engine::Node* decorations = at(row, kRechargeDecorations);
        auto* claim = dynamic_cast<engine::Button*>(at(row, kRechargeClaim));
        engine::Node* slots = at(row, kRechargeSlots);
        // One row lacking a needed part hides the whole list and ends the update. onTouchEnded
        // ignores a hidden list, so the rows already added cannot be tapped.
        if (!row || !decorations || !claim || !slots || !at(row, kRechargeThreshold) || !at(row, kRechargeBuy)) {
            svList->setVisible(false);
            return;
        }
        width = row->getContentSize().width;
        // Rows stand side by side. With a width of 200, three of them start at 0, 200 and 400, and
        // the container becomes 600 wide. An empty reply gives a width of 0.
        row->setPosition(engine::Point(static_cast<float>(i) * width, 0));
        // Shows one decoration per row and starts over after the last: if kDecorationCount were 4,
        // row 5 would show decoration 1, since 5 % 4 is 1.
        for (size_t d = 0; d < decorations->childrenCount(); ++d)
            decorations->childAt(d)->setVisible(static_cast<int>(d) == i % kDecorationCount);
        setText(at(row, kRechargeThreshold), itoas(a.threshold));
        // tapRecharge reads the activity id back from this tag when it sends the claim.
        claim->setTag(a.id);
        showState(claim, a.state);
        for (int j = 0; j < kRechargeSlotCount; ++j) {
            engine::Node* slot = at(slots, j);
            if (!slot) continue;
            // itemCount comes with the message, so it is also checked against the array's size
            // before indexing. With an itemCount of 2, slots 0 and 1 are filled and the others
            // hidden.
            if (j < a.itemCount && j < S_Activity::kMaxItems) {
                slot->setVisible(true);
                reward_slot::fill(slot, a.items[static_cast<size_t>(j)].itemId, a.items[static_cast<size_t>(j)].count);
            } else {
                slot->setVisible(false);
            }
        }
        content->addChild(row);
        ++i;
    }
    svList->setContainerSize(engine::Size(width * static_cast<float>(i), kRechargeHeight));
    content->setPosition(engine::Point(0, 0));
}

void OfficalLayer::updateNiceData(PacketActivityWonderfulInfo* m, engine::Node*) {
    if (!m) return;
    resetList(true, kTagNiceContent);
    m_niceClaims.clear();
    if (!svList) return;
    engine::Node* content = svList->getContainer();
    float height = 0;
    for (const S_Activity& a : m->activities) {
        engine::Node* row = engine::LayoutReader::read(kNiceRowFile, this);
        auto* claim = dynamic_cast<engine::Button*>(at(row, kNiceClaim));
        if (!row || !claim || !at(row, kNiceTitle) || !at(row, kNiceText) || !at(row, kNicePicture)) {
            svList->setVisible(false);
            return;
        }
        // Rows are stacked upward from 0, so the last entry of the reply ends up at the top. A gap
        // is added after each row, the final one included.
        row->setPosition(engine::Point(0, height));
        height += row->getContentSize().height + kRowGap;
        if (auto* picture = dynamic_cast<SpriteFrameHelpers*>(at(row, kNicePicture)))
            picture->setDisplayFrame(a.picture.c_str(), a.pictureSheet.c_str(), true);
        setText(at(row, kNiceTitle), a.title);
        setText(at(row, kNiceText), a.text);
        claim->setTag(a.id);
        showState(claim, a.state);
        content->addChild(row);
    }
    const engine::Size view = svList->getViewSize();
    svList->setContainerSize(engine::Size(view.width, height));
    // Lines up the top of the content with the top of the view. A view of 400 with 1000 of content
    // gives -600; with 300 of content it gives 100, which leaves the free space below.
    svList->setContentOffset(engine::Point(0, view.height - height));
}

// The packet is not read. The rows come from Reward's giftCodeList, which must therefore be up to
// date before this is called.
void OfficalLayer::updateExchangeData(PacketGiftCode*, engine::Node*) {
    if (svList) {
        svList->stopAllActions();
        svList->setVisible(false);
        svList->getContainer()->removeAllChildren();
    }
    // Neither list handler matches 0, so the emptied list has no tap action until resetList sets a
    // new tag.
    m_content = 0;
    clearExchange(true);
    engine::Node* area = exchangeArea();
    if (!area) return;
    engine::Node* exchange = engine::LayoutReader::read(kExchangeFile, this);
    if (!exchange) return;
    exchange->setPosition(engine::Point(0, 0));
    // It becomes child 0 of the area that clearExchange has just emptied; tapExchange and
    // markGiftCodeClaimed find it by that index.
    area->addChild(exchange);
    // The layout holds a marker node where the input goes. The box copies its size, position and
    // anchor, and is added to the same parent so that the coordinates mean the same.
    if (engine::Node* spot = exchange->getChildByTag(kExchangeBoxSpot)) {
        m_codeBox = engine::EditBox::create(spot->getContentSize(), engine::NineSliceSprite::create("nil.png"));
        if (m_codeBox) {
            m_codeBox->setPosition(spot->getPosition());
            m_codeBox->setAnchorPoint(spot->getAnchorPoint());
            m_codeBox->setInputFlag(engine::kEditBoxInputFlagInitialCapsAllCharacters);
            m_codeBox->setInputMode(engine::kEditBoxInputModeAny);
            m_codeBox->setMaxLength(kCodeLength);
            m_codeBox->setFontSize(PlatformServices::resourceRetina() ? kBoxFontSizeRetina : kBoxFontSize);
            exchange->addChild(m_codeBox, 0, kTagCodeBox);
            m_codeBox->setEnabled(true);
        }
    }
    // Without a list the code can still be typed and sent, as the box is already in place.
    auto* list = dynamic_cast<engine::ScrollView*>(at(exchange, kExchangeList));
    if (!list) return;
    float height = 0;
    for (const S_GiftState& code : Reward::getInstance()->giftCodeList) {
        engine::Node* row = engine::LayoutReader::read(kNiceRowFile, this);
        auto* claim = dynamic_cast<engine::Button*>(at(row, kNiceClaim));
        if (!row || !claim) return;
        // markGiftCodeClaimed finds the row by this tag.
        row->setTag(code.order);
        row->setPosition(engine::Point(0, height));
        height += row->getContentSize().height + kRowGap;
        setText(at(row, kNiceTitle), code.title);
        setText(at(row, kNiceText), code.text);
        // In this tab the row's button is just a status label: a gift is claimed by sending a
        // typed code. A nonzero value reads as not yet claimed, 0 as claimed.
        claim->setEnabled(false);
        claim->setTitleForState(code.value != 0 ? "未领取" : "已领取", engine::kControlStateDisabled);
        list->getContainer()->addChild(row);
    }
    const engine::Size view = list->getViewSize();
    list->setContainerSize(engine::Size(view.width, height));
    list->setContentOffset(engine::Point(0, view.height - height));
}

// Changes the row on screen, not the entry in giftCodeList. It does nothing when the gift code tab
// is not showing or no row carries the id.
void OfficalLayer::markGiftCodeClaimed(int32_t giftId) {
    engine::Node* area = exchangeArea();
    if (!area || !area->isVisible()) return;
    auto* list = dynamic_cast<engine::ScrollView*>(at(at(area, 0), kExchangeList));
    if (!list) return;
    engine::Node* row = list->getContainer()->getChildByTag(giftId);
    if (auto* claim = dynamic_cast<engine::Button*>(at(row, kNiceClaim))) {
        claim->setEnabled(false);
        claim->setTitleForState("已领取", engine::kControlStateDisabled);
    }
}

// Accepts letters, digits, dot, underscore and hyphen, up to kMaxPictureName characters.
// "banner_2.png" passes; "../a.png" fails on its leading dot, and "a/b.png" fails on the slash.
bool OfficalLayer::isSafePictureName(const std::string& name) {
    if (name.empty() || name.size() > kMaxPictureName || name[0] == '.') return false;
    for (char c : name) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the conversion.
        const unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

// A name stays in the set whether or not its download worked, so showPicture will not ask for it
// again until this is called.
void OfficalLayer::forgetRequestedPictures() { requestedPictures().clear(); }

void OfficalLayer::updateAnnounceData(PacketAnnouncementInfo* m, engine::Node*) {
    if (!m) return;
    resetList(true, kTagAnnounceContent);
    if (!svList) return;
    engine::Node* content = svList->getContainer();
    float height = 0;
    for (const S_Announcement& a : m->announcements) {
        engine::Node* row = engine::LayoutReader::read(kAnnounceRowFile, this);
        engine::Node* text = at(row, kAnnounceText);
        engine::Node* placeholder = at(row, kAnnouncePicture);
        if (!row || !text || !placeholder || !at(row, kAnnounceTitle)) {
            svList->setVisible(false);
            return;
        }
        row->setPosition(engine::Point(0, height));
        height += row->getContentSize().height;
        setText(at(row, kAnnounceTitle), a.title);
        setText(text, a.text);
        // The text must be set first, because its height decides where the picture goes: with the
        // text at y 200 and 80 high, the picture is put at 200 - 80 + 5 = 125. showPicture then
        // copies this position, so it has to come later still.
        placeholder->setPosition(
            engine::Point(placeholder->getPosition().x, text->getPosition().y - text->getContentSize().height + 5));
        content->addChild(row);
        showPicture(placeholder, a.picture);
    }
    const engine::Size view = svList->getViewSize();
    svList->setContainerSize(engine::Size(view.width, height));
    svList->setContentOffset(engine::Point(0, view.height - height));
}

void OfficalLayer::showPicture(engine::Node* placeholder, const std::string& name) {
    // The name comes from the server and becomes a local path and an address: only a plain name.
    if (!isSafePictureName(name)) {
        engine::platformLog("OfficalLayer", "announcement picture name refused: " + name);
        return;
    }
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    // A file already on disk is used without a download, even if no sprite can be made from it.
    // The new sprite is placed beside the placeholder in the same parent, at the same position.
    if (engine::FileUtils::getInstance()->isFileExist(path)) {
        if (SpriteFrameHelpers* picture = SpriteFrameHelpers::createWithFile(path)) {
            picture->setAnchorPoint(placeholder->getAnchorPoint());
            picture->setPosition(placeholder->getPosition());
            if (engine::Node* parent = placeholder->getParent()) parent->addChild(picture);
        }
        return;
    }
    auto* sprite = dynamic_cast<engine::Sprite*>(placeholder);
    if (!sprite) return;
    // insert reports true just the first time a name is added, so several rows or repeated replies
    // with the same picture start one download.
    if (requestedPictures().insert(name).second) HttpDownload::getInstance()->downloadResource(sprite, name);
    placeholder->setVisible(true);
}

// Replies are matched to buttons by order alone: after claims on A and then B, the first 23505
// takes A and the next takes B. The caller should call it once per reply and expect null for an
// empty queue or another id.
engine::Button* OfficalLayer::takeOldestClaim(int requestId) {
    std::deque<engine::Button*>* queue = requestId == 23505 ? &m_rechargeClaims : requestId == 23506 ? &m_niceClaims : nullptr;
    if (!queue || queue->empty()) return nullptr;
    engine::Button* button = queue->front();
    queue->pop_front();
    return button;
}

void OfficalLayer::onClose(engine::Object*, unsigned) {
    // homeLayer walks up through the parent, so it has to be asked before removeFromParent. That
    // call comes last because it may release this object.
    if (engine::Node* below = homeLayer()) TouchSwitch::setAcceptTouch(below, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    m_rechargeClaims.clear();
    m_niceClaims.clear();
    removeFromParent();
}

void OfficalLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

// Touches turned off by startTab are refused here, before any tap handling.
bool OfficalLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void OfficalLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    if (btnsNode) {
        for (size_t i = 0; i < btnsNode->childrenCount(); ++i) {
            engine::Node* entry = btnsNode->childAt(i);
            engine::Node* area = entry->childAt(1);
            if (area && NodeHelpers::isTouchInside(area, touch, true)) {
                // Just the lights change here; the request for the tab is sent by its button's own
                // handler, such as onNice.
                for (size_t j = 0; j < btnsNode->childrenCount(); ++j)
                    if (engine::Node* light = btnsNode->childAt(j)->childAt(0)) light->setVisible(j == i);
                return;
            }
        }
    }
    // Tested before the list, since the gift code tab has its own tap rules and leaves svList
    // hidden.
    engine::Node* area = exchangeArea();
    if (area && area->isVisible()) {
        tapExchange(touch);
        return;
    }
    if (!svList || !svList->isVisible() || !NodeHelpers::isTouchInside(svList, touch, true)) return;
    // Announcement rows match neither tag, so tapping them does nothing.
    if (m_content == kTagRechargeContent) tapRecharge(touch);
    else if (m_content == kTagNiceContent) tapNice(touch);
}

void OfficalLayer::tapRecharge(engine::Touch* touch) {
    // Order matters here: a tap on an item picture shows its details, any other tap first closes
    // an open popup, and claim and buy are reached when none is open. A tap on a claim button
    // while details are showing therefore just closes them.
    for (engine::Node* row : svList->getContainer()->getChildren()) {
        engine::Node* slots = at(row, kRechargeSlots);
        for (int j = 0; j < kRechargeSlotCount; ++j) {
            engine::Node* slot = at(slots, j);
            engine::Node* picture = at(slot, 1);
            // updateRechargeData hides the slots it does not fill, so they must be skipped here.
            if (slot && slot->isVisible() && picture && NodeHelpers::isTouchInside(picture, touch, true)) {
                InfoTips::showThingsInfo(this, getChildByTag(kHeroCardTag), nodeItem, slot, picture->getTag());
                return;
            }
        }
    }
    if (nodeItem && nodeItem->isVisible()) {
        nodeItem->setVisible(false);
        return;
    }
    if (engine::Node* card = getChildByTag(kHeroCardTag); card && card->isVisible()) {
        card->setVisible(false);
        return;
    }
    for (engine::Node* row : svList->getContainer()->getChildren()) {
        auto* claim = dynamic_cast<engine::Button*>(at(row, kRechargeClaim));
        if (claim && claim->isEnabled() && NodeHelpers::isTouchInside(claim, touch, true)) {
            btnTmp = claim;
            // Each claim's reply marks the button of the oldest claim still waiting.
            m_rechargeClaims.push_back(claim);
            PeripheryRequests::get()->sendGetActivityRecharge(claim->getTag());
            return;
        }
        engine::Node* buy = at(row, kRechargeBuy);
        if (buy && NodeHelpers::isTouchInside(buy, touch, true)) {
            TouchSwitch::setAcceptTouch(this, false, true);
            // A recharge panel that is already attached is displayed again; a new one is made when
            // the tag finds none.
            auto* recharge = dynamic_cast<IAPLayer*>(getChildByTag(kTagIAPLayer));
            if (!recharge) {
                recharge = IAPLayer::layer();
                if (!recharge) return;
                addChild(recharge, 15, kTagIAPLayer);
            }
            recharge->display(true);
            return;
        }
    }
}

void OfficalLayer::tapNice(engine::Touch* touch) {
    for (engine::Node* row : svList->getContainer()->getChildren()) {
        auto* claim = dynamic_cast<engine::Button*>(at(row, kNiceClaim));
        if (claim && claim->isEnabled() && NodeHelpers::isTouchInside(claim, touch, true)) {
            btnTmp = claim;
            // Queued before the request is sent, so the button is already waiting when the reply
            // arrives.
            m_niceClaims.push_back(claim);
            PeripheryRequests::get()->sendGetActivityWonderful(claim->getTag());
            return;
        }
    }
}

void OfficalLayer::tapExchange(engine::Touch* touch) {
    engine::Node* exchange = at(exchangeArea(), 0);
    engine::Node* button = at(exchange, kExchangeButton);
    if (!button || !NodeHelpers::isTouchInside(button, touch, true)) return;
    // A missing input box is treated like an empty one: the player gets the hint and nothing is
    // sent. Other text goes out exactly as typed.
    const std::string code = m_codeBox ? m_codeBox->getText() : std::string();
    if (code.empty()) {
        if (engine::Node* home = homeLayer()) FloatingTip::flyTip(home, "请输入您的礼包码", kRed, 18.f);
        return;
    }
    PeripheryRequests::get()->sendGetGiftCode(code);
}
