/*
 * Draws one page of castles from the player state's area list and answers taps on them.
 * loadCastles writes each record into the slot of the same index and leaves ids behind in node
 * tags: the place on the button, the holder on the name. onCityInfo goes the other way, from the
 * tapped button to its parent slot, whose own tag picks the record again, so the slot tags have to
 * follow the record order. Both tap handlers switch touch acceptance off on the running layer
 * before they send their request.
 */
#include "System/Area/AreaLayer.h"

#include "Common/Tips.h"
#include "Config/HeroTables.h"
#include "Config/WorldTables.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/HttpDownload.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaUILayer.h"
#include "System/Area/SpiritLayer.h"
#include "System/Player/Player.h"
#include "Platform/SpriteFrameHelpers.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextLabel.h"

using areapage::setText;

// Only 0 to 4 have a colour of their own; red takes 5 and above and negative values too.
engine::Color3B hatredNameColor(int hatred) {
    switch (hatred) {
    case 0: return engine::Color3B{255, 255, 255};
    case 1: return engine::Color3B{0, 255, 0};
    case 2: return engine::Color3B{0, 0, 255};
    case 3: return engine::Color3B{255, 0, 255};
    case 4: return engine::Color3B{255, 255, 0};
    default: return engine::Color3B{255, 0, 0};
    }
}

namespace {
// Nation 1 and unknown nations share the default picture, so the result is never an empty file
// name.
std::string castlePicture(int nation) {
    switch (nation) {
    case 2: return "pic-castle21.png";
    case 3: return "pic-castle31.png";
    default: return "pic-castle1.png";
    }
}
}  // namespace

// Expects a node in its layout state: the truce button is disabled in two cases below but not
// enabled in the others.
void fillCastlePopup(engine::Node* node, const Area* a) {
    if (!node || !a) return;
    Player* p = Player::getInstance();
    ConfigCountry* countries = ConfigCountry::getInstance();
    setText(areapage::childAt(node, 4), countries ? countries->getName(a->grade) : std::string());
    if (engine::Node* icon = areapage::childAt(node, 5)) {
        // Indexed by nation minus one, with the file numbers of 2 and 3 crossed: grade 2 reads
        // entry 1, icon-country3.png, and grade 3 reads entry 2, icon-country2.png.
        static const char* const kIcons[] = {"icon-country1.png", "icon-country3.png", "icon-country2.png"};
        // A grade outside 1 to 3 would index past the table, so the icon is hidden and its texture
        // left alone.
        icon->setVisible(a->grade >= 1 && a->grade <= 3);
        if (auto* sprite = dynamic_cast<engine::Sprite*>(icon); sprite && a->grade >= 1 && a->grade <= 3)
            if (engine::Texture* t = engine::TextureCache::getInstance()->addImage(kIcons[a->grade - 1]))
                sprite->setTexture(t);
    }
    if (ConfigHeros* heroes = ConfigHeros::getInstance())
        if (auto* head = dynamic_cast<engine::Sprite*>(areapage::childAt(node, 7)))
            HttpDownload::showPicture(head, heroes->getHeroSmall(a->holderFigure1));
    setText(areapage::childAt(node, 9), a->holderName);
    setText(areapage::childAt(node, 11), std::to_string(a->holderFigure2));
    setText(areapage::childAt(node, 13), std::to_string(a->hatred));
    const bool own = areapage::isOwn(a);
    engine::Node* attack = areapage::childAt(node, 15);
    auto* truce = dynamic_cast<engine::Button*>(areapage::childAt(node, 16));
    engine::Node* home = areapage::childAt(node, 17);
    if (attack) attack->setVisible(!own);
    if (truce) truce->setVisible(!own);
    if (home) home->setVisible(own);
    if (truce && !own) {
        if (a->grade == p->countryId) {
            truce->setEnabled(false);
            truce->setTitleForState(PlatformServices::localizedString("同盟"), engine::kControlStateDisabled);
        }
        // Runs after the ally check so that the truce title wins: with an allied grade and 30
        // truce seconds, the button ends up disabled and reading 免战中.
        if (a->truceSeconds > 0) {
            truce->setEnabled(false);
            truce->setTitleForState(PlatformServices::localizedString("免战中"), engine::kControlStateDisabled);
        }
    }
}

AreaLayer* AreaLayer::create() { return engine::createAutoreleased<AreaLayer>(); }

AreaLayer* AreaLayer::layer() {
    // The loader has to be registered before the read, because the reader creates the root object
    // through it. A root of another type makes the cast return null.
    engine::LoaderLibrary::shared()->registerLoader<AreaLayer>(kLoaderName);
    return dynamic_cast<AreaLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

// One table serves both the binding by name and the report of missing members, so a new layout
// member needs its entry here.
const S_Member<AreaLayer> kMembers[] = {
    MEMBERS(AreaLayer, nodeCity, btnSpirit)
};

}  // namespace

