/*
 * Runs a panel where one of three nations is picked by tapping its picture. Loading the layout
 * asks for the nation list, dims the pictures and selects nation 1; a list passed to countryInfo
 * can then move the selection. Taps and list updates both go through changeCountries, which keeps
 * the lit picture, the shown name and the selected field in step. Confirming sends that field and
 * mapId to the server, then closes the panel.
 */
#include "System/Countries/CountriesLayer.h"

#include "Config/WorldTables.h"
#include "Network/AppServerPlayer.h"
#include "Network/AppServerWorldMap.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

namespace {
constexpr engine::Color3B kDimmed{166, 166, 166};
constexpr engine::Color3B kLit{255, 255, 255};
}  // namespace

CountriesLayer* CountriesLayer::create() { return engine::createAutoreleased<CountriesLayer>(); }

CountriesLayer* CountriesLayer::layer() {
    // The loader is registered before the read so that the layout can build its root as this
    // class; a root of another type also falls through to the bare panel.
    engine::LoaderLibrary::shared()->registerLoader<CountriesLayer>(kLoaderName);
    if (auto* panel = dynamic_cast<CountriesLayer*>(engine::LayoutReader::read(kLayoutFile))) return panel;
    return create();
}

bool CountriesLayer::init() {
    if (!PlatformLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

namespace {

const S_Member<CountriesLayer> kMembers[] = {
    MEMBERS(CountriesLayer, ttfCountriesName)
};

}  // namespace

bool CountriesLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler CountriesLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(CountriesLayer, onConfirm, onClose)});
}

void CountriesLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A repeated load call must not send the request again or reset the selection to nation 1.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "CountriesLayer");
    PlayerRequests::get()->sendCountryInfo();
    for (int n = 1; n <= kNations; ++n)
        if (engine::Node* pic = picture(n)) pic->setColor(kDimmed);
    changeCountries(1);
}

void CountriesLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool CountriesLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void CountriesLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    for (int n = 1; n <= kNations; ++n) {
        // A tap on the nation already selected changes nothing.
        if (n == selected) continue;
        engine::Node* pic = picture(n);
        if (pic && NodeHelpers::isTouchInside(pic, touch, false)) {
            changeCountries(n);
            return;
        }
    }
}

engine::Node* CountriesLayer::picture(int nation) {
    engine::Node* node = getChildByTag(nation);
    // For nation 2 this is the child tagged 12 inside the child tagged 2; null if either is
    // absent.
    return node ? node->getChildByTag(10 + nation) : nullptr;
}

engine::Node* CountriesLayer::marker(int nation) {
    engine::Node* node = getChildByTag(nation);
    return node ? node->getChildByTag(100 + nation) : nullptr;
}

void CountriesLayer::changeCountries(int nation) {
    // Dimming comes before lighting, so choosing the selected nation again leaves it lit.
    if (engine::Node* old = picture(selected)) old->setColor(kDimmed);
    if (engine::Node* pic = picture(nation)) pic->setColor(kLit);
    selected = nation;
    if (ttfCountriesName) {
        ConfigCountry* table = ConfigCountry::getInstance();
        ttfCountriesName->setString(table ? table->getName(nation) : std::string());
    }
}

void CountriesLayer::countryInfo(const std::vector<S_CountryEntry>& list) {
    countries = list;
    ++updateCount;
    int marked = 0;
    for (int n = 1; n <= kNations; ++n) {
        // A list shorter than three hides the markers of the nations it lacks. With c values 0, 1,
        // 1, markers 2 and 3 show and nation 2, the first marked, becomes selected; with none
        // marked the selection stays.
        const bool on = static_cast<size_t>(n) <= list.size() && list[static_cast<size_t>(n - 1)].c == 1;
        if (engine::Node* m = marker(n)) m->setVisible(on);
        if (on && !marked) marked = n;
    }
    if (marked) {
        // The other pictures are dimmed whichever was selected before.
        for (int n = 1; n <= kNations; ++n)
            if (engine::Node* pic = picture(n)) pic->setColor(kDimmed);
        changeCountries(marked);
    }
}

void CountriesLayer::onConfirm(engine::Object* sender, unsigned event) {
    PlayerRequests::get()->sendChooseCountry(selected);
    WorldMapRequests::get()->sendMapRemoval(mapId);
    WorldMapRequests::get()->sendMapInvest(mapId, 0);
    // Closing comes last because it detaches the panel.
    onClose(sender, event);
}

void CountriesLayer::onClose(engine::Object*, unsigned) {
    engine::Node* host = getParent();
    // With ownScene set, the node to get touches back is one level further up. It is looked up
    // before removal, while the parent link still exists.
    if (ownScene && host) host = host->getParent();
    if (host) TouchSwitch::setAcceptTouch(host, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    removeFromParent();
}
