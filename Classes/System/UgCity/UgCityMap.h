#pragma once
// The map of one underground city: the path nodes (node tag = cell id, the cell picture at child
// tag 0) and the player's figure, which flies or walks from node to node and tells the board
// when it has arrived. The camera keeps the figure inside the view's margins.
#include <array>
#include <string>

#include "Platform/PlatformLayer.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "engine/LayoutReader.h"

class JActor;
class UgCityDelegate;

class UgCityMap : public PlatformLayer, public engine::MemberBinder, public engine::LoadListener {
public:
    static constexpr const char* kLoaderName = "UgCityMap";
    static constexpr float kStepTime = 0.3f;
    // The start point and one per step; a walk has up to six steps.
    static constexpr size_t kWalkRoom = 7;

    struct WalkPoint {
        int node = 0;
        int facing = 0;
        float factor = 1.f;
    };

    // Reads the layout UgCityInfo::mapName() names; null when there is none.
    static UgCityMap* layer();
    static UgCityMap* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void initMap();
    void flyToMap(int node, int facing, int event);
    void moveToMap(int count, const S_UgCityPair* pairs, int event);
    void moveToMap(int node, float factor, int ignored);
    void moveStepFinish();
    void setMapNodeVisible(int node, bool visible);
    void updateCamera(float dt);
    // The map position the camera wants for a figure at p (map coordinates) with the map at m.
    static engine::Point cameraFor(const engine::Point& p, const engine::Point& m, const engine::Size& window);

    // The figure's position in map coordinates.
    engine::Point figurePosition() const;

    UgCityDelegate* delegate = nullptr;
    engine::Node* nodePath = nullptr;
    engine::Node* sprPlayer = nullptr;
    JActor* figure = nullptr;
    std::array<WalkPoint, kWalkRoom> walk{};
    int walkLength = 0;
    int walkIndex = 0;
    int walkEvent = 0;

private:
    engine::Point nodePosition(int node, bool& found) const;
    void play(const std::string& animation);
    std::string m_animation;
    bool m_left = false;
    bool m_didLoad = false;
};
