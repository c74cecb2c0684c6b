#pragma once
// The campaign screen (game state 8): the scrollable campaign map, the menu bar, a one-line chat
// ticker and, on top, the stage list of one campaign holding the stage detail. When it opens it
// reopens what the campaign model has stored: a campaign's stage list, the last stage detail, or
// the list of team dungeons.
#include <string>

#include "Platform/PlatformLayer.h"
#include "System/Chat/ChatLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class ScrollView;
class TextLabel;
}  // namespace engine
class CampaignMap;
class LevelChoose;

inline constexpr int kTagLevelChoose = 1006;
inline constexpr int kTagLevelDetailNew = 1007;
inline constexpr int kTagMopupRewardLayer = 1054;

class CampaignScene : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Campaign.ccbi";
    static constexpr int kTickerStay = 5;  // further ticks a line stays without a new message

    static engine::Scene* scene();
    static CampaignScene* create();
    static CampaignScene* layer();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void onClose(engine::Object* sender, unsigned event);
    void onChat(engine::Object* sender, unsigned event);
    void checkTutorial(float dt);
    void checkOpenCampaingn(float dt);
    void updateChatContent(float dt);
    // Stops dispatch, goes home, resumes dispatch (a timer target nothing schedules).
    void onClose(float dt);

    engine::ScrollView* getSvMap() const { return m_svMap; }
    CampaignMap* getMap() const;
    LevelChoose* getLevelChoose() const;

    engine::Node* nodeChat = nullptr;
    engine::TextLabel* ttfChatName = nullptr;
    engine::TextLabel* ttfChatContent = nullptr;
    int tickerCount = 0;
    bool sceneRoot = false;

    // The ticker line of a chat message as this player sees it.
    static std::string chatLine(int channel, int senderId, int receiverId, const std::string& channelName,
                                const std::string& sender, const std::string& receiver, const std::string& text);

private:
    // The member table, which binds the map too.
    friend struct CampaignSceneLayout;
    engine::ScrollView* m_svMap = nullptr;
    int m_shownChatTag = -1;
    bool m_didLoad = false;
};
