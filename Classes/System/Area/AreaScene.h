#pragma once
// The area pages of a map (game state 12, tag 1018): a scroll view holding one page of castles or
// mines, turned by pulling past its ends, and the page bar (tag 1014) above it.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class ScrollView;
}
class AreaUILayer;

inline constexpr int kTagAreaScene = 1018;

class AreaScene : public PlatformLayer,
                  public engine::MemberBinder,
                  public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "AreaScene.ccbi";
    static constexpr const char* kLoaderName = "AreaScene";
    static constexpr int kTouchPriority = -2147483646;
    static constexpr float kPageHeight = 768.f, kPageHeightRetina = 320.f;
    static constexpr float kPullTop = 70.f, kPullTopRetina = 30.f;
    static constexpr float kPullBottom = 80.f + 10.f, kPullBottomRetina = 40.f + 10.f;
    static constexpr int kTutorialStep = 222;

    static engine::Scene* scene();
    static AreaScene* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onLoadingTimeout(float elapsed) override;
    void checkTutorial(float dt);

    void loadAreaList(int page);
    AreaUILayer* pageBar() const;
    engine::Node* page() const;

    engine::ScrollView* svAreaList = nullptr;
    int currentPage = 0;
    int pageCount = 0;
    int requestedPage = -1;  // the page last asked for by pulling; none yet

private:
    bool turnPending(float y) const;
    bool m_pending = false;
    bool m_didLoad = false;
};

void registerAreaLoaders();
