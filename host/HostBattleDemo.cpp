/*
 * Plays one demonstration battle by moving the Battle object from state to state. The start call
 * prepares the data and requests the picker; the per-frame poll then looks at the front layer's
 * type and takes at most one step: tap the picker, leave loading, or notice the result view. The
 * flags below carry progress between frames, so the steps run strictly in that order.
 */
#include "HostBattleDemo.h"

#include <typeinfo>

#include "BattleDemoData.h"
#include "HostLoginRoad.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleLevel.h"
#include "System/Battle/BattleLoading.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Battle/BattleScene.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {
bool g_running = false;
bool g_tapped = false;
// -1 until the result view is seen, then the number of polls since.
int g_framesAfterResult = -1;
std::string g_lastScene;

engine::Node* frontLayer() {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    return s && s->childrenCount() ? s->getChildren().front() : nullptr;
}
// Searches depth first below root, never root itself; a node with the tag that is no button is
// passed over, but its children are still searched.
engine::Node* buttonTagged(engine::Node* root, int tag) {
    for (engine::Node* child : root->getChildren()) {
        if (dynamic_cast<engine::Button*>(child) && child->getTag() == tag) return child;
        if (engine::Node* below = buttonTagged(child, tag)) return below;
    }
    return nullptr;
}
}  // namespace

void startBattleDemo(const std::string& resourcesDir) {
    loadTablesForLogin(resourcesDir);
    std::string error;
    // A failed write is only logged; the picker is requested all the same.
    if (!battledata::writeDemoFiles(engine::FileUtils::getInstance()->getWritablePath(), error))
        engine::log("battle demo: %s", error.c_str());
    g_running = true;
    engine::log("battle demo: requesting the test picker");
    Battle::getInstance()->changeState(kBattleStateTestPicker, nullptr);
}

bool traceBattleDemo() {
    // False comes only from the call that ends the run; idle calls return true.
    if (!g_running) return true;
    engine::Node* layer = frontLayer();
    const std::string scene = layer ? typeid(*layer).name() : "";
    if (scene != g_lastScene) {
        engine::log("battle demo: scene %s", scene.c_str());
        g_lastScene = scene;
    }
    if (!g_tapped) {
        if (auto* picker = dynamic_cast<BattleLevel*>(layer)) {
            // The picker's demonstration button carries the tag -1.
            engine::log("battle demo: tapping the picker's button -1");
            // Set before the search, so a picker without the button is reported once, not on each
            // frame.
            g_tapped = true;
            if (engine::Node* button = buttonTagged(picker, -1))
                picker->onFire(button, 0);
            else
                engine::log("battle demo: the picker has no button -1");
        }
        return true;
    }
    // The state is tested too, so a loading layer still in front after the change does not request
    // the playback again.
    if (dynamic_cast<BattleLoading*>(layer) && Battle::getInstance()->state == kBattleStateLoading) {
        // The loading scene's resources are all on this machine: on to the playback.
        engine::log("battle demo: loading done");
        Battle::getInstance()->changeState(kBattleStateScene, nullptr);
        return true;
    }
    if (g_framesAfterResult < 0) {
        auto* playback = dynamic_cast<BattleScene*>(layer);
        if (playback && dynamic_cast<BattleOverLayer*>(playback->getChildByTag(1004))) {
            engine::log("battle demo: result view shown: %s", Battle::getInstance()->isBattleWin() ? "victory" : "defeat");
            g_framesAfterResult = 0;
        }
        return true;
    }
    // Seen at 0, the next poll makes it 1 and goes on, the one after makes it 2 and ends the run.
    if (++g_framesAfterResult >= 2) {
        engine::log("battle demo: done");
        g_running = false;
        engine::Director::getInstance()->end();
        return false;
    }
    return true;
}
