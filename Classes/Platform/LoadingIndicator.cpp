/*
 * Shows and hides a busy spinner on a layer, and finds the topmost open panel. displayLoading
 * turns touches off and may start a timer that ends in hideLoading; an answer can call hideLoading
 * sooner. m_loadingShown guards both directions: a second show does nothing, and touches are
 * switched back on only if the indicator was up.
 */
#include "Platform/LoadingIndicator.h"

#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "engine/Action.h"
#include "engine/Control.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kHideTimer = "LoadingIndicator::hideLoading";
constexpr const char* kTimeoutText = "请检查网络，稍后重试";
constexpr const char* kTimeoutTitle = "请求超时";

// A panel in the sense of the top-layer search: a plain layer, not a widget or a backdrop.
engine::Layer* asPanelLayer(engine::Node* node) {
    auto* layer = dynamic_cast<engine::Layer*>(node);
    if (!layer || dynamic_cast<engine::ColorLayer*>(node) || dynamic_cast<engine::Control*>(node) ||
        dynamic_cast<engine::ScrollView*>(node))
        return nullptr;
    return layer;
}

}  // namespace

void LoadingIndicator::displayLoading(float timeout, bool spinner, const engine::Point& position) {
    if (m_loadingShown) return;
    engine::Layer* layer = indicatorLayer();
    if (spinner) {
        engine::Node* sprite = layer->getChildByTag(kTagLoadingSpinner);
        if (sprite) {
            // Ends a rotation already running on the sprite, since the one started below would add
            // to it.
            sprite->stopAllActions();
        } else if ((sprite = engine::Sprite::createWithFile(kLoadingPicture))) {
            layer->addChild(sprite, kZLoadingSpinner, kTagLoadingSpinner);
        }
        if (sprite) {
            sprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
            sprite->setPosition(position == engine::Point() ? NodeHelpers::getCenter(layer) : position);
            sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 360.f)));
        }
    }
    // Without the spinner the platform's native busy indicator would show; this platform has none.
    TouchSwitch::setAcceptTouch(layer, false, true);
    // With a timeout of 0 or less no timer is set, and the indicator stays until a call hides it.
    if (timeout > 0) layer->scheduleOnce(kHideTimer, [this](float elapsed) { hideLoading(elapsed); }, timeout);
    m_loadingShown = true;
}

bool LoadingIndicator::clearLoading() {
    if (!m_loadingShown) return false;
    engine::Layer* layer = indicatorLayer();
    layer->unschedule(kHideTimer);
    layer->removeChildByTag(kTagLoadingSpinner, true);
    m_loadingShown = false;
    return true;
}

void LoadingIndicator::hideLoading(float elapsed) {
    if (clearLoading()) TouchSwitch::setAcceptTouch(indicatorLayer(), true, true);
    // The shown flag is already down here, so an override may call displayLoading again.
    onLoadingTimeout(elapsed);
}

void LoadingIndicator::onLoadingTimeout(float elapsed) {
    // A time-out after about 2 seconds stays silent, one after about 10 warns, and an answer's 0
    // never does.
    if (elapsed > kLoadingTimeoutWarnAfter) engine::messageBox(kTimeoutText, kTimeoutTitle);
}

engine::Layer* LoadingIndicator::getTopLayer(bool recursive) { return topLayerOf(indicatorLayer(), recursive); }

engine::Layer* LoadingIndicator::topLayerOf(engine::Layer* layer, bool recursive) {
    if (!layer) return nullptr;
    // Walks from the last child to the first: with 3 children i is 2, 1, 0, and with none the body
    // does not run.
    for (size_t i = layer->childrenCount(); i-- > 0;) {
        engine::Node* child = layer->childAt(i);
        if (!child->isVisible() || child->getPosition() != engine::Point()) continue;
        engine::Layer* panel = asPanelLayer(child);
        if (!panel) continue;
        if (!recursive) return panel;
        // The first panel found settles the search, and lower siblings are not tried. A panel with
        // its own indicator answers through its virtual getTopLayer, so its override counts.
        if (LoadingIndicator* own = of(panel)) return own->getTopLayer(true);
        return topLayerOf(panel, true);
    }
    return layer;
}
