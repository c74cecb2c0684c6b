/*
 * Runs the alliance panel with its five tabs: alliance list, members, technologies, state and
 * applicants. A tab button switches the page, blocks touches and sends a request; the loaders
 * build cards from LeagueInfo and tag each with its entry's id, so that a later tap leads back to
 * the entry. Touches end in onTouchEnded, which routes them by the open tip and the current tab.
 * The selected ids, the current line box, tipKind and enteredText carry state from a tap to the
 * confirm button and on to the reply. The model must be filled before a loader runs.
 */
#include "System/League/LeagueLayer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "Config/HeroTables.h"
#include "Config/LeagueTables.h"
#include "Network/AppServerLeague.h"
#include "Network/ResponseHelpers.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Process/WelcomeScene.h"
#include "System/League/LeagueModels.h"
#include "System/Mail/SendEmailLayer.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLoaderName = "LeagueLayer";
constexpr const char* kLayoutFile = "Union.ccbi";
constexpr const char* kCardFile = "option-union.ccbi";
constexpr const char* kMemberCardFile = "charater-union.ccbi";
constexpr const char* kApplicantCardFile = "charater.ccbi";
constexpr const char* kTechCardFile = "option-union3.ccbi";
constexpr const char* kSheet = "union.plist";
// The hero whose portrait loadSvMembers shows when a member's own hero has no table row.
constexpr int kStandInHero = 10002;
// Three rows of kCardsPerRow; loadSvApply knows only three row heights, so a larger number would
// pile cards onto the bottom row.
constexpr int kMaxApplicantCards = 18;
constexpr int kCardsPerRow = 6;
constexpr int kTechsWithoutScrolling = 9;

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kBlue{0, 0, 255};

// Sizes in this panel come in pairs, the retina one about half the other, such as card widths 59
// and 118. Change both of a pair together.
bool retina() { return PlatformServices::resourceRetina(); }
LeagueInfo* info() { return LeagueInfo::getInstance(); }

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}
bool shown(const engine::Node* node) { return node && node->isVisible(); }

void bordered(engine::Node* label) {
    if (auto* l = dynamic_cast<LabelEffects*>(label)) l->setBorder(true);
}

// Passes null through, so lookups can be nested without a check at each level.
engine::Node* tagged(engine::Node* node, int tag) { return node ? node->getChildByTag(tag) : nullptr; }

// Gives an empty string for a node that is no button, which onEdit and onTipCancel then treat as
// "not editing".
std::string buttonTitle(engine::Node* button) {
    auto* b = dynamic_cast<engine::Button*>(button);
    return b ? b->titleForState(engine::kControlStateNormal) : std::string();
}

std::string labelText(engine::Node* label) {
    auto* l = dynamic_cast<engine::TextLabel*>(label);
    return l ? l->getString() : std::string();
}

// The picture of a badge sprite for a badge level; empty leaves the sprite unchanged.
std::string badgeSprite(int level) {
    static const char* const kNames[] = {"icon-badge-b1.png", "icon-badge-b1.png", "icon-badge-c1.png",
                                         "icon-badge-d1.png", "icon-badge-e1.png", "icon-badge-f1.png"};
    return level >= 0 && level <= 5 ? kNames[level] : std::string();
}

// The letter of a list card's badge for a badge level (0 'a' .. 5 'f'); 0 for other levels.
char badgeLetter(int level) { return level >= 0 && level <= 5 ? static_cast<char>('a' + level) : 0; }

struct S_TechLook {
    const char* name;
    const char* icon;
    const char* title;
};
const S_TechLook* techLook(int id) {
    static const S_TechLook kLooks[] = {
        {"联盟等级", "icon-tec1.png", "font-tec1.png"}, {"征收贡献", "icon-tec2.png", "font-tec2.png"},
        {"税收加成", "icon-tec3.png", "font-tec3.png"}, {"科技加成", "icon-tec4.png", "font-tec4.png"},
        {"银矿收集", "icon-tec5.png", "font-tec5.png"}, {"灵气收集", "icon-tec6.png", "font-tec6.png"},
        {"开采技术", "icon-tec7.png", "font-tec7.png"}, {"收集技术", "icon-tec8.png", "font-tec8.png"},
        {"军旗", "icon-tec9.png", "font-tec9.png"},
    };
    // Ids count from 1 and the table from 0, so id 9 reads the last row. Ids 0 and 10 give null,
    // and callers then leave the layout's own picture and name.
    return id >= 1 && id <= 9 ? &kLooks[id - 1] : nullptr;
}

void setFrameOf(engine::Node* sprite, const std::string& frame, const std::string& sheet) {
    // An empty name, a node that is no sprite or a frame that is not found leaves the picture as
    // it was.
    if (frame.empty()) return;
    auto* s = dynamic_cast<engine::Sprite*>(sprite);
    if (!s) return;
    if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(frame, sheet)) s->setDisplayFrame(f);
}

// The portrait of a hero row (false when the row is missing).
bool setPortrait(ConfigHeros* heroes, engine::Node* sprite, int heroId) {
    const HerosItem* h = heroes ? heroes->getItem(heroId) : nullptr;
    if (!h) return false;
    setFrameOf(sprite, h->head_small, h->plist);
    return true;
}

bool allDigits(const std::string& text) {
    // The empty text counts as no number here, so callers that accept an empty box test for it
    // first. The unsigned char is needed because isdigit is undefined for negative values, which
    // the bytes of Chinese text can be as plain char.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A donation typed as digits, read in 64 bits; -1 when it is not digits only or does not fit.
int64_t donationAmount(const std::string& text) {
    if (!allDigits(text)) return -1;
    int64_t value = 0;
    for (unsigned char c : text) {
        // Leaves room for one more digit before multiplying: the largest value let through is
        // 922337203685477579, and ten times that plus 9 still fits in 64 bits. Testing after the
        // multiplication would be too late, as signed overflow is undefined.
        if (value > (INT64_MAX - 9) / 10) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void tipOnPanel(const std::string& text, const engine::Color3B& color, float size) {
    // The delegate holds no pointer to its panel, so the panel is looked up by its tag; when none
    // is found, no tip is shown.
    if (auto* panel = response::direct<LeagueLayer>(kTagLeagueLayer)) FloatingTip::flyTip(panel, text, color, size);
}

}  // namespace

// ---------------------------------------------------------------- the donation box's delegate

void LeagueEbDelegate::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    // Clears the box as soon as the text starts with a punctuation mark, so "-5" is gone while
    // typing. Other wrong characters are left to editBoxEditingDidEnd.
    if (box && !text.empty() && std::ispunct(static_cast<unsigned char>(text[0]))) box->setText("");
}

// The whole text must be digits: a donation of "12a" is no number, whatever its first character.
void LeagueEbDelegate::editBoxEditingDidEnd(engine::EditBox* box) {
    if (!box) return;
    const std::string text = box->getText();
    // An empty box is no mistake at this point; onTipConfirm rejects it when the player confirms.
    if (text.empty() || allDigits(text)) return;
    box->setText("");
    tipOnPanel("请输入有效数字", kRed, 12.f);
}

// ---------------------------------------------------------------- building

LeagueLayer* LeagueLayer::create() { return engine::createAutoreleased<LeagueLayer>(); }

LeagueLayer* LeagueLayer::layer() { return readPanel<LeagueLayer>(kLoaderName, kLayoutFile); }

engine::Scene* LeagueLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    LeagueLayer* panel = layer();
    // When the layout cannot be read the caller still gets a scene, but an empty one.
    if (scene && panel) {
        panel->isScene = true;
        panel->setKeypadEnabled(true);
        scene->addChild(panel);
    }
    return scene;
}

LeagueLayer::~LeagueLayer() {
    // The line box may hold a pointer to m_donationDelegate, which dies with this panel, so the
    // box has to let go of it first.
    if (m_line) m_line->setDelegate(nullptr);
}

