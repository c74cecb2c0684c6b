/*
 * Draws the player's mail box and turns taps on it into mail requests. Mails passed to
 * viewEmailPanelData become rows whose node tags carry the mail's id, type, sender and read mark.
 * tapRow copies those tags into the m_selected fields and asks for the details; readEmail picks
 * its view by the selected type, so a row must have been tapped before it runs. m_kept holds the
 * listed mails apart from their rows, which lets a deletion redraw the list without another
 * request. The detail and reply panels take the touches from what lies beneath, and closing them
 * hands the touches back.
 */
#include "System/Mail/EmailLayer.h"

#include <algorithm>
#include <iterator>

#include "Common/CommonDefine.h"
#include "Common/MainUINewLayer.h"
#include "Config/ItemTables.h"
#include "Network/AppServerMail.h"
#include "Network/ResponseHelpers.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Process/WelcomeScene.h"
#include "System/Battle/Battle.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLayoutFile = "Email.ccbi";
constexpr const char* kRowFile = "option-email.ccbi";
constexpr const char* kLoaderName = "EmailLayer";
constexpr const char* kFrameSheet = "current02.plist";
constexpr int kEquipmentType = 88;
constexpr int kFramedGrade = 2;
// The comparison in delEmail includes this number: with five mails left and more in the total, the
// first page is asked again; with six the kept mails are redrawn.
constexpr int kRefetchBelow = 5;
constexpr int kTitleLength = 30;
constexpr int kContentLength = 500;

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{0, 255, 0};

// Children of a list row, by position.
enum E_EmailRowChild { kRowType = 0, kRowShade = 1, kRowUnread = 2, kRowRead = 3, kRowInfo = 4, kRowTitle = 5, kRowDelete = 6 };
// Children of an attachment cell, by position.
enum E_EmailCellChild { kCellIcon = 1, kCellFrame = 2, kCellCount = 3 };

// A null node, or one that is not a text label, is passed over by the cast, so callers may hand in
// children and layout members unchecked.
void setLabel(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

void tipOnScene(const std::string& text, const engine::Color3B& color) {
    if (engine::Node* layer = response::runningLayer()) FloatingTip::flyTip(layer, text, color, 20.f);
}

// A private mail is labelled with its sender's name instead of a category, and a type without its
// own case falls to the alliance label.
std::string typeText(int type, const std::string& senderName) {
    switch (type) {
        case kEmailSystem: return "系统";
        case kEmailPrivate: return senderName;
        case kEmailBattleReport: return "战报";
        default: return "联盟";
    }
}

// Lays an edit box over a layout sprite that only marks the place and size. The box becomes the
// sprite's sibling, so the sprite's position can be copied without converting coordinates. Returns
// null when the sprite is missing or has no parent, and callers must check for that.
EditBoxAdditions* boxOver(engine::Node* sprite, int maxLength) {
    if (!sprite || !sprite->getParent()) return nullptr;
    EditBoxAdditions* box = EditBoxAdditions::create(sprite->getContentSize(), engine::NineSliceSprite::create("nil.png"));
    if (!box) return nullptr;
    box->setPosition(sprite->getPosition());
    box->setMaxLength(maxLength);
    box->setInputFlag(4);
    box->setFontSize(PlatformServices::resourceRetina() ? 12.f : 24.f);
    sprite->getParent()->addChild(box);
    return box;
}

}  // namespace

EmailLayer* EmailLayer::create() { return engine::createAutoreleased<EmailLayer>(); }

// The loader is registered before the file is read, so that the reader can build this class for
// the name in the layout. The result is null when the root of the layout is of another type.
EmailLayer* EmailLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<EmailLayer>(kLoaderName);
    return dynamic_cast<EmailLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

// bindMember looks names up only in this table, and reportMissingMembers checks the same one, so a
// new layout field has to be added here as well as in the header.
const S_Member<EmailLayer> kMembers[] = {
    MEMBERS(EmailLayer, btnAllEmail, btnSysEmail, btnWarEmail, btnPrivateEmail, svEmailList, ttfEmailCount,
        nodeDetails, ttfTypeName, ttfTitle, ttfContent, svContent, btnConfirm, btnReply, nodeItems, nodeWar,
        nodeReply, sprTitle, sprContent)
};

}  // namespace

bool EmailLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler EmailLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(EmailLayer, onAllEmail, onSysEmail, onWarEmail, onPrivateEmail,
        onClose, onDelEmail, onCloseDetails, onConfirm, onReceive, onViewWar, onReply, onSend, onCloseReply)});
}

void EmailLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // Only the first call goes further. makeRow hands this same object to the reader for each list
    // row, and the set-up and first request belong to the panel's own layout alone.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "EmailLayer");
    setTouchEnabled(true);
    switchPanel(1);
}

// ---- tabs and the list

engine::Button* EmailLayer::tabButton(int tab) const {
    switch (tab) {
        case 1: return btnAllEmail;
        case 2: return btnSysEmail;
        case 3: return btnWarEmail;
        case 4: return btnPrivateEmail;
        default: return nullptr;
    }
}

// Changes the tab, empties the visible list and asks for the first page of the new type. The
// current tab's button stays disabled until another is chosen. On the first call m_tab is 0, for
// which tabButton gives null, so there is no old button to enable.
void EmailLayer::switchPanel(int tab) {
    if (tab == m_tab) return;
    if (engine::Button* old = tabButton(m_tab)) old->setEnabled(true);
    if (engine::Button* now = tabButton(tab)) now->setEnabled(false);
    m_tab = tab;
    if (svEmailList && svEmailList->getContainer()) svEmailList->getContainer()->removeAllChildren();
    // Indexed by tab number, which starts at 1; entry 0 only fills the gap. Tab 3, for example,
    // asks for battle reports.
    static constexpr int kTypes[] = {kEmailAll, kEmailAll, kEmailSystem, kEmailBattleReport, kEmailPrivate};
    listType = (tab >= 1 && tab <= 4) ? kTypes[tab] : kEmailAll;
    MailRequests::get()->sendEmailList(listType, 0, kPageSize);
}

void EmailLayer::tabWithIndicator(int tab) {
    // The same test as in switchPanel, made earlier so that the loading indicator is not raised
    // for a tap that sends no request.
    if (tab == m_tab) return;
    displayLoading(kTabLoading, true, engine::Point());
    switchPanel(tab);
}

void EmailLayer::onAllEmail(engine::Object*, unsigned) { tabWithIndicator(1); }
void EmailLayer::onSysEmail(engine::Object*, unsigned) { tabWithIndicator(2); }
void EmailLayer::onWarEmail(engine::Object*, unsigned) { tabWithIndicator(3); }
void EmailLayer::onPrivateEmail(engine::Object*, unsigned) { tabWithIndicator(4); }

// Layout units are halved on retina: a row takes 101 units otherwise and 50.5 there. Every row
// position and container height must use this step, or rows would overlap or drift apart.
float EmailLayer::rowStep() const { return PlatformServices::resourceRetina() ? kRowHeight / 2 : kRowHeight; }

std::vector<engine::Node*> EmailLayer::rows() const {
    std::vector<engine::Node*> out;
    if (svEmailList && svEmailList->getContainer())
        for (engine::Node* n : svEmailList->getContainer()->getChildren()) out.push_back(n);
    return out;
}

// Builds one row and stores in its tags what later taps need: the id on the row and its delete
// button, the type on child 0, the sender on the shade, the read mark on the unread icon. tapRow
// and onDelEmail read them back, so a change here must be matched there. The index sets the
// striping, with the shade shown on odd rows.
engine::Node* EmailLayer::makeRow(const Email& mail, size_t index) {
    engine::Node* row = engine::LayoutReader::read(kRowFile, this);
    if (!row) return nullptr;
    const S_EmailDetails& d = mail.details;
    row->setTag(d.id);
    if (engine::Node* n = row->childAt(kRowType)) n->setTag(d.type);
    if (engine::Node* n = row->childAt(kRowShade)) {
        n->setTag(d.senderId);
        n->setVisible(index % 2 == 1);
    }
    if (engine::Node* n = row->childAt(kRowUnread)) {
        n->setTag(d.read);
        n->setVisible(d.read == 0);
    }
    if (engine::Node* n = row->childAt(kRowRead)) n->setVisible(d.read != 0);
    setLabel(row->childAt(kRowInfo), typeText(d.type, d.senderName) + ":  " + WelcomeScene::localeTime(d.time));
    setLabel(row->childAt(kRowTitle), d.title);
    if (engine::Node* n = row->childAt(kRowDelete)) n->setTag(d.id);
    return row;
}

void EmailLayer::setCount() { setLabel(ttfEmailCount, std::to_string(total) + "/" + std::to_string(kCapacity)); }

