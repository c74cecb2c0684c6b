/*
 * Offers two recharge buttons and hands over to the recharge panel. Once layer() has built it from
 * the layout, both recharge handlers end in rechargeWith(), which takes the pressed button's tag
 * as the goods index. Closing gives the parent its touches back, while recharging removes the
 * offer together with its opener.
 */
#include "System/VIP/DoubleLayer.h"

#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/VIP/IAPLayer.h"
#include "engine/Button.h"
#include "engine/Log.h"

namespace {
constexpr const char* kSource = "DoubleLayer";
}

DoubleLayer* DoubleLayer::create() { return engine::createAutoreleased<DoubleLayer>(); }

DoubleLayer* DoubleLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<DoubleLayer>(kLoaderName);
    return dynamic_cast<DoubleLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<DoubleLayer> kMembers[] = {
    OPTIONAL_MEMBERS(DoubleLayer, btnRech01, btnRech02)
};

}  // namespace

bool DoubleLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler DoubleLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(DoubleLayer, onClose, onRecharge01, onRecharge02)});
}

void DoubleLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    if (!btnRech01) engine::assertFailed(kSource, "bindMember", 61);
    if (!btnRech02) engine::assertFailed(kSource, "bindMember", 62);
}

void DoubleLayer::onClose(engine::Object*, unsigned) {
    if (engine::Node* parent = getParent()) TouchSwitch::setAcceptTouch(parent, true, true);
    removeFromParent();
}

void DoubleLayer::onRecharge01(engine::Object* sender, unsigned) { rechargeWith(dynamic_cast<engine::Node*>(sender)); }

void DoubleLayer::onRecharge02(engine::Object* sender, unsigned) { rechargeWith(dynamic_cast<engine::Node*>(sender)); }

void DoubleLayer::rechargeWith(engine::Node* button) {
    engine::Node* first = response::runningLayer();
    if (!first || !button) return;
    IAPLayer* panel = IAPLayer::layer();
    if (!panel) return;
    // The panel loads shifted up by its own height for the slide; this puts it in view at once,
    // without display(true).
    panel->setPosition(0, 0);
    first->addChild(panel, IAPLayer::kZPanel, kTagIAPLayer);
    // A tag outside 0 to 7 is refused there, and goods 0, selected on load, stays the choice.
    panel->setCurrGoodsIndex(button->getTag());
    // The opener goes with the offer; the screen itself stays.
    engine::Ref<DoubleLayer> keep(this);
    // Fetched before the removal, after which the offer no longer has a parent to ask for.
    engine::Node* opener = getParent();
    removeFromParent();
    if (opener && opener != first && opener->getParent()) opener->removeFromParent();
}
