#pragma once
// The spirit veins of a map ("Spirit.ccbi", game state 14): 16 vein slots drawn as mine slots, the
// menu bar (tag 1005) and tabs back to the castles and to the player's mine.
#include <string>

#include "System/Area/MineLayer.h"
#include "engine/Scene.h"

inline constexpr int kTagSpiritLayer = 1011;

class SpiritLayer : public MineLayer {
public:
    static constexpr const char* kLayoutFile = "Spirit.ccbi";
    static constexpr const char* kLoaderName = "SpiritLayer";
    static constexpr float kLoading = 10.f;

    static engine::Scene* scene();
    static SpiritLayer* create();
    bool init() override;

    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;
    void onLoadingTimeout(float elapsed) override;

    void loadSpiritList();
    void updateSpirit(bool giveUp);

    void onMine(engine::Object* sender, unsigned event);
    void onArea(engine::Object* sender, unsigned event);
    void onSpiritInfo(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);

protected:
    std::string freeFrame() const override { return "pic-spirit.png"; }
    std::string freeSheet() const override { return "hometown-alpha.plist"; }
    std::string clearedFrame() const override { return "pic-spirit.png"; }
    std::string clearedSheet() const override { return "hometown-alpha.plist"; }

private:
    bool m_spiritLoaded = false;
};
