#pragma once
// The mine-area chooser ("Mine-new.ccbi", tag 1066, game state 13): one entry per mine area (tags 0,
// 1, 2, ...: button, level label, badge node at child 3 with its label), locked areas disabled with
// the level they need. An entry asks for the first page of its area.
#include <map>
#include <string>

#include "Platform/PlatformLayer.h"
#include "Protocol/WorldMap/WorldMapMessages.h"
#include "engine/LayoutReader.h"

inline constexpr int kTagMineAreaLayer = 1066;

class MineAreaLayer : public PlatformLayer,
                      public engine::SelectorResolver,
                      public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Mine-new.ccbi";
    static constexpr const char* kLoaderName = "MineAreaLayer";
    enum { kChildButton = 0, kChildLevel = 1, kChildBadge = 3 };
    static constexpr int kTutorialStep = 242;

    static MineAreaLayer* create();
    static MineAreaLayer* layer();
    bool init() override;

    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // The entries in reply order (the map's order of kinds).
    void setMineListData(const std::map<int32_t, S_MineItem>& entries);
    engine::Node* entry(int i) const;

    void onMineInfo(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);

private:
    bool m_didLoad = false;
};
