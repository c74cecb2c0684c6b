#pragma once
// What response handlers share: the running layer (the running scene's first child), panel look-up by
// fixed tag with a type check, the top layer, scene switches with dispatch paused, scheduling on the
// running layer.
#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace response {

// The running scene's first child, or null.
engine::Node* runningLayer();
// The running layer's topmost open panel (the loading indicator's top-layer search); the running
// layer itself when it has none or is not a layer.
engine::Node* topLayer(bool recursive);
// The layer unasked pop-ups go on: the top layer in depth, or the running layer when that is the
// menu bar.
engine::Node* popupHost();
// What a dialog joining `top` switches off besides: the whole running layer when `top` is the home
// city's HUD (the city beside the HUD would go on taking touches under the dialog), else nothing.
engine::Node* blockedBehind(engine::Node* top);
// Whether an unasked pop-up may go on that layer: it exists, takes touches and is none of the
// chart, alliance, chat, recharge or mail panels.
bool admitsPopup(engine::Node* host);
// The first node with the tag under the running layer: a direct child, or depth first.
engine::Node* findDirect(int tag);
engine::Node* findSearched(int tag);

template <class T>
T* direct(int tag) {
    return dynamic_cast<T*>(findDirect(tag));
}
template <class T>
T* searched(int tag) {
    return dynamic_cast<T*>(findSearched(tag));
}
template <class T>
T* running() {
    return dynamic_cast<T*>(runningLayer());
}

// The player's purses (gold, silver, reiki, prestige, medicine, legion) as a reply carries them.
template <class Purses, class Reply>
void takePurses(Purses* p, const Reply* m) {
    p->gold = m->gold;
    p->silver = m->silver;
    p->reikiStock = m->reikiStock;
    p->prestige = m->prestige;
    p->medicine = m->medicine;
    p->legion = m->legion;
}

// Replaces the running scene with dispatch paused around the switch. Null does nothing.
void replaceScene(engine::Scene* scene);
// Hides a node's loading indicator when it has one.
void hideLoading(engine::Node* node, float elapsed);
// Runs a step once, `delay` seconds later, on the running layer (dropped with it).
void scheduleOnRunningLayer(const std::string& key, float delay, std::function<void()> step);

}  // namespace response
