#pragma once
// The team-dungeon screen (game state 18): it only holds the dungeon list (tag 1080), whose layout
// holds the lobby, whose layout holds the hero pick.
#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class MFBList;

class MFBScene : public PlatformLayer, public engine::LoadListener {
public:
    static MFBScene* create();
    static constexpr const char* kLayoutFile = "mfb-scene.ccbi";

    static engine::Scene* scene();
    static MFBScene* layer();
    bool init() override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    MFBList* getList() const;

private:
    bool m_didLoad = false;
};
