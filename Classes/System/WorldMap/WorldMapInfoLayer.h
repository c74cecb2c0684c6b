#pragma once
// The city info panel of the world map (tag 1021): a map's name, picture, condition lines,
// population, territory and share, with enter, migrate, invest and territory-war buttons. It lives
// with the scene and only slides in and out.
#include <array>
#include <string>

#include "Platform/PlatformLayer.h"
#include "Protocol/WorldMap/WorldMapMessages.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class Sprite;
class TextLabel;
}  // namespace engine

class WorldMapInfoLayer : public PlatformLayer,
                          public engine::MemberBinder,
                          public engine::SelectorResolver,
                          public engine::LoadListener {
public:
    static constexpr float kEnterLoading = 10.f;
    static constexpr int kEnterLevel = 16;  // entering needs a level above this

    static WorldMapInfoLayer* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void loadWorldMapData(const S_WorldMapInfo& info);
    void updateMove(int mapId, int value);
    // True slides in, false slides out (also the close button).
    void display(bool show);

    void onClose(engine::Object* sender, unsigned event);
    using PlatformLayer::onEnter;  // the scene-entry hook, beside the button's action of the same name
    void onEnter(engine::Object* sender, unsigned event);
    void onMove(engine::Object* sender, unsigned event);
    void onEcono(engine::Object* sender, unsigned event);
    void onTerritoryWar(engine::Object* sender, unsigned event);

    // The share in percent; "- -" is shown when there is none (no or a zero maximum).
    static bool shareOf(int held, int maximum, int& share);

    engine::TextLabel* ttfName = nullptr;
    engine::TextLabel* ttfBusy = nullptr;
    engine::TextLabel* ttfTerritory = nullptr;
    engine::TextLabel* ttfShare = nullptr;
    engine::TextLabel* ttfMapDes = nullptr;
    engine::TextLabel* ttfMapDes1 = nullptr;
    engine::TextLabel* ttfMapDes2 = nullptr;
    engine::Button* btnMove = nullptr;
    engine::Button* btnEcono = nullptr;
    engine::Button* btnTerritory = nullptr;
    engine::Button* btnEnter = nullptr;
    engine::Sprite* sprHead = nullptr;

    int mapId = 0;
    int busyCount = 0;
    int territoryMax = 0;
    int territoryHeld = 0;
    int share = 0;
    std::array<int, 3> econo{};
    int status = 0;

private:
    void showFigures();
    bool m_didLoad = false;
};
