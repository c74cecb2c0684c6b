#pragma once
// The stage list of one elite campaign: a grid of stage cells ("stage.ccbi", read with the list as
// owner) that slides down over the elite scene; its layout holds the stage detail (tag 1007).
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Dungeon/DungeonData.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
class TextLabel;
}  // namespace engine

class SFBListLayer : public PlatformLayer,
                     public engine::MemberBinder,
                     public engine::SelectorResolver,
                     public engine::LoadListener {
public:
    static SFBListLayer* create();
    static constexpr const char* kCellFile = "stage.ccbi";
    static constexpr float kLoadingTimeout = 10.f;

    bool init() override;
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // From the campaign model.
    void initWithCampaign(int campaign, bool slideIn);
    // From a server stage list: the first `openCount` stages of the table are enabled.
    void initWithCampaign(int campaign, bool flag, int openCount, const S_MFBLevelData* stages);
    void highlightLevel(int stage);

    void onLevel(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);
    // With 0: the spinner goes at once and this list's touches stay off (the detail takes them).
    void hideLoading(float elapsed) override;
    void askMissionState(float dt);

    int campaignId() const { return m_campaign; }
    int highlightedStage() const { return m_highlighted; }
    int newestStage() const { return m_newest; }
    engine::Node* gridContainer() const;

    engine::TextLabel* ttfName = nullptr;
    engine::ScrollView* svList = nullptr;
    engine::TextLabel* ttfStar = nullptr;
    engine::TextLabel* ttfStarAmount = nullptr;
    bool built = false;

private:
    // Answers false when the campaign has no stages (nothing built).
    bool begin(int campaign);
    // The cells of the stages, enabled by `open`; answers the number built.
    int buildGrid(const std::vector<int32_t>& stages, const std::vector<bool>& open);
    void takeTouches();

    int m_campaign = -1;
    int m_highlighted = -1;
    int m_newest = -1;
    bool m_bindingOpen = true;
    bool m_didLoad = false;
};
