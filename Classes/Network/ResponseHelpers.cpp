/*
 * Finds the node a response should act on and carries out the scene and timing steps around it.
 * The look-ups start from runningLayer(), which asks the director anew on each call, so after a
 * scene switch they follow the new scene. No running layer shows up as null, which the look-ups
 * pass on and admitsPopup() refuses.
 */
#include "Network/ResponseHelpers.h"

#include "Common/MainUINewLayer.h"
#include "Network/AppConnect.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/NodeHelpers.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/League/LeagueLayer.h"
#include "System/Mail/EmailLayer.h"
#include "System/VIP/IAPLayer.h"
#include "engine/Director.h"

namespace response {

engine::Node* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->childrenCount() == 0) return nullptr;
    return scene->getChildren().front();
}

engine::Node* topLayer(bool recursive) {
    engine::Node* layer = runningLayer();
    // A layer with its own indicator is searched through that object; one without goes through the
    // static search.
    if (auto* l = dynamic_cast<engine::Layer*>(layer)) {
        if (auto* indicator = LoadingIndicator::of(l)) return indicator->getTopLayer(recursive);
        return LoadingIndicator::topLayerOf(l, recursive);
    }
    return layer;
}

engine::Node* popupHost() {
    engine::Node* top = topLayer(true);
    if (dynamic_cast<MainUINewLayer*>(top)) top = runningLayer();
    return top;
}

engine::Node* blockedBehind(engine::Node* top) {
    return dynamic_cast<HomeUINewLayer*>(top) ? runningLayer() : nullptr;
}

bool admitsPopup(engine::Node* host) {
    // The null test must come first, as the touch test dereferences the host.
    if (!host || !host->isAcceptTouch()) return false;
    return !dynamic_cast<ChartsLayer*>(host) && !dynamic_cast<LeagueLayer*>(host) && !dynamic_cast<ChatLayer*>(host) &&
           !dynamic_cast<IAPLayer*>(host) && !dynamic_cast<EmailLayer*>(host);
}

engine::Node* findDirect(int tag) {
    engine::Node* layer = runningLayer();
    return layer ? layer->getChildByTag(tag) : nullptr;
}

engine::Node* findSearched(int tag) {
    engine::Node* layer = runningLayer();
    return layer ? NodeHelpers::getChildByTag(layer, tag, true) : nullptr;
}

void replaceScene(engine::Scene* scene) {
    // Returning before the pause leaves dispatch untouched for a null scene.
    if (!scene) return;
    AppConnect::stopProcess();
    engine::Director::getInstance()->replaceScene(scene);
    AppConnect::resumeProcess();
}

void hideLoading(engine::Node* node, float elapsed) {
    if (auto* indicator = LoadingIndicator::of(node)) indicator->hideLoading(elapsed);
}

void scheduleOnRunningLayer(const std::string& key, float delay, std::function<void()> step) {
    engine::Node* layer = runningLayer();
    // Without a running layer the step is discarded, not run at once or kept for later.
    if (!layer) return;
    layer->scheduleOnce(key, [step = std::move(step)](float) { step(); }, delay);
}

}  // namespace response
