/*
 * Builds a label, gives it one action that moves, fades and finally removes it, and adds it to the
 * caller's node. The short flyTip forms fill in colour, centre and size and pass through the full
 * form to createTip. Nothing is stored here, so a tip's whole life is in its action.
 */
#include "Platform/FloatingTip.h"

#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "engine/Action.h"

namespace {
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kBorderColor{0, 0, 0};
}  // namespace

// The step is sharp: 12 becomes 24 and 21 becomes 42, while 22 stays 22.
float FloatingTip::shownSize(float size) {
    // Double-size art would keep the size; this platform never uses it.
    return size < 22 ? size * 2 : size;
}

// Takes the size after shownSize: a tip asked for at 9 is drawn at 18 and rises 35, one at 12 is
// drawn at 24 and rises 50.
float FloatingTip::riseFor(float shown) { return shown < 20 ? 35.f : 50.f; }

void FloatingTip::flyTip(engine::Node* node, const std::string& text, const engine::Color3B& color,
                         const engine::Point& position, float size, float delay) {
    createTip(node, text, color, position, size, delay);
}

LabelEffects* FloatingTip::createTip(engine::Node* node, const std::string& text, const engine::Color3B& color,
                                     const engine::Point& position, float size, float delay) {
    if (!node) return nullptr;
    const float shown = shownSize(size);
    LabelEffects* label = LabelEffects::create(PlatformServices::localizedString(text), kFont, shown);
    if (!label) return nullptr;
    label->setBorder(true, 1.f, kBorderColor);
    label->setColor(color);
    label->setPosition(position);

    // The spawn lasts as long as its longer branch, so the removal comes after the fade at 2.5 s
    // and not when the rise ends at 1.3 s.
    engine::FiniteTimeAction* motion = engine::Sequence::create({
        engine::Spawn::create({
            engine::MoveBy::create(kRiseTime, engine::Point(0, riseFor(shown))),
            engine::Sequence::create({engine::DelayTime::create(kWaitTime), engine::FadeOut::create(kFadeTime)}),
        }),
        engine::CallFunc::create([](engine::Node* self) { NodeHelpers::cleanFromParent(self); }),
    });
    node->addChild(label, kZFlyTip, kTagFlyTip);
    if (delay > 0) {
        // The label is already a child of the node and would be drawn during the delay if it were
        // not hidden first.
        label->setVisible(false);
        label->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create(), motion}));
    } else {
        label->runAction(motion);
    }
    return label;
}

// The running action is left alone, so a changed tip still disappears at its original time.
void FloatingTip::retext(LabelEffects* tip, const std::string& text, const engine::Color3B& color) {
    if (!tip) return;
    tip->setString(PlatformServices::localizedString(text));
    tip->setColor(color);
}

void FloatingTip::flyTip(engine::Node* node, const std::string& text) {
    flyTip(node, text, kRed, NodeHelpers::getCenter(node), kDefaultSize, 0);
}

void FloatingTip::flyTip(engine::Node* node, const std::string& text, const engine::Color3B& color) {
    flyTip(node, text, color, NodeHelpers::getCenter(node), kDefaultSize, 0);
}

void FloatingTip::flyTip(engine::Node* node, const std::string& text, float size) {
    flyTip(node, text, kRed, NodeHelpers::getCenter(node), size, 0);
}

void FloatingTip::flyTip(engine::Node* node, const std::string& text, const engine::Color3B& color, float size) {
    flyTip(node, text, color, NodeHelpers::getCenter(node), size, 0);
}
