#pragma once
// The campaign map, the container of the campaign scene's map scroll view: per campaign i a button
// (tag i), the path to the next campaign (100 + i) and the reward marker (200 + i), whose tap claims
// the campaign reward.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

class CampaignMap : public PlatformLayer, public engine::SelectorResolver, public engine::LoadListener {
public:
    static constexpr int kPathBase = 100;
    static constexpr int kMarkerBase = 200;
    static constexpr int kTouchPriority = 3;

    static CampaignMap* create();
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void openCampaingn(int campaign);
    void onCampaign(engine::Object* sender, unsigned event);
    void onMFB();
    void stopShine();

    bool init() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    engine::Node* campaignScene() const;
    bool m_didLoad = false;
};