void EmailLayer::viewEmailPanelData(const std::list<Email>& mails, bool redraw) {
    if (!svEmailList) return;
    const engine::Size view = svEmailList->getViewSize();
    const float step = rowStep();
    // The value of loaded chooses the path: below 1 a new container replaces the old one,
    // otherwise the mails are appended to the rows on screen. A caller that wants a full rebuild
    // must set it to 0 first, as delEmail does.
    if (loaded < 1) {
        // On a redraw the mails come from m_kept itself, so the kept list is neither cleared nor
        // filled again.
        if (!redraw) m_kept.clear();
        // The box holds kCapacity mails: a reply carrying more than that shows the first ones.
        const size_t shownCount = std::min(mails.size(), static_cast<size_t>(kCapacity));
        // The container is never lower than the view, so a short list still starts at the top.
        // With a view of 600 and three rows of 101 the height is 600 and the first row sits at
        // 499.
        const float height = std::max(view.height, static_cast<float>(shownCount) * step);
        engine::Node* container = engine::Node::create();
        container->setContentSize(engine::Size(view.width, height));
        size_t index = 0;
        for (const Email& mail : mails) {
            if (index == shownCount) break;
            if (engine::Node* row = makeRow(mail, index)) {
                row->setPosition(0, height - step * static_cast<float>(index + 1));
                container->addChild(row);
            }
            // Counts mails, not rows: a mail whose row could not be built still uses up its place,
            // which keeps the positions and the limit in step with the mails.
            ++index;
            if (!redraw) m_kept.push_back(mail);
        }
        svEmailList->setContainer(container);
        // Positions grow upwards, so a tall container has to start below the view to show its
        // first row. Ten rows of 101 in a view of 600 give a height of 1010 and a position of
        // -410.
        container->setPosition(0, view.height - height);
        svEmailList->updateInset();
        loaded = static_cast<int>(shownCount);
    } else {
        engine::Node* container = svEmailList->getContainer();
        if (!container) return;
        std::vector<engine::Node*> shown = rows();
        const size_t c = shown.size();
        // Places left in the box. With 45 rows shown and a reply of ten mails, room is 5 and only
        // the first five are added; at 50 rows nothing is.
        const size_t room = c < static_cast<size_t>(kCapacity) ? static_cast<size_t>(kCapacity) - c : 0;
        const size_t added = std::min(mails.size(), room);
        const float oldHeight = container->getContentSize().height;
        const float full = static_cast<float>(c + added) * step;
        const float height = std::max(view.height, full);
        // The rows and the container move by what the container grows, so the view does not jump;
        // a list that still fits the view keeps its first row at the top.
        const float d = height - oldHeight;
        // Finds the bottom edge of the existing rows after the shift, and new rows are stacked
        // down from there. With no rows it stays at the container's height, so the first new row
        // starts at the top.
        float lowest = height;
        for (engine::Node* r : shown) {
            r->setPositionY(r->getPositionY() + d);
            lowest = std::min(lowest, r->getPositionY());
        }
        if (shown.empty()) lowest = height;
        // Ten rows growing to twenty, 101 each in a view of 600: the height goes from 1010 to 2020
        // and d is 1010. The last old row moves from 0 to 1010 while the container moves from -410
        // to -1420, so each old row stays where it was on screen. The new rows then run from 909
        // down to 0.
        container->setPositionY(container->getPositionY() - d);
        // Numbering continues after the rows already shown, so the striping carries on across
        // pages.
        size_t index = c;
        for (const Email& mail : mails) {
            if (index == c + added) break;
            if (engine::Node* row = makeRow(mail, index)) {
                lowest -= step;
                row->setPosition(0, lowest);
                container->addChild(row);
            }
            ++index;
            m_kept.push_back(mail);
        }
        container->setContentSize(engine::Size(view.width, height));
        svEmailList->updateInset();
        loaded = static_cast<int>(c + added);
    }
    setCount();
}

// ---- touches: pulling for more and opening a mail

void EmailLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool EmailLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void EmailLayer::onTouchMoved(engine::Touch*) {
    // At the end of the list the container rests at 0, so a position above 30 means it was dragged
    // past its last row. The flag is only set here; the request waits until the finger lifts.
    if (svEmailList && svEmailList->getContainer() && svEmailList->getContainer()->getPositionY() > kPullDistance)
        m_pull = true;
}