bool AreaLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler AreaLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(AreaLayer, onSpirit, onCityInfo)});
}

void AreaLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // The flag keeps the member report to a single run if the layout callback arrives again.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "AreaLayer");
}

engine::Node* AreaLayer::slotHolder() { return areapage::childAt(this, 1); }

void AreaLayer::countdownEnded(int i, engine::TextLabel* label) {
    // loadCastles shows the badge together with the countdown, so both have to go together; the
    // base class then does the rest.
    if (engine::Node* badge = areapage::childAt(slot(i), kChildBadge)) badge->setVisible(false);
    AreaPage::countdownEnded(i, label);
}

void AreaLayer::loadCastles() {
    Player* p = Player::getInstance();
    bool ownOnPage = false;
    for (int i = 0; i < kSlots; ++i) {
        engine::Node* s = slot(i);
        // A layout with fewer slots than kSlots is accepted; the absent ones are passed over.
        if (!s) continue;
        const Area* a = p->currAreaData(i);
        auto* button = dynamic_cast<engine::Button*>(areapage::childAt(s, kChildButton));
        engine::Node* badge = areapage::childAt(s, kChildBadge);
        engine::Node* name = areapage::childAt(s, kChildName);
        engine::Node* mark = areapage::childAt(s, kChildMark);
        auto* time = dynamic_cast<engine::TextLabel*>(areapage::childAt(s, kChildTime));
        // A slot counts as occupied only with a record and a non-zero holder. A missing record and
        // a place without a holder both take the other branch.
        if (a && a->holderId != 0) {
            if (button) {
                button->setEnabled(true);
                button->setTag(a->placeId);
            }
            setPicture(i, button, castlePicture(a->grade), "");
            // Both branches set the badge and time explicitly because a redraw reuses the nodes,
            // and an earlier castle's truce would otherwise stay visible.
            if (a->truceSeconds >= 1) {
                if (badge) badge->setVisible(true);
                showLabelTTFTime(time, a->truceSeconds);
            } else {
                if (badge) badge->setVisible(false);
                if (time) time->setVisible(false);
            }
            if (name) {
                name->setVisible(true);
                // onCityInfo reads this tag back as the target of the pop-up.
                name->setTag(a->holderId);
                setText(name, a->holderName);
                name->setColor(hatredNameColor(a->hatred));
            }
            if (mark) mark->setVisible(true);
            if (areapage::isOwn(a)) ownOnPage = true;
        } else {
            if (button) button->setEnabled(false);
            // The cast gives the list one element type; without it the braces would mix Node and
            // TextLabel pointers and not compile.
            for (engine::Node* n : {badge, mark, static_cast<engine::Node*>(time)})
                if (n) n->setVisible(false);
            if (name) {
                name->setVisible(true);
                // A place without a holder still shows the name text of its record; only a missing
                // record blanks the label.
                setText(name, a ? a->holderName : std::string());
            }
        }
    }
    // Decided after the loop, since one own castle in any slot is enough to show the button.
    if (btnSpirit) btnSpirit->setVisible(ownOnPage);
}

void AreaLayer::onSpirit(engine::Object* sender, unsigned) {
    Player* p = Player::getInstance();
    // Map indexes 0 and 1 are refused, and so is a tap while a layer with the spirit tag is found;
    // both get the same tip.
    if (response::findSearched(kTagSpiritLayer) || p->currentMapIndex < 2) {
        auto* at = dynamic_cast<engine::Node*>(sender);
        FloatingTip::flyTip(at ? at : this, PlatformServices::localizedString("新手区不开放此功能"),
                            engine::Color3B{255, 0, 0}, 18.f);
        return;
    }
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
    showAreaLoading(kLoading);
    WorldMapRequests::get()->sendSpiritList(p->currentMapIndex, 0);
}

void AreaLayer::onCityInfo(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    engine::Node* s = button ? button->getParent() : nullptr;
    // Null when the sender is no node, has no parent, or its slot tag matches no record; the tap
    // is then dropped before touch is changed.
    const Area* a = s ? Player::getInstance()->currAreaData(s->getTag()) : nullptr;
    if (!a) return;
    Player* p = Player::getInstance();
    engine::Node* screen = response::runningLayer();
    if (screen) TouchSwitch::setAcceptTouch(screen, false, true);
    Tips* tips = Tips::layer();
    if (!tips) return;
    engine::Node* name = areapage::childAt(s, kChildName);
    tips->mapId = p->currentMapIndex;
    tips->placeId = p->areaFigures[kAreaFigurePage];
    // The holder id comes from the name label as last drawn, with the record as fallback when the
    // label is missing.
    tips->targetId = name ? name->getTag() : a->holderId;
    tips->viewTipsNode(kTipsNodeCastle);
    fillCastlePopup(tips->getChildByTag(kTipsNodeCastle), a);
    if (screen) screen->addChild(tips);
    HometownRequests::get()->sendGetFreeOfWar();
}
