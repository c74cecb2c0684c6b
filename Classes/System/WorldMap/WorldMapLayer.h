#pragma once
// The map layer of the world map ("WorldMap.ccbi"): one node per map (tags 0, 1, ... in list order)
// holding its marker, button, name and level band. A tap on an open map asks for its info.
#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

class WorldMapLayer : public PlatformLayer, public engine::LoadListener {
public:
    static constexpr int kTouchPriority = 2;
    // Children of a map node, by position.
    static constexpr size_t kChildMarker = 0;
    static constexpr size_t kChildButton = 1;
    static constexpr size_t kChildName = 3;
    static constexpr size_t kChildLevel = 4;

    static WorldMapLayer* create();
    bool init() override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Redraws the map buttons from the player state and recomputes the move target.
    void resetMap();

    int mapCount = 0;

private:
    bool m_didLoad = false;
};