void EmailLayer::onTouchEnded(engine::Touch* touch) {
    // The box holds at most kCapacity mails: a total beyond it (or below 0) asks for no page that
    // cannot exist.
    const int reachable = std::min(total, kCapacity);
    // The number of loaded mails is also the offset of the next page: with 20 of 23 loaded the
    // request starts at 20. With a total of 73 and 50 loaded the limit is reached and nothing is
    // asked. The return keeps the same gesture from also opening a mail.
    if (m_pull && loaded > 0 && loaded < reachable) {
        m_pull = false;
        MailRequests::get()->sendEmailList(listType, loaded, kPageSize);
        return;
    }
    if (!TapRule::isTouchUpEnable(touch)) return;
    if (svEmailList && NodeHelpers::isTouchInside(svEmailList, touch, false)) tapRow(touch);
}

void EmailLayer::refreshBadge() {
    if (auto* hud = response::searched<MainUINewLayer>(kTagMainUINewLayer)) hud->setUnreadEmailCount(-1);
}

// Opens the mail under the finger. The selection stored here outlives the tap: readEmail uses the
// type and onSend uses the sender.
void EmailLayer::tapRow(engine::Touch* touch) {
    engine::Node* container = svEmailList->getContainer();
    // Tested before the rows, so a touch outside the list's content selects nothing.
    if (!container || !NodeHelpers::isTouchInside(container, touch, true)) return;
    for (engine::Node* row : rows()) {
        engine::Node* del = row->childAt(kRowDelete);
        // A touch on a delete button ends the search, because the button has its own handler and
        // the mail must not be opened by the same tap.
        if (del && NodeHelpers::isTouchInside(del, touch, false)) return;
        if (!NodeHelpers::isTouchInside(row, touch, false)) continue;
        engine::Node* type = row->childAt(kRowType);
        engine::Node* shade = row->childAt(kRowShade);
        engine::Node* unread = row->childAt(kRowUnread);
        m_selectedType = type ? type->getTag() : 0;
        m_selectedSender = shade ? shade->getTag() : 0;
        m_selectedId = row->getTag();
        // Unread bookkeeping happens once per mail: the tag is set to 1 along with the icons, so a
        // second tap on the row does not lower the unread counter again.
        if (unread && unread->getTag() == 0) {
            unread->setVisible(false);
            unread->setTag(1);
            if (engine::Node* read = row->childAt(kRowRead)) read->setVisible(true);
            // The kept record must change with the row. delEmail looks at it to decide whether the
            // unread counter drops, and a redraw takes the icons from it.
            for (Email& kept : m_kept)
                if (kept.details.id == m_selectedId) kept.details.read = 1;
            Email::getInstance()->lowerUnread();
            refreshBadge();
        }
        MailRequests::get()->sendEmailDetails(m_selectedId);
        return;
    }
}

// ---- details

void EmailLayer::hideCells() {
    if (!nodeItems) return;
    for (size_t i = 1; i <= 3; ++i)
        if (engine::Node* cell = nodeItems->childAt(i)) cell->setVisible(false);
}

