#pragma once
// The home city map: the 24 building sites of "Hometown.ccbi", drawn from the building list model,
// with their levels, occupations (and the countdown of each), the income coins over the houses,
// the alliance badge on the league hall and the unlock animation of a new building. A tap inside a
// building's outline sends that building's request and marks the home screen as waiting; the
// reply opens the panel.
//
// Children of a site node (tag 101 to 124), by index:
//   houses: 0 sprite (same tag), 1-2 decorations, 3 level, 4 coin (0 picture, 3 amount),
//           5 occupied marker, 6 overlay, 7 countdown (its tag holds the end time)
//   others: 0 sprite, 1-2 decorations, 3 level, 4 marker, 5 overlay, 6 countdown
#include <map>
#include <string>

#include "Platform/PlatformLayer.h"
#include "Protocol/Building/BuildingData.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class Sprite;
}

class HometownLayer : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener {
public:
    static constexpr int kTag = 1009;
    static constexpr int kOccupySeconds = 1200;
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr int kMembers = 23;
    static constexpr const char* kLayoutFile = "Hometown.ccbi";
    static constexpr const char* kLoaderName = "HometownLayer";

    // The node tag of build ids 1 to 24, else -1.
    static int getBuildingTag(int buildId);
    // Whether the node tag is one of the ten houses.
    static bool isHouse(int tag);
    // The build id of a node tag 101 to 124, else 0.
    static int buildIdOfTag(int tag);
    // The map read alone: as a bare layer, or in a scene of its own with the back key on.
    static HometownLayer* layer();
    static engine::Scene* scene();
    static HometownLayer* create();
    bool init() override;
    ~HometownLayer() override;

    // Layout roles.
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Drawing.
    void showUpBuilding(float dt = 0);
    void setBuildingLevel(int tag, S_BuildingInfo info);
    void updateLevel(int buildId, int tag, int level);
    void setBuildingState(int buildId);
    void resetBuildingState(int tag);
    void updateCoolTime(float dt);
    void setHouseEarn(int count, const S_HouseEarn* entries);
    void setLeagueBadge();
    void moveToBuilding(int buildId);
    void stopFadeAction();
    void runUnlockAction(const engine::Point& point);
    void againstInfo(int buildId, int tag);
    // Outlines are set once per process, by the first map loaded: its sprites give them their sizes.
    static bool outlinesSet;
    // Sets the outline of the site whose tag the sprite carries.
    static void setBuildingShape(engine::Node* sprite);
    // Whether the touch hits the site's building (its box and its outline).
    bool hitsSite(int tag, const engine::Touch* touch);
    // The first site hit among tags 101 to 124, or 0.
    int siteAt(const engine::Touch* touch);
    // A world point where a tap goes to the site (inside its outline, claimed by no lower tag),
    // nearest the picture's centre; false when there is none.
    bool tapPointOf(int tag, engine::Point& world);

    // Tap actions (sender and event code are ignored).
    void onCity(engine::Object* sender = nullptr, unsigned event = 0);
    void onCollege(engine::Object* sender = nullptr, unsigned event = 0);
    void onInstitute(engine::Object* sender = nullptr, unsigned event = 0);
    void onForging(engine::Object* sender = nullptr, unsigned event = 0);
    void onAlchemy(engine::Object* sender = nullptr, unsigned event = 0);
    void onPub(engine::Object* sender = nullptr, unsigned event = 0);
    void onLeagueWar(engine::Object* sender = nullptr, unsigned event = 0);
    void onArena(engine::Object* sender = nullptr, unsigned event = 0);
    void onGem(engine::Object* sender = nullptr, unsigned event = 0);
    void onBossWorld(engine::Object* sender = nullptr, unsigned event = 0);
    void onUgCity(engine::Object* sender = nullptr, unsigned event = 0);
    void onTraining(engine::Object* sender = nullptr, unsigned event = 0);
    void onHouse(engine::Object* sender = nullptr, unsigned event = 0);
    void onQuarry(engine::Object* sender = nullptr, unsigned event = 0);
    void onMarket(engine::Object* sender = nullptr, unsigned event = 0);

    // Touches (targeted, priority 0, not swallowed).
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Whether the site's occupied marker is shown.
    bool isOccupied(int tag);
    // The site's child by index, or null.
    engine::Node* siteChild(int tag, int index);
    // The bound building sprite of a member name, or null.
    engine::Node* member(const std::string& name) const;

    engine::Node* currentNode = nullptr;
    std::map<int, engine::Node*> countdownNodes;
    engine::Sprite* unlockSprite = nullptr;
    engine::Node* unlockNode = nullptr;
    bool leagueWarRequested = false;
    int selectedHouse = 0;
    int highlightedTag = 0;

private:
    // Sets the home screen's waiting mark and shows its 10 s spinner before a tap's request.
    void markAwaiting();
    void houseEarnDelay(float dt);
    void fadePulse(float dt);
    void startCountdown();
    // Occupied-children indexes: marker, overlay, countdown.
    static int markerIndex(int tag) { return isHouse(tag) ? 5 : 4; }
    void actOnTag(int tag);

    std::map<std::string, engine::Node*> m_members;
    bool m_didLoad = false;
    double m_createdAt = 0;
};
