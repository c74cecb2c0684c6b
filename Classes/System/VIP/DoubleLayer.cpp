#include "System/VIP/DoubleLayer.h"

#include "Network/ResponseHelpers.h"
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

bool DoubleLayer::bindMember(const std::string& name, engine::Node* node) {
    if (name == "btnRech01") btnRech01 = dynamic_cast<engine::Button*>(node);
    else if (name == "btnRech02") btnRech02 = dynamic_cast<engine::Button*>(node);
    else return false;
    return true;
}

engine::ControlHandler DoubleLayer::resolveSelector(const std::string& name) {
    if (name == "onClose") return [this](engine::Object* s, unsigned e) { onClose(s, e); };
    if (name == "onRecharge01") return [this](engine::Object* s, unsigned e) { onRecharge01(s, e); };
    if (name == "onRecharge02") return [this](engine::Object* s, unsigned e) { onRecharge02(s, e); };
    return {};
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
    panel->setPosition(0, 0);
    first->addChild(panel, IAPLayer::kZPanel, kTagIAPLayer);
    panel->setCurrGoodsIndex(button->getTag());
    // The opener goes with the offer; the screen itself stays.
    engine::Ref<DoubleLayer> keep(this);
    engine::Node* opener = getParent();
    removeFromParent();
    if (opener && opener != first && opener->getParent()) opener->removeFromParent();
}