// Fills the detail view for the mail tapped last and opens it. The claim id is stored for
// onReceive and, for a battle report, the report id for onViewWar.
void EmailLayer::readEmail(const S_EmailDetails& mail, int claimId, int count, const std::vector<S_AttachmentItems>& items) {
    m_claimId = claimId;
    // Trusts neither number alone: a count of 5 with three items gives 3, and a negative count
    // gives 0. The loops and items[0] below rely on this bound.
    const size_t n = std::min(items.size(), static_cast<size_t>(std::max(count, 0)));
    auto show = [](engine::Node* node, bool on) {
        if (node) node->setVisible(on);
    };
    switch (m_selectedType) {
        case kEmailBattleReport:
            setLabel(ttfTypeName, "战报");
            show(btnConfirm, false);
            show(btnReply, false);
            show(nodeWar, true);
            show(nodeItems, false);
            // A battle report carries its report id in the first attachment; without one the id is
            // 0, so that of an earlier mail is not kept.
            m_reportId = n > 0 ? items[0].itemId : 0;
            break;
        case kEmailSystem:
            setLabel(ttfTypeName, "系统");
            show(btnReply, false);
            show(nodeWar, false);
            if (n > 0) {
                show(btnConfirm, false);
                show(nodeItems, true);
                // The cells are reused from mail to mail. Hiding all three first keeps a mail with
                // one attachment from showing the cells of an earlier mail with three.
                hideCells();
                for (size_t i = 0; i < n && i < 3; ++i) {
                    engine::Node* cell = nodeItems ? nodeItems->childAt(i + 1) : nullptr;
                    if (!cell) continue;
                    cell->setVisible(true);
                    const S_ItemInfo info = ConfigAll::getItemInfo(items[i].itemId);
                    engine::Node* icon = cell->childAt(kCellIcon);
                    engine::Node* frame = cell->childAt(kCellFrame);
                    engine::Node* number = cell->childAt(kCellCount);
                    if (icon) {
                        icon->setVisible(info.valid != 0);
                        if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(icon); sprite && info.valid)
                            sprite->setDisplayFrame(info.icon.c_str(), info.plist.c_str(), false);
                    }
                    // The upper bound on the colour protects the lookup in kQualityFrames below,
                    // and the lower one leaves grades under 2 without a frame.
                    const bool framed = info.valid && info.type == kEquipmentType && info.color >= kFramedGrade &&
                                        info.color < kQualityCount;
                    if (frame) {
                        frame->setVisible(framed);
                        if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(frame); sprite && framed)
                            sprite->setDisplayFrame(kQualityFrames[info.color], kFrameSheet, false);
                    }
                    if (number) {
                        number->setVisible(items[i].count > 0);
                        setLabel(number, std::to_string(items[i].count));
                    }
                }
            } else {
                // A system mail without attachments offers the confirm button where one with
                // attachments shows the item cells.
                show(btnConfirm, true);
                show(nodeItems, false);
            }
            break;
        default:
            setLabel(ttfTypeName, mail.senderName);
            show(btnConfirm, false);
            show(btnReply, m_selectedType == kEmailPrivate);
            show(nodeWar, false);
            show(nodeItems, false);
            break;
    }
    setLabel(ttfTitle, "标题：" + mail.title);
    const std::string content = "内容：" + mail.content;
    setLabel(ttfContent, content);
    if (svContent) {
        const engine::Size view = svContent->getViewSize();
        const float measured = PlatformServices::labelDimHeight(content, "Helvetica",
                                                                PlatformServices::resourceRetina() ? 12.f : 24.f, view.width);
        // The scrolled text is at least as tall as the view, so short text begins at its top edge
        // instead of the bottom; setting the container to view height minus this height then shows
        // the first line.
        const float height = std::max(view.height, measured);
        engine::TextLabel* label = engine::TextLabel::create(content, "Helvetica", 20.f, engine::Size(view.width, height), engine::kTextAlignLeft, engine::kTextAlignTop);
        engine::Node* container = engine::Node::create();
        container->setContentSize(engine::Size(view.width, height));
        if (label) {
            label->setAnchorPoint(engine::Point(0, 0));
            label->setPosition(0, 0);
            container->addChild(label);
        }
        svContent->setContainer(container);
        container->setPosition(0, view.height - height);
        svContent->updateInset();
    }
    if (nodeDetails) nodeDetails->setVisible(true);
    // The order matters: the details belong to this panel under the running layer, so the layer is
    // switched off first and the details are switched on again after it.
    if (engine::Node* layer = response::runningLayer()) TouchSwitch::setAcceptTouch(layer, false, true);
    if (nodeDetails) TouchSwitch::setAcceptTouch(nodeDetails, true, true);
}

