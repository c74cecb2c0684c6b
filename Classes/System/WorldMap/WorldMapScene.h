#pragma once
// The world map (game state 11): the scrollable map of continents, its city info panel (tag 1021,
// part of the layout) and, on demand, the nation choice. Entered when the world-map list arrives.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class ScrollView;
}
class WorldMapLayer;

inline constexpr int kTagWorldMapLayer = 1008;
inline constexpr int kTagWorldMapInfoLayer = 1021;

class WorldMapScene : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "WorldMapScene.ccbi";
    static constexpr const char* kLoaderName = "WorldMapScene";
    static constexpr float kStartDelay = 0.3f;

    static engine::Scene* scene();
    static WorldMapScene* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void onClose(engine::Object* sender, unsigned event);
    void checkTutorial(float dt);
    void onLoadingTimeout(float elapsed) override;

    engine::ScrollView* svWorldMap = nullptr;
    WorldMapLayer* getMap() const;

private:
    bool m_didLoad = false;
};

// The loaders every world-map layout needs, registered before a read.
void registerWorldMapLoaders();