std::string LeagueLayer::getLeagueJobName(int job) {
    switch (job) {
        case kLeagueJobCreator: return "创建者";
        case kLeagueJobLeader: return "盟主";
        case kLeagueJobGeneral: return "督军";
        case kLeagueJobOfficer: return "士官";
        case kLeagueJobGuard: return "守卫";
        // An unknown job gives an empty name, which leaves the label blank.
        default: return {};
    }
}

std::string LeagueLayer::getLeagueJobMedal(int job) {
    switch (job) {
        case kLeagueJobCreator: return "icon-meda5.png";
        case kLeagueJobLeader: return "icon-meda4.png";
        case kLeagueJobGeneral: return "icon-meda3.png";
        case kLeagueJobOfficer: return "icon-meda2.png";
        case kLeagueJobGuard: return "icon-medal1.png";
        // setFrameOf ignores an empty name, so a card with an unknown job keeps the medal picture
        // of its layout.
        default: return {};
    }
}

std::vector<BuildingPanel::Member> LeagueLayer::members() {
    // Pairs the names used in the layout with the fields they fill. A string has to match the
    // layout exactly, while a field can be renamed freely.
    return {{"nodeJoin", &nodeJoin},
            {"nodeMember", &nodeMember},
            {"nodeTech", &nodeTech},
            {"nodeState", &nodeState},
            {"btnJoin", &btnJoin},
            {"btnMember", &btnMember},
            {"btnTech", &btnTech},
            {"btnState", &btnState},
            {"btnApply", &btnApply},
            {"svUnion", &svUnion},
            {"sprUnion", &sprUnion},
            {"ttfFirst", &ttfFirst},
            {"ttfUnionName", &ttfUnionName},
            {"ttfNumber", &ttfNumber},
            {"ttfLevel", &ttfLevel},
            {"ttfplayer", &ttfplayer},
            {"svTTF", &svTTF},
            {"btnQuit", &btnQuit},
            {"btnEdit", &btnEdit},
            {"ttfcurPage", &ttfcurPage},
            {"ttftotalPage", &ttftotalPage},
            {"ebContent", &ebContent},
            {"sprLeagueName", &sprLeagueName},
            {"sprLeagueContent", &sprLeagueContent},
            {"sprEdit", &sprEdit},
            {"nodeCreateLeague", &nodeCreateLeague},
            {"nodeTipCreate", &nodeTipCreate},
            {"sprLeague", &sprLeague},
            {"ttfStateFirst", &ttfStateFirst},
            {"ttfCreater", &ttfCreater},
            {"ttfDate", &ttfDate},
            {"ttfLevel2", &ttfLevel2},
            {"ttfIconLv", &ttfIconLv},
            {"ttfcostGold", &ttfcostGold},
            {"ttfcostDes", &ttfcostDes},
            {"btnChangeIcon", &btnChangeIcon},
            {"btnUpgradeIcon", &btnUpgradeIcon},
            {"svMember", &svMember},
            {"sprTech", &sprTech},
            {"ttfTechName", &ttfTechName},
            {"ttfCost", &ttfCost},
            {"ttfProgress", &ttfProgress},
            {"ttfTechLv", &ttfTechLv},
            {"ttfEffect", &ttfEffect},
            {"svTech", &svTech},
            {"nodeTipInfo", &nodeTipInfo},
            {"btnTipInfo", &btnTipInfo},
            {"btnTipInfoJob", &btnTipInfoJob},
            {"nodeTipApply", &nodeTipApply},
            {"btnApplyYes", &btnApplyYes},
            {"btnApplyNot", &btnApplyNot}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> LeagueLayer::selectors() {
    // Ties the action names of the layout to the handlers. The lambdas capture this, so they must
    // not be called after the panel is gone.
    return {{"onClose", [this] { onClose(); }},
            {"onJoin", [this] { onJoin(); }},
            {"onMember", [this] { onMember(); }},
            {"onTech", [this] { onTech(); }},
            {"onState", [this] { onState(); }},
            {"onApply", [this] { onApply(); }},
            {"onQuit", [this] { onQuit(); }},
            {"onEdit", [this] { onEdit(); }},
            {"onCreateConfirm", [this] { onCreateConfirm(); }},
            {"onCreateCancel", [this] { onCreateCancel(); }},
            {"onChangeIcon", [this] { onChangeIcon(); }},
            {"onUpgradeIcon", [this] { onUpgradeIcon(); }},
            {"onTipConfirm", [this] { onTipConfirm(); }},
            {"onTipCancel", [this] { onTipCancel(); }},
            {"onLeagueEmail", [this] { onLeagueEmail(); }},
            {"onDefault", [this] { onDefault(); }},
            {"onDonate", [this] { onDonate(); }},
            {"onTipInfoConfirm", [this] { onTipInfoConfirm(); }},
            {"onTipInfoJob", [this] { onTipInfoJob(); }},
            {"onApplyConfirm", [this] { onApplyConfirm(); }},
            {"onApplyCancel", [this] { onApplyCancel(); }}};
}

void LeagueLayer::setUp() {
    // The panel opens on the list page: other pages, tabs and tips are hidden, and the list is
    // built from what the model already holds.
    placeAbove();
    setTouchEnabled(true);
    for (engine::Node* n : {btnMember, btnTech, btnState, btnApply}) show(n, false);
    for (engine::Node* n : {nodeMember, nodeTech, nodeState, nodeCreateLeague, nodeTipCreate, nodeTipInfo, nodeTipApply})
        show(n, false);
    show(nodeJoin, true);
    show(ebContent, false);
    // The button of the open tab is disabled, the same state that switchPanel leaves behind.
    setEnabled(btnJoin, false);
    loadSvJoin();

    LeagueInfo* li = info();
    show(btnEdit, false);
    // Three starting cases: with no alliance at all the player can only create one, with alliances
    // but none of his own he can join, and a member sees neither button until updateInfo has the
    // details.
    if (li->leagueTotal <= 0) {
        // quitMeansJoin and editMeansCreate decide what the two shared buttons do, so each has to
        // change together with the button's title.
        quitMeansJoin = false;
        show(btnQuit, false);
        editMeansCreate = true;
        setTitle(btnEdit, "创建联盟");
        show(btnEdit, true);
    } else if (li->ownLeagueId <= 0) {
        quitMeansJoin = true;
        show(btnQuit, true);
        setTitle(btnQuit, "加入联盟");
    } else {
        show(btnQuit, false);
    }

    // The message board gets its label in code: one text block of the view's width and 70 high.
    if (auto* view = dynamic_cast<engine::ScrollView*>(svTTF)) {
        const engine::Size size = view->getViewSize();
        engine::Node* container = engine::Node::create();
        container->setContentSize(size);
        engine::TextLabel* label = LabelEffects::create("", "Helvetica", retina() ? 12.f : 24.f,
                                                        engine::Size(size.width, 70.f), engine::kTextAlignLeft,
                                                        engine::kTextAlignTop);
        if (label) {
            label->setAnchorPoint(engine::Point(0, 0));
            // The anchor is the lower left corner, so the label starts 70 below the top: in a view
            // 200 high it sits at y 130 and ends flush with the upper edge.
            label->setPosition(0, size.height - 70.f);
            container->addChild(label);
            m_messageLabel = label;
        }
        view->setContainer(container);
        container->setPosition(0, 0);
        view->setDirection(engine::kScrollViewDirectionNone);
    }
}

// ---------------------------------------------------------------- small helpers

void LeagueLayer::panelTouches(bool on) { TouchSwitch::setAcceptTouch(this, on, true); }

void LeagueLayer::tipTouches(engine::Node* tip) {
    // The order matters: the tip is part of the panel, so switching the panel off second would
    // take the tip's touches away again.
    panelTouches(false);
    if (tip) TouchSwitch::setAcceptTouch(tip, true, true);
}

const S_LeagueMember* LeagueLayer::ownMember() const {
    const LeagueInfo* li = LeagueInfo::getInstance();
    const auto it = li->members.find(Player::getInstance()->playerId);
    // Null when the player is not in the loaded member list. The pointer leads into the model's
    // map, so use it at once and do not keep it across a reply that changes the members.
    return it == li->members.end() ? nullptr : &it->second;
}

engine::Node* LeagueLayer::listContainer() const {
    auto* view = dynamic_cast<engine::ScrollView*>(svUnion);
    return view ? view->getContainer() : nullptr;
}

engine::Node* LeagueLayer::cardOf(int leagueId) const {
    engine::Node* container = listContainer();
    // Works because loadSvJoin tags each card with its alliance id; an alliance that is not on the
    // loaded page gives null.
    return container ? container->getChildByTag(leagueId) : nullptr;
}

void LeagueLayer::setMessageText(const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(m_messageLabel)) l->setString(text);
}

EditBoxAdditions* LeagueLayer::boxOver(engine::Node* placeholder, int maxLength, float retinaSize, float size,
                                       bool capsAll) {
    // The new box takes the placeholder's size, anchor, position and parent. Without a placeholder
    // in the node tree there is nowhere to put it and the result is null, which callers have to
    // expect.
    if (!placeholder || !placeholder->getParent()) return nullptr;
    EditBoxAdditions* box = EditBoxAdditions::create(placeholder->getContentSize(), engine::NineSliceSprite::create("nil.png"));
    if (!box) return nullptr;
    box->setAnchorPoint(placeholder->getAnchorPoint());
    box->setPosition(placeholder->getPosition());
    box->setMaxLength(maxLength);
    if (capsAll) box->setInputFlag(engine::kEditBoxInputFlagInitialCapsAllCharacters);
    // The first size is for the retina resources, the second for the others.
    box->setFontSize(retina() ? retinaSize : size);
    placeholder->getParent()->addChild(box);
    return box;
}

void LeagueLayer::replaceLineBox(EditBoxAdditions* box) {
    // The panel has one line box at a time, shared by the alliance name, the message, the badge
    // text and the donation. The old one drops its delegate and leaves the tree before the new one
    // takes over; passing null just removes it.
    if (m_line) {
        m_line->setDelegate(nullptr);
        m_line->removeFromParent();
    }
    m_line = box;
    // The layout field follows the current box, as the node it pointed to before may just have
    // been removed.
    ebContent = box;
}

void LeagueLayer::hideLineBox() {
    if (m_line) m_line->setVisible(false, true);
}

void LeagueLayer::hideDescriptionBox() {
    if (m_description) m_description->setVisible(false, true);
}

// ---------------------------------------------------------------- tabs

engine::Node* LeagueLayer::tabButtonOf(int tab) const {
    switch (tab) {
        case kLeaguePanelJoin: return btnJoin;
        case kLeaguePanelMember: return btnMember;
        case kLeaguePanelTech: return btnTech;
        case kLeaguePanelState: return btnState;
        case kLeaguePanelApply: return btnApply;
        default: return nullptr;
    }
}

void LeagueLayer::switchPanel(int tab) {
    // The old tab is undone before the new one is set up, so choosing the open tab again still
    // ends with its page shown and its button disabled.
    setEnabled(tabButtonOf(currentTab), true);
    switch (currentTab) {
        case kLeaguePanelJoin: show(nodeJoin, false); break;
        case kLeaguePanelMember:
        // Members and applicants share one page node and one scroll view; only the cards loaded
        // into it differ.
        case kLeaguePanelApply: show(nodeMember, false); break;
        case kLeaguePanelTech: show(nodeTech, false); break;
        case kLeaguePanelState: show(nodeState, false); break;
        default: break;
    }
    currentTab = tab;
    // loadSvJoin adds pageStep to the page number. A step left over from a drag would move the
    // number again when the list comes back after a tab change.
    pageStep = 0;
    // The boxes are created in code and are not switched by the page lines here, so they are
    // hidden on their own.
    hideLineBox();
    hideDescriptionBox();
    switch (tab) {
        case kLeaguePanelJoin: show(nodeJoin, true); break;
        case kLeaguePanelTech: show(nodeTech, true); break;
        case kLeaguePanelState: show(nodeState, true); break;
        case kLeaguePanelMember:
        case kLeaguePanelApply:
            // Both tabs on the shared page begin with the applicant paging at its first page.
            applySkip = 0;
            applyPage = 1;
            applyPages = 1;
            show(nodeMember, true);
            break;
        default: break;
    }
    setEnabled(tabButtonOf(tab), false);
}

void LeagueLayer::tabButton(int tab, const Selector& send) {
    switchPanel(tab);
    // Touches stay off until the loading ends, so a second tab cannot be opened while the first
    // request is under way.
    panelTouches(false);
    // Set before the request goes out, so a reply finds the flag up and tabAnswered can clear it.
    replyPending = true;
    displayLoading(kTabLoading, true, engine::Point());
    send();
}

void LeagueLayer::onJoin() {
    tabButton(kLeaguePanelJoin, [this] {
        // Asks again from the start of the last page requested, so coming back to the tab keeps
        // the player's place in the list.
        LeagueRequests::get()->sendLeagueList(lastStart, kPageSize);
    });
}
void LeagueLayer::onMember() {
    tabButton(kLeaguePanelMember, [] {
        LeagueRequests::get()->sendLeagueMembers();
    });
}
void LeagueLayer::onTech() {
    tabButton(kLeaguePanelTech, [] {
        LeagueRequests::get()->sendLeagueTechList();
    });
}
void LeagueLayer::onState() {
    tabButton(kLeaguePanelState, [] {
        LeagueRequests::get()->sendLeagueCheck(0);
    });
}
void LeagueLayer::onApply() {
    tabButton(kLeaguePanelApply, [] {
        LeagueRequests::get()->sendLeagueApplyList();
    });
}

void LeagueLayer::tabAnswered() {
    // Cleared before the loading mark goes, so that onLoadingTimeout sees no open reply and shows
    // no network tip.
    replyPending = false;
    hideLoading(0);
}

void LeagueLayer::onLoadingTimeout(float elapsed) {
    // Touches come back in either case; the network tip needs both a reply still open and an
    // elapsed time above 0.
    panelTouches(true);
    if (replyPending && elapsed > 0) FloatingTip::flyTip(this, "请检查网络，稍后再试", kRed, 20.f);
}

void LeagueLayer::switchUpdateInfo() {
    // The same alliance details feed several pages, so only the open one is redrawn. The
    // technology and applicant tabs are left alone.
    switch (currentTab) {
        case kLeaguePanelJoin: updateInfo(); break;
        case kLeaguePanelMember: loadSvMembers(); break;
        case kLeaguePanelState: setLeagueDatas(); break;
        default: break;
    }
}

void LeagueLayer::onClose() {
    // Switched off first so that no tap lands on the panel while it closes.
    panelTouches(false);
    display(false);
}

// ---------------------------------------------------------------- the list page

void LeagueLayer::loadSvJoin() {
    LeagueInfo* li = info();
    if (auto* view = dynamic_cast<engine::ScrollView*>(svUnion)) {
        const engine::Size size = view->getViewSize();
        const int w = static_cast<int>(size.width);
        const int cardWidth = retina() ? 59 : 118;
        // Six cards leave five gaps between them. In a view 1000 wide with cards of 118 that is
        // (1000 - 708) / 5 = 58 in whole numbers, so the second card starts at x 176.
        const int gap = (w - cardWidth * kCardsPerRow) / 5;
        engine::Node* container = engine::Node::create();
        container->setContentSize(size);
        for (size_t i = 0; i < li->leagues.size(); ++i) {
            const S_LeagueList& league = li->leagues[i];
            engine::Node* card = engine::LayoutReader::read(kCardFile, this);
            // One failed read means the card layout itself is not available, so the rest of the
            // loop could not succeed either.
            if (!card) break;
            card->setAnchorPoint(engine::Point(0, 0));
            if (engine::Node* name = tagged(card, 1)) {
                name->setVisible(true);
                bordered(name);
                setText(name, league.name);
            }
            // A level outside the known range gives letter 0, and the card then keeps the badge of
            // its layout.
            if (const char letter = badgeLetter(league.badgeLevel)) {
                if (auto* button = dynamic_cast<engine::Button*>(tagged(card, 0))) {
                    const std::string normal = panelText("icon-badge-%c1.png", letter);
                    const std::string lit = panelText("icon-badge-%c2.png", letter);
                    if (auto* bg = SpriteFrameHelpers::createWithSpriteFrameName(normal.c_str(), kSheet, engine::Insets()))
                        button->setBackgroundForState(bg, engine::kControlStateNormal);
                    if (auto* bg = SpriteFrameHelpers::createWithSpriteFrameName(lit.c_str(), kSheet, engine::Insets()))
                        button->setBackgroundForState(bg, engine::kControlStateHighlighted);
                    // The disabled state uses the lit picture, because the selected alliance is
                    // marked by disabling its button.
                    if (auto* bg = SpriteFrameHelpers::createWithSpriteFrameName(lit.c_str(), kSheet, engine::Insets()))
                        button->setBackgroundForState(bg, engine::kControlStateDisabled);
                }
            }
            const int index = static_cast<int>(i);
            // Indexes 0 to 5 fill the upper row and the following ones the lower: index 7 lands in
            // column 1 at y 0.
            const int column = index < kCardsPerRow ? index : index - kCardsPerRow;
            const float y = index < kCardsPerRow ? size.height / 2 : 0.f;
            card->setPosition(static_cast<float>(column * (gap + cardWidth)), y);
            // The tag is how cardOf and tapList get from a card to its alliance.
            container->addChild(card, 0, league.id);
        }
        view->setContainer(container);
        container->setPosition(0, 0);
    }
    // Rounds up: with 12 to a page, 25 alliances give 2 full pages and one more, so 3.
    totalPages = li->leagueTotal > 0 ? li->leagueTotal / kPageSize + (li->leagueTotal % kPageSize ? 1 : 0) : 0;
    // The page number moves here, when the new list is drawn, and not at the drag itself. Whoever
    // redraws the same page has to set pageStep to 0 first.
    currentPage += pageStep;
    setNumber(ttftotalPage, totalPages);
    setNumber(ttfcurPage, currentPage);
}

void LeagueLayer::updateLeague(int id) {
    LeagueInfo* li = info();
    const S_LeagueList* found = nullptr;
    // Id 0 stands for the first alliance of the loaded page; other ids are looked up in that page.
    if (id == 0) {
        if (!li->leagues.empty()) {
            found = &li->leagues.front();
            if (engine::Node* card = cardOf(found->id)) setEnabled(tagged(card, 0), false);
        }
    } else {
        for (const S_LeagueList& l : li->leagues)
            if (l.id == id) found = &l;
    }
    // Gives the earlier card its normal button back, but only when the choice really changes.
    // Otherwise the card just disabled above would light up again.
    if (selectedLeague >= 0 && (!found || selectedLeague != found->id))
        if (engine::Node* previous = cardOf(selectedLeague)) setEnabled(tagged(previous, 0), true);
    // The first card stands for the id 0 it was asked for: joining before its details arrive
    // applies to that alliance, and tapping it again sends nothing.
    selectedLeague = found ? found->id : id;
    // An id that is not on the page is remembered as selected, but no details are asked for.
    if (found)
        LeagueRequests::get()->sendLeagueCheck(found->id);
}

void LeagueLayer::updateInfo() {
    LeagueInfo* li = info();
    // The reply decides which alliance is selected, whatever was tapped since.
    selectedLeague = li->checkedLeagueId;
    if (selectedLeague >= 0) {
        if (engine::Node* card = cardOf(selectedLeague)) {
            setEnabled(tagged(card, 0), false);
            setFrameOf(sprUnion, badgeSprite(li->badgeLevel), kSheet);
            // Members and limit in one label, such as "12/30".
            setText(ttfNumber, panelText("%d/%d", li->memberCount, li->memberCap));
        }
    }
    if (li->ownLeagueId > 0) {
        // Children 2 and 3 mark the player's own alliance and are shown only if its card is on
        // this page.
        if (engine::Node* own = cardOf(li->ownLeagueId)) {
            show(tagged(own, 2), true);
            show(tagged(own, 3), true);
        }
    }
    // Three cases for the shared buttons: his own alliance offers leaving and editing, a player
    // without one gets joining and creating, and a member looking at another alliance gets
    // neither.
    if (li->ownLeagueId == li->checkedLeagueId) {
        quitMeansJoin = false;
        setTitle(btnQuit, "退出联盟");
        show(btnQuit, true);
        editMeansCreate = false;
        const S_LeagueMember* me = ownMember();
        // While the player's own member row is not loaded, the edit button is shown as well; once
        // it is there, only the jobs from creator to general keep it.
        if (!me || (me->job >= kLeagueJobCreator && me->job <= kLeagueJobGeneral)) {
            setTitle(btnEdit, "编辑留言");
            show(btnEdit, true);
        } else {
            show(btnEdit, false);
        }
    } else if (li->ownLeagueId < 1) {
        quitMeansJoin = true;
        setTitle(btnQuit, "加入联盟");
        show(btnQuit, true);
        editMeansCreate = true;
        setTitle(btnEdit, "创建联盟");
        show(btnEdit, true);
    } else {
        show(btnQuit, false);
        show(btnEdit, false);
    }
    // The message label and the line box occupy the same place, so the box has to go before the
    // label is shown.
    hideLineBox();
    show(svTTF, true);
    setText(ttfFirst, li->badgeText);
    bordered(ttfFirst);
    setText(ttfUnionName, li->leagueName);
    setNumber(ttfLevel, li->level);
    setMessageText(li->description);
    setText(ttfplayer, li->leaderName);
}

void LeagueLayer::setIsMemberData(int id) {
    // An id above 0 means membership: the four other tabs appear, the first tab is renamed and the
    // member list is fetched, which ownMember needs for the rights checks.
    const bool member = id > 0;
    if (member)
        LeagueRequests::get()->sendLeagueMembers();
    for (engine::Node* n : {btnMember, btnState, btnTech, btnApply}) show(n, member);
    setTitle(btnJoin, member ? "联盟" : "加入");
}

void LeagueLayer::turnPage(engine::Touch* touch) {
    dragEndY = touch->getLocation().y;
    const float step = retina() ? 30.f : 60.f;
    // Positive when the finger ended at a smaller y than it began. Moves up to 60, or 30 with
    // retina resources, turn no page.
    const float moved = dragStartY - dragEndY;
    int start = 0;
    // The page limits are part of the test, so a drag past the first or last page sends nothing
    // and leaves pageStep alone.
    if (moved > step && currentPage < totalPages) {
        pageStep = 1;
        // Entries are counted from 1: with 12 to a page, leaving page 1 asks from entry 13.
        start = currentPage * kPageSize + 1;
    } else if (moved < -step && currentPage >= 2) {
        pageStep = -1;
        // The first entry of the page before. (currentPage - 2) * 12 + 1 is the same as
        // currentPage * 12 - 23, so page 3 asks from 13. The 23 fits only a kPageSize of 12 and
        // has to change with it.
        start = currentPage * kPageSize - 23;
    } else {
        return;
    }
    // onTouchEnded starts no further page turn while this is set, so one step cannot be asked for
    // twice.
    pagingBusy = true;
    if (auto* view = dynamic_cast<engine::ScrollView*>(svUnion)) {
        // Stops a fling or bounce left from the drag and puts the list back, so the old cards do
        // not keep sliding while the new page is on its way.
        view->stopAllActions();
        view->setFlingStep(engine::Point(0, 0));
        if (engine::Node* container = view->getContainer()) {
            container->stopAllActions();
            container->setPosition(0, 0);
        }
    }
    lastStart = start;
    LeagueRequests::get()->sendLeagueList(start, kPageSize);
}

void LeagueLayer::tapList(engine::Touch* touch) {
    engine::Node* container = listContainer();
    if (!container) return;
    for (engine::Node* card : container->getChildren()) {
        // The selected card is passed over, so tapping it again sends no request.
        if (card->getTag() == selectedLeague || !NodeHelpers::isTouchInside(card, touch, false)) continue;
        updateLeague(card->getTag());
        return;
    }
}

void LeagueLayer::createSuccessed() {
    // The create form switched the panel's touches off, so they come back here together with its
    // closing.
    if (shown(nodeCreateLeague)) {
        hideLineBox();
        hideDescriptionBox();
        show(nodeCreateLeague, false);
        panelTouches(true);
    }
    // The old cards go at once and the list restarts at page 1; pageStep is 0 so that loadSvJoin
    // leaves the page number there.
    if (engine::Node* container = listContainer()) container->removeAllChildren();
    totalPages = 1;
    currentPage = 1;
    pageStep = 0;
    lastStart = 1;
    LeagueRequests::get()->sendLeagueList(1, kPageSize);
}

void LeagueLayer::resetInfo() {
    LeagueInfo* li = info();
    // The values below 1 make the panel treat the player as having no alliance, so updateInfo
    // offers joining and creating again.
    li->ownLeagueId = -1;
    li->checkKind = -1;
    for (engine::Node* n : {btnMember, btnState, btnTech, btnApply}) show(n, false);
    setTitle(btnJoin, "加入");
    panelTouches(true);
    // Closes the confirm tip here, because onTipConfirm leaves it open after sending the leave
    // request.
    show(nodeTipCreate, false);
    if (engine::Node* container = listContainer()) container->removeAllChildren();
    totalPages = 1;
    currentPage = 1;
    pageStep = 0;
    lastStart = 1;
    LeagueRequests::get()->sendLeagueList(1, kPageSize);
}

// ---------------------------------------------------------------- create form and message board

void LeagueLayer::onEdit() {
    // One button, three actions: open the create form, open the message editor, or send the edited
    // message.
    if (editMeansCreate) {
        panelTouches(false);
        if (nodeCreateLeague) {
            TouchSwitch::setAcceptTouch(nodeCreateLeague, true, true);
            nodeCreateLeague->setVisible(true);
        }
        // The name goes into the line box and the text into the description box; onCreateConfirm
        // reads both.
        replaceLineBox(boxOver(sprLeagueName, 30, 12.f, 24.f, true));
        // A box from an earlier opening is removed first, or the two would lie on top of each
        // other.
        if (m_description) m_description->removeFromParent();
        m_description = boxOver(sprLeagueContent, 60, 8.f, 16.f, false);
        if (m_description && sprLeagueContent) m_description->setLabelDimensions(sprLeagueContent->getContentSize(), true);
        return;
    }
    // The button's title is the editor's state: anything but the confirm caption means the editor
    // is still closed. Changing the caption here means changing it in onTipCancel too.
    if (buttonTitle(btnEdit) != "确定") {
        // Read before the label is hidden, so the editor opens with the present message in it.
        const std::string text = labelText(m_messageLabel);
        show(svTTF, false);
        replaceLineBox(boxOver(sprEdit, 60, 8.f, 16.f, false));
        if (m_line) {
            if (sprEdit) m_line->setLabelDimensions(sprEdit->getContentSize(), true);
            m_line->setText(text);
            m_line->setVisible(true);
            m_line->openKeyboard();
        }
        setTitle(btnEdit, "确定");
        return;
    }
    // Kept until the reply, when DesChangeSuccessed puts this text on the board without asking the
    // server for it again.
    enteredText = m_line ? m_line->getText() : std::string();
    LeagueRequests::get()->sendLeagueDesChange(enteredText);
}

void LeagueLayer::DesChangeSuccessed() {
    // Restoring the title also ends the editing state, so the next tap opens the editor instead of
    // sending.
    setTitle(btnEdit, "编辑留言");
    hideLineBox();
    setMessageText(enteredText);
    show(svTTF, true);
}

void LeagueLayer::onCreateConfirm() {
    const std::string name = m_line ? m_line->getText() : std::string();
    // Only the name is required; an empty description is sent as it is. On an empty name the form
    // stays open with what was typed.
    if (name.empty()) {
        FloatingTip::flyTip(this, "联盟名称不能为空！", kRed, 20.f);
        return;
    }
    const std::string description = m_description ? m_description->getText() : std::string();
    LeagueRequests::get()->sendLeagueCreate(name, description);
}

void LeagueLayer::onCreateCancel() {
    panelTouches(true);
    hideLineBox();
    hideDescriptionBox();
    show(nodeCreateLeague, false);
}

// ---------------------------------------------------------------- the confirm tip

void LeagueLayer::switchTipsType(int kind) {
    // The tip kinds double as child tags of nodeTipCreate. The old kind's child is hidden before
    // the new one shows, and the range check skips a tipKind that names no child.
    if (tipKind >= kLeagueTipBadgeText && tipKind <= kLeagueTipLeave) show(tagged(nodeTipCreate, tipKind), false);
    tipKind = kind;
    if (kind >= kLeagueTipBadgeText && kind <= kLeagueTipLeave) show(tagged(nodeTipCreate, kind), true);
    show(nodeTipCreate, true);
}

void LeagueLayer::onQuit() {
    tipTouches(nodeTipCreate);
    // Nothing is sent yet: tipKind records the choice and onTipConfirm acts on it.
    switchTipsType(quitMeansJoin ? kLeagueTipJoin : kLeagueTipLeave);
}

void LeagueLayer::onChangeIcon() {
    tipTouches(nodeTipCreate);
    switchTipsType(kLeagueTipBadgeText);
    // Child 2 of this tip is the placeholder for a box of at most 6 characters. As it becomes the
    // line box, onTipConfirm finds the text there.
    replaceLineBox(boxOver(tagged(tagged(nodeTipCreate, kLeagueTipBadgeText), 2), 6, 12.f, 24.f, true));
}

void LeagueLayer::onUpgradeIcon() {
    ConfigLeagueLevel* levels = ConfigLeagueLevel::getInstance();
    // Looks one level ahead. Without a row for it the badge is at its top, and no tip opens that
    // could be confirmed.
    const leagueLevelItem* next = levels ? levels->getItem(info()->badgeLevel + 1) : nullptr;
    if (!next) {
        FloatingTip::flyTip(this, "已最高级，下一级暂未开放！", kBlue, 20.f);
        return;
    }
    tipTouches(nodeTipCreate);
    switchTipsType(kLeagueTipBadgeUpgrade);
    setText(tagged(tagged(nodeTipCreate, kLeagueTipBadgeUpgrade), 2), next->des);
}

void LeagueLayer::onDonate() {
    tipTouches(nodeTipCreate);
    switchTipsType(kLeagueTipDonate);
    EditBoxAdditions* box = boxOver(tagged(tagged(nodeTipCreate, kLeagueTipDonate), 2), 15, 12.f, 24.f, true);
    if (box) {
        box->setInputMode(engine::kEditBoxInputModeNumeric);
        // The delegate belongs to the panel, not to the box. replaceLineBox and the destructor
        // detach it, and a box for another purpose does not get it.
        box->setDelegate(&m_donationDelegate);
    }
    replaceLineBox(box);
}

void LeagueLayer::onTipConfirm() {
    // Read once up front, as a confirmed donation closes the tip before the request goes out. The
    // kinds that need no text ignore it.
    const std::string text = m_line ? m_line->getText() : std::string();
    switch (tipKind) {
        case kLeagueTipBadgeText:
            if (text.empty()) {
                FloatingTip::flyTip(this, "名称不能为空！", kRed, 20.f);
                return;
            }
            // iconChangeSuccessed writes this text to the state page when the server agrees.
            enteredText = text;
            LeagueRequests::get()->sendLeagueIconChange(text);
            return;
        case kLeagueTipBadgeUpgrade:
            LeagueRequests::get()->sendLeagueIconUp();
            return;
        case kLeagueTipDonate: {
            if (text.empty()) {
                FloatingTip::flyTip(this, "捐献额不能为空！", kRed, 20.f);
                return;
            }
            // Only a whole number from 1 to the player's silver goes out: the server takes the amount
            // as an int, so a text that does not fit must never reach it.
            const int64_t amount = donationAmount(text);
            // Catches 0 as well as the -1 for text that is no number or too long. The box is
            // emptied so the player starts afresh.
            if (amount < 1) {
                if (m_line) m_line->setText("");
                FloatingTip::flyTip(this, "请输入有效数字", kRed, 12.f);
                return;
            }
            // Has to stay ahead of the cast to int, as the amount is still a 64-bit value here.
            if (amount > Player::getInstance()->silver) {
                FloatingTip::flyTip(this, "您的银币不足！", kRed, 20.f);
                return;
            }
            // The donation tip closes at once; badge text and badge upgrade wait for their success
            // handlers instead.
            onTipCancel();
            LeagueRequests::get()->sendLeagueTechDonate(selectedTech, static_cast<int>(amount));
            return;
        }
        case kLeagueTipJoin:
            LeagueRequests::get()->sendLeagueJoin(selectedLeague);
            return;
        case kLeagueTipLeave:
            LeagueRequests::get()->sendLeagueLeave();
            return;
        default: return;
    }
}

void LeagueLayer::onTipCancel() {
    // While the message editor is open the line box belongs to it, so closing a tip must not hide
    // it.
    if (buttonTitle(btnEdit) != "确定") hideLineBox();
    hideDescriptionBox();
    panelTouches(true);
    show(nodeTipCreate, false);
}

void LeagueLayer::iconChangeSuccessed() {
    onTipCancel();
    // Uses the text kept by onTipConfirm; the model is not read here.
    setText(ttfStateFirst, enteredText);
    bordered(ttfStateFirst);
}

void LeagueLayer::iconUpgradeSuccessed() {
    onTipCancel();
    // The new badge level also changes costs and limits, so the details are fetched again instead
    // of being worked out here.
    LeagueRequests::get()->sendLeagueCheck(info()->checkedLeagueId);
}

void LeagueLayer::hideAllTipsNode() {
    // Closes everything that can lie over the panel and then gives the touches back, whichever tip
    // had taken them.
    hideLineBox();
    hideDescriptionBox();
    for (engine::Node* n : {nodeCreateLeague, nodeTipCreate, nodeTipInfo, nodeTipApply}) show(n, false);
    panelTouches(true);
}

void LeagueLayer::hideKeyBoard() {
    for (engine::Node* n : {nodeTipCreate, nodeTipInfo, nodeTipApply}) show(n, false);
    // Only a box that is showing can have the keyboard open, so hidden ones are skipped.
    if (m_line && m_line->isVisible()) m_line->closeKeyboard();
    if (m_description && m_description->isVisible()) m_description->closeKeyboard();
}

// ---------------------------------------------------------------- state page

void LeagueLayer::setLeagueDatas() {
    LeagueInfo* li = info();
    setFrameOf(sprLeague, badgeSprite(li->badgeLevel), kSheet);
    setText(ttfStateFirst, li->badgeText);
    bordered(ttfStateFirst);
    setText(ttfCreater, li->leaderName);
    setText(ttfDate, WelcomeScene::localeTime(li->createTime));
    setNumber(ttfLevel2, li->level);
    setNumber(ttfIconLv, li->badgeLevel);
    ConfigLeagueLevel* levels = ConfigLeagueLevel::getInstance();
    const leagueLevelItem* current = levels ? levels->getItem(li->badgeLevel) : nullptr;
    // The price and gain shown are those of the next level, so two rows are needed: the present
    // one and the one above.
    const leagueLevelItem* next = levels ? levels->getItem(li->badgeLevel + 1) : nullptr;
    // No further row means the top level: the cost reads 0 and the text says the limit is reached.
    if (!next) {
        setText(ttfcostGold, "0");
        setText(ttfcostDes, "最大上限");
    } else if (current) {
        setNumber(ttfcostGold, next->gold);
        // The gain is the difference of the two limits: 30 now and 35 at the next level shows 5.
        setText(ttfcostDes, panelText("增加%d成员上限", next->value - current->value));
    }
    const S_LeagueMember* me = ownMember();
    // Here a player whose member row is not loaded gets no rights, unlike the edit button in
    // updateInfo, which is shown in that case.
    const bool chief = me && (me->job == kLeagueJobCreator || me->job == kLeagueJobLeader);
    setEnabled(btnChangeIcon, chief);
    setEnabled(btnUpgradeIcon, chief);
}

// ---------------------------------------------------------------- alliance mail

void LeagueLayer::onLeagueEmail() {
    // A second tap while the mail form is open does nothing, so there is one form at most.
    if (response::direct<SendEmailLayer>(kTagSendEmailLayer)) return;
    SendEmailLayer* form = SendEmailLayer::layer();
    if (!form) return;
    panelTouches(false);
    addChild(form, 11, kTagSendEmailLayer);
}

// ---------------------------------------------------------------- members

void LeagueLayer::loadSvMembers() {
    auto* view = dynamic_cast<engine::ScrollView*>(svMember);
    if (!view) return;
    // The old cards are dropped at once, which matters because the applicant tab uses this same
    // view.
    if (view->getContainer()) view->getContainer()->removeAllChildren();
    const LeagueInfo* li = info();
    const engine::Size size = view->getViewSize();
    const float rowHeight = retina() ? 85.f : 160.f;
    const float gapBelow = 10.f;
    const float cardTop = retina() ? 75.f : 150.f;
    const float cardStep = retina() ? 72.f : 144.f;
    size_t rows = 0;
    // Each job group begins on a new row, so rows are rounded up group by group: groups of 7 and 2
    // need 2 + 1 = 3 rows, while 9 members together would need 2.
    for (const auto& group : li->jobGroups) rows += (group.second.size() + kCardsPerRow - 1) / kCardsPerRow;
    // Three rows of 160 less the last gap make 470. Fewer rows never make the content shorter than
    // the view.
    const float height = std::max(size.height, static_cast<float>(rows) * rowHeight - gapBelow);
    ConfigHeros* heroes = ConfigHeros::getInstance();
    engine::Node* container = engine::Node::create();
    float x = 0;
    // With a height of 470 and a card of 150 the rows sit at y 320, 160 and 0, so the last one
    // ends on the lower edge.
    float y = height - cardTop;
    bool rowJustCompleted = true;  // the first group starts on the first row
    for (const auto& group : li->jobGroups) {
        // Moves to a new row only if the group before left one partly filled. After exactly six
        // cards the loop below has moved on already, and a second step would leave an empty row.
        if (!rowJustCompleted) {
            x = 0;
            y -= rowHeight;
        }
        int inGroup = 0;
        // A group without cards leaves this true, so it takes up no row.
        rowJustCompleted = true;
        for (int32_t id : group.second) {
            const auto it = li->members.find(id);
            // The job groups and the member map are separate lists; an id without a member row is
            // passed over.
            if (it == li->members.end()) continue;
            const S_LeagueMember& m = it->second;
            engine::Node* card = engine::LayoutReader::read(kMemberCardFile, this);
            if (!card) break;
            card->setAnchorPoint(engine::Point(0, 0));
            card->setPosition(x, y);
            setFrameOf(tagged(card, 5), getLeagueJobMedal(m.job), kSheet);
            setText(tagged(card, 6), m.name);
            setNumber(tagged(card, 8), m.level);
            show(tagged(card, 9), m.state != 1);
            show(tagged(card, 1), m.id == selectedMember);
            if (!setPortrait(heroes, tagged(card, 2), m.heroId)) setPortrait(heroes, tagged(card, 2), kStandInHero);
            container->addChild(card, 0, m.id);
            ++inGroup;
            if (inGroup % kCardsPerRow == 0) {
                x = 0;
                y -= rowHeight;
                rowJustCompleted = true;
            } else {
                x += cardStep;
                rowJustCompleted = false;
            }
        }
    }
    view->setContainer(container);
    container->setContentSize(engine::Size(size.width, height));
    container->setAnchorPoint(engine::Point(0, 0));
    // Lines up the top of the content with the top of the view: content of 470 in a view of 400
    // starts at y -70. A position of 0 would open the list at its end.
    container->setPosition(0, size.height - height);
    view->setContainerSize(container->getContentSize());
    view->setDirection(engine::kScrollViewDirectionVertical);
    view->updateInset();
}

void LeagueLayer::sequenceJobs() {
    memberRows.clear();
    std::vector<const S_LeagueMember*> sorted;
    for (const auto& entry : info()->members) sorted.push_back(&entry.second);
    // A stable sort on the job number alone, so members with equal jobs keep the order they have
    // in the model.
    std::stable_sort(sorted.begin(), sorted.end(), [](const S_LeagueMember* a, const S_LeagueMember* b) { return a->job < b->job; });
    for (const S_LeagueMember* m : sorted) memberRows.push_back(m->id);
}

void LeagueLayer::setPlayerInfo(int memberId) {
    const LeagueInfo* li = info();
    const auto it = li->members.find(memberId);
    if (!shown(nodeTipInfo) && it != li->members.end()) {
        const S_LeagueMember& m = it->second;
        setText(tagged(nodeTipInfo, 7), m.name);
        setText(tagged(nodeTipInfo, 8), getLeagueJobName(m.job));
        // The strength is a single value in the model, not part of the member row, so it has to be
        // the one fetched for this member by tapMembers.
        setNumber(tagged(nodeTipInfo, 9), li->memberStrength);
        show(btnTipInfo, false);
        show(nodeTipInfo, true);
        // Touches move to the tip; onTipInfoCancel gives them back to the panel.
        tipTouches(nodeTipInfo);
        const S_LeagueMember* me = ownMember();
        if (me && (me->job == kLeagueJobCreator || me->job == kLeagueJobLeader)) {
            show(btnTipInfo, true);
            // Creator and leader can remove others, but neither themselves nor the creator.
            setEnabled(btnTipInfo, m.id != me->id && m.job != kLeagueJobCreator);
            show(btnTipInfoJob, true);
            // Giving a job is closed for members who are already creator or leader, so for a
            // leader the remove button can be on while this one is off.
            setEnabled(btnTipInfoJob, m.job != kLeagueJobCreator && m.job != kLeagueJobLeader);
        } else {
            show(btnTipInfo, false);
            show(btnTipInfoJob, false);
        }
    }
    auto* view = dynamic_cast<engine::ScrollView*>(svMember);
    engine::Node* container = view ? view->getContainer() : nullptr;
    if (container) {
        // The old mark is cleared with the old selectedMember, so this has to come before the new
        // id is stored. The other order would leave two cards marked.
        show(tagged(container->getChildByTag(selectedMember), 1), false);
        show(tagged(container->getChildByTag(memberId), 1), true);
    }
    selectedMember = memberId;
}

void LeagueLayer::onTipInfoCancel() {
    panelTouches(true);
    show(nodeTipInfo, false);
}

void LeagueLayer::onTipInfoConfirm() {
    // The same rule as the disabled button in setPlayerInfo, checked again at the moment of
    // sending.
    if (selectedMember == Player::getInstance()->playerId) {
        FloatingTip::flyTip(this, "不能将自己踢出联盟！", kRed, 20.f);
        return;
    }
    LeagueRequests::get()->sendLeagueRemove(selectedMember);
}

void LeagueLayer::onTipInfoJob() {
    LeagueRequests::get()->sendLeagueMakeJob(selectedMember);
}

// ---------------------------------------------------------------- applicants

void LeagueLayer::loadSvApply() {
    auto* view = dynamic_cast<engine::ScrollView*>(svMember);
    if (!view) return;
    if (view->getContainer()) view->getContainer()->removeAllChildren();
    const engine::Size size = view->getViewSize();
    const int w = static_cast<int>(size.width);
    // Six cards leave seven gaps, counting both edges: a view 1040 wide with cards of 150 has
    // (1040 - 900) / 7 = 20, so the second card starts at 150 + 2 * 20 = 190.
    const float gap = static_cast<float>(retina() ? (w - 450) / 7 : (w - 900) / 7);
    const float cardWidth = retina() ? 75.f : 150.f;
    engine::Node* container = engine::Node::create();
    ConfigHeros* heroes = ConfigHeros::getInstance();
    int i = 0;
    for (const auto& entry : info()->applicants) {
        if (i >= kMaxApplicantCards) break;
        const S_LeagueApplyer& a = entry.second;
        // Passed over before i is raised, so an applicant without a hero row leaves no hole in the
        // grid and does not count towards the limit.
        if (!heroes || !heroes->getItem(a.heroId)) continue;
        engine::Node* card = engine::LayoutReader::read(kApplicantCardFile, this);
        if (!card) break;
        card->setAnchorPoint(engine::Point(0, 0));
        const int row = i / kCardsPerRow;
        const int column = i % kCardsPerRow;
        // The rows start at two thirds, one third and the bottom of the view, which is why there
        // can be only three.
        const float y = row == 0 ? size.height * 2 / 3 : row == 1 ? size.height / 3 : 0.f;
        card->setPosition(static_cast<float>(column) * cardWidth + static_cast<float>(column + 1) * gap, y);
        show(tagged(card, 6), true);
        show(tagged(card, 1), a.id == selectedMember);
        if (engine::Node* name = tagged(card, 8)) {
            name->setVisible(true);
            setText(name, a.name);
        }
        setPortrait(heroes, tagged(card, 2), a.heroId);
        container->addChild(card, 0, a.id);
        ++i;
    }
    view->setContainer(container);
    container->setContentSize(size);
    container->setAnchorPoint(engine::Point(0, 0));
    container->setPosition(0, 0);
    view->setContainerSize(size);
    view->setDirection(engine::kScrollViewDirectionHorizontal);
    view->updateInset();
}

void LeagueLayer::setApplyerInfo(int applicantId) {
    const LeagueInfo* li = info();
    // An applicant no longer in the model opens no tip, though the mark below still moves to the
    // given id.
    if (li->applicants.count(applicantId)) {
        setText(tagged(nodeTipApply, 5), li->applicants.at(applicantId).name);
        show(nodeTipApply, true);
        tipTouches(nodeTipApply);
    }
    auto* view = dynamic_cast<engine::ScrollView*>(svMember);
    engine::Node* container = view ? view->getContainer() : nullptr;
    if (container) {
        show(tagged(container->getChildByTag(selectedMember), 1), false);
        show(tagged(container->getChildByTag(applicantId), 1), true);
    }
    // Members and applicants share this field; onApplyConfirm and onApplyCancel send it as the
    // applicant's id.
    selectedMember = applicantId;
}

void LeagueLayer::onHideApplyTip() {
    panelTouches(true);
    show(nodeTipApply, false);
}

void LeagueLayer::onApplyConfirm() {
    // The second value is the answer: 0 accepts the applicant, and 1 in onApplyCancel turns him
    // down.
    LeagueRequests::get()->sendLeagueAgree(selectedMember, 0);
}

void LeagueLayer::onApplyCancel() {
    LeagueRequests::get()->sendLeagueAgree(selectedMember, 1);
}

// ---------------------------------------------------------------- technologies

void LeagueLayer::showTechDetail(int techId, int level, int progress) {
    ConfigLeagueTech* table = ConfigLeagueTech::getInstance();
    const leagueTechItem* row = table ? table->getItem(techId, level) : nullptr;
    // Without a table row for this id and level, the details shown before stay in place as a
    // whole.
    if (!row) return;
    if (const S_TechLook* look = techLook(techId)) {
        setText(ttfTechName, look->name);
        setFrameOf(sprTech, look->icon, kSheet);
    }
    setNumber(ttfTechLv, level);
    setNumber(ttfCost, row->silver);
    setNumber(ttfProgress, progress);
    setText(ttfEffect, row->Des);
}

void LeagueLayer::loadSvTech() {
    LeagueInfo* li = info();
    if (auto* view = dynamic_cast<engine::ScrollView*>(svTech)) {
        const engine::Size size = view->getViewSize();
        const int w = static_cast<int>(size.width);
        // Five cards leave six gaps, counting both edges: a view 1000 wide with cards of 140 has
        // (1000 - 700) / 6 = 50.
        const float gap = static_cast<float>(retina() ? (w - 350) / 6 : (w - 700) / 6);
        const float cardWidth = retina() ? 70.f : 140.f;
        engine::Node* container = engine::Node::create();
        int i = 0;
        for (const auto& entry : li->techs) {
            engine::Node* card = engine::LayoutReader::read(kTechCardFile, this);
            if (!card) break;
            card->setAnchorPoint(engine::Point(0, 0));
            // The first five go to the upper row and all the others to the lower, which therefore
            // grows to the right.
            const int column = i < 5 ? i : i - 5;
            card->setPosition(static_cast<float>(column) * cardWidth + static_cast<float>(column + 1) * gap,
                              i < 5 ? size.height / 2 : 0.f);
            if (const S_TechLook* look = techLook(entry.first)) {
                setFrameOf(tagged(card, 1), look->icon, kSheet);
                setFrameOf(tagged(card, 2), look->title, kSheet);
            }
            // Child 3 is the selection mark; it starts hidden and loadTechList shows it on one
            // card.
            show(tagged(card, 3), false);
            container->addChild(card, 0, entry.first);
            ++i;
        }
        view->setContainer(container);
        // The lower row decides the width, with five columns at least. With cards of 140 and gaps
        // of 50, five columns give 1000, while 12 technologies put 7 in the lower row and give 7 *
        // 190 + 50 = 1380.
        const float width = std::max(size.width, static_cast<float>(std::max(i - 5, 5)) * (cardWidth + gap) + gap);
        container->setContentSize(engine::Size(width, size.height));
        container->setPosition(0, 0);
        view->setContainerSize(container->getContentSize());
        view->setDirection(li->techs.size() <= static_cast<size_t>(kTechsWithoutScrolling)
                               ? engine::kScrollViewDirectionNone
                               : engine::kScrollViewDirectionHorizontal);
        view->updateInset();
    }
    const auto def = li->techs.find(li->defaultTechId);
    ConfigLeagueTech* table = ConfigLeagueTech::getInstance();
    // The default is selected and its details are drawn from the list straight away; the request
    // in loadTechList then brings the current values.
    if (def != li->techs.end() && table && table->getItem(def->second.id, def->second.level)) {
        selectedTech = li->defaultTechId;
        showTechDetail(def->second.id, def->second.level, def->second.progress);
    }
    // Has to follow setContainer, because it looks for the card to mark in the view's container.
    loadTechList(selectedTech);
}

void LeagueLayer::loadTechList(int techId) {
    auto* view = dynamic_cast<engine::ScrollView*>(svTech);
    engine::Node* container = view ? view->getContainer() : nullptr;
    // Hiding before showing keeps the mark in place when the same technology is chosen again, as
    // happens right after a load.
    if (container && info()->techs.count(selectedTech)) show(tagged(container->getChildByTag(selectedTech), 3), false);
    if (container) show(tagged(container->getChildByTag(techId), 3), true);
    selectedTech = techId;
    LeagueRequests::get()->sendLeagueTechInfo(techId);
}

void LeagueLayer::updateTechInfo() {
    const LeagueInfo* li = info();
    // Draws the values of the latest technology reply, which can differ from those the list was
    // loaded with.
    showTechDetail(li->techId, li->techLevel, li->techProgress);
    if (shown(nodeTipCreate)) onTipCancel();
}

void LeagueLayer::onDefault() {
    // Takes the technology now marked, so the player selects a card first and then makes it the
    // default.
    LeagueRequests::get()->sendLeagueTechDefault(selectedTech);
}

void LeagueLayer::tapTechs(engine::Touch* touch) {
    auto* view = dynamic_cast<engine::ScrollView*>(svTech);
    engine::Node* container = view ? view->getContainer() : nullptr;
    if (!container) return;
    for (engine::Node* card : container->getChildren()) {
        // The marked card is passed over, since its details are already on show.
        if (card->getTag() == selectedTech || !NodeHelpers::isTouchInside(card, touch, false)) continue;
        loadTechList(card->getTag());
        return;
    }
}

// ---------------------------------------------------------------- touches

void LeagueLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool LeagueLayer::onTouchBegan(engine::Touch* touch) {
    if (!NodeHelpers::isVisible(this, true)) return false;
    // An open member or applicant tip has switched the panel's touches off, yet a tap beside the
    // tip must still arrive to close it. So these two tips let the touch in.
    if (!isAcceptTouch() && !shown(nodeTipInfo) && !shown(nodeTipApply)) return false;
    dragStartY = touch->getLocation().y;
    return true;
}

void LeagueLayer::tapMembers(engine::Touch* touch) {
    auto* view = dynamic_cast<engine::ScrollView*>(svMember);
    engine::Node* container = view ? view->getContainer() : nullptr;
    if (!container) return;
    for (engine::Node* card : container->getChildren()) {
        if (!NodeHelpers::isTouchInside(card, touch, false)) continue;
        if (currentTab == kLeaguePanelMember) {
            // The member tip is not opened here: it shows the strength, which has to be fetched
            // first. The applicant tip needs nothing more and opens at once.
            LeagueRequests::get()->sendLeagueStrength(card->getTag());
        } else {
            setApplyerInfo(card->getTag());
        }
        return;
    }
}

void LeagueLayer::onTouchEnded(engine::Touch* touch) {
    // Tells a tap from a drag: taps choose cards or close tips, while drags only turn the pages of
    // the list.
    const bool tap = TapRule::isTouchUpEnable(touch);
    // An open tip comes first, so a tap never reaches the cards behind it. A tap inside the tip's
    // child 0 is left to its buttons.
    if (shown(nodeTipInfo)) {
        if (tap && !NodeHelpers::isTouchInside(tagged(nodeTipInfo, 0), touch, false)) onTipInfoCancel();
    } else if (shown(nodeTipApply)) {
        if (tap && !NodeHelpers::isTouchInside(tagged(nodeTipApply, 0), touch, false)) onHideApplyTip();
    } else if (isAcceptTouch()) {
        if (!tap) {
            if (currentTab == kLeaguePanelJoin && !pagingBusy && !shown(nodeCreateLeague) &&
                NodeHelpers::isTouchInside(svUnion, touch, false))
                turnPage(touch);
        } else if (currentTab == kLeaguePanelJoin) {
            if (NodeHelpers::isTouchInside(svUnion, touch, false)) tapList(touch);
        } else if (currentTab == kLeaguePanelMember || currentTab == kLeaguePanelApply) {
            if (NodeHelpers::isTouchInside(svMember, touch, false)) tapMembers(touch);
        } else if (currentTab == kLeaguePanelTech) {
            if (NodeHelpers::isTouchInside(svTech, touch, false)) tapTechs(touch);
        }
    }
    // Cleared after each touch, so the next drag is not measured from an old start.
    dragStartY = 0;
    dragEndY = 0;
}