// Gives touches back to the whole mail box, undoing what readEmail switched off. onConfirm closes
// through here as well.
void EmailLayer::onCloseDetails(engine::Object*, unsigned) {
    if (nodeDetails) nodeDetails->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

void EmailLayer::onConfirm(engine::Object*, unsigned) { onCloseDetails(nullptr, 0); }

// The cells stay as they are until the server accepts the claim: a refused claim must not look claimed.
void EmailLayer::onReceive(engine::Object*, unsigned) {
    MailRequests::get()->sendEmailItems(m_claimId);
}

// Hides the icon, frame and count but leaves the cells themselves visible. readEmail sets the
// visibility of each part again for a cell it fills, so the next mail is not affected.
void EmailLayer::claimAccepted() {
    if (!nodeItems) return;
    for (size_t i = 1; i <= 3; ++i) {
        engine::Node* cell = nodeItems->childAt(i);
        if (!cell) continue;
        for (size_t k : {size_t(kCellIcon), size_t(kCellFrame), size_t(kCellCount)})
            if (engine::Node* part = cell->childAt(k)) part->setVisible(false);
    }
}

void EmailLayer::onViewWar(engine::Object*, unsigned) {
    Battle* battle = Battle::getInstance();
    // The replay marks are set before the request goes out, so they are already in place when its
    // reply is handled.
    battle->replay = true;
    battle->battleType = kBattleTypeReplay;
    MailRequests::get()->sendWarEmail(m_reportId, 0);
}

// ---- deleting

void EmailLayer::onDelEmail(engine::Object* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // The sender is the row's delete button, whose tag makeRow set to the mail id. The row stays
    // until delEmail is called.
    MailRequests::get()->sendDelEmail(node->getTag());
}

// Takes a deleted mail out of the kept list, then either redraws from that list or asks for the
// first page again.
void EmailLayer::delEmail(int mailId) {
    const auto it = std::find_if(m_kept.begin(), m_kept.end(), [mailId](const Email& e) { return e.details.id == mailId; });
    if (it != m_kept.end()) {
        // Read before the erase, which makes the iterator invalid.
        const bool unread = it->details.read == 0;
        m_kept.erase(it);
        if (unread) {
            Email::getInstance()->lowerUnread();
            refreshBadge();
        }
    }
    --total;
    tipOnScene("删除成功", kGreen);
    // Sends the next draw down the rebuilding path; otherwise the kept mails would be appended
    // below the rows still on screen.
    loaded = 0;
    const int kept = static_cast<int>(m_kept.size());
    // Six kept mails of a total of twelve become five of eleven, so a page is fetched. Five of
    // five become four of four: there is nothing more to fetch and the list is redrawn.
    if (kept <= kRefetchBelow && kept < total) {
        MailRequests::get()->sendEmailList(listType, 0, kPageSize);
        return;
    }
    const std::list<Email> copy = m_kept;
    viewEmailPanelData(copy, true);
}

// ---- reply

void EmailLayer::onReply(engine::Object*, unsigned) {
    if (nodeDetails) nodeDetails->setVisible(false);
    if (engine::Node* layer = response::runningLayer()) TouchSwitch::setAcceptTouch(layer, false, true);
    if (nodeReply) {
        nodeReply->setVisible(true);
        TouchSwitch::setAcceptTouch(nodeReply, true, true);
    }
    // The boxes are created at the first reply and reused afterwards; later calls only show them
    // again.
    if (!m_title) m_title = boxOver(sprTitle, kTitleLength);
    if (!m_content) {
        m_content = boxOver(sprContent, kContentLength);
        if (m_content && sprContent) m_content->setLabelDimensions(sprContent->getContentSize(), true);
    }
    if (m_title) m_title->setVisible(true);
    if (m_content) m_content->setVisible(true);
}

// Shared by sending and cancelling. The edit boxes are hidden on their own as well as the panel,
// and the mail box takes touches again.
void EmailLayer::closeReplyBoxes() {
    if (m_title) m_title->setVisible(false, true);
    if (m_content) m_content->setVisible(false, true);
    if (nodeReply) nodeReply->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

void EmailLayer::onSend(engine::Object*, unsigned) {
    const std::string title = m_title ? m_title->getText() : std::string();
    const std::string content = m_content ? m_content->getText() : std::string();
    // An empty title or text leaves the form open with what was typed, and the title is checked
    // first. A box that could not be created counts as empty.
    if (title.empty()) {
        tipOnScene("邮件标题不能为空", kRed);
        return;
    }
    if (content.empty()) {
        tipOnScene("邮件内容不能为空", kRed);
        return;
    }
    // The receiver is the sender of the mail tapped last. The form closes right after the request
    // without waiting for its reply.
    MailRequests::get()->sendEmail(m_selectedSender, title, content);
    closeReplyBoxes();
}

void EmailLayer::onCloseReply(engine::Object*, unsigned) { closeReplyBoxes(); }

void EmailLayer::onLoadingTimeout(float elapsed) {
    // Only a positive elapsed time counts as a timeout. Touches are then given back, so the player
    // can go on without the reply.
    if (elapsed <= 0) return;
    TouchSwitch::setAcceptTouch(this, true, true);
    tipOnScene("请检查网络，稍后再试", kRed);
}

void EmailLayer::onClose(engine::Object*, unsigned) {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    engine::Node* below = getParent();
    // When the mail box runs in a scene of its own that sits inside another node, the touches go
    // to that outer node, not to the wrapping scene.
    if (below && dynamic_cast<engine::Scene*>(below) && below->getParent()) below = below->getParent();
    if (below) TouchSwitch::setAcceptTouch(below, true, true);
    // Comes last, since leaving the parent may release this object.
    removeFromParent();
}
