#pragma once
// The paged mine scene ("MineScene.ccbi", tag 1065): a scroll view holding one page of 16 silver
// mines or medicine fields, turned by pulling past its ends, the page bar (tag 1068) and the menu bar.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class ScrollView;
}
class MineUILayer;
class MinePage;

inline constexpr int kTagMineScene = 1065;

class MineScene : public PlatformLayer,
                  public engine::MemberBinder,
                  public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "MineScene.ccbi";
    static constexpr const char* kLoaderName = "MineScene";
    static constexpr int kTouchPriority = -2147483646;
    static constexpr float kPageHeight = 768.f, kPageHeightRetina = 320.f;
    static constexpr float kPull = 10.f;

    static engine::Scene* scene();
    // The scene layer read from its layout (null when the layout cannot be read).
    static MineScene* layer();
    static MineScene* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onLoadingTimeout(float elapsed) override;

    void loadMineList();
    MineUILayer* pageBar() const;
    MinePage* page() const;

    engine::ScrollView* svMineList = nullptr;
    int mineKind = 0;
    int currentPage = 0;
    int pageCount = 0;
    int area = 0;
    int requestedPage = -1;  // the page last asked for by pulling; none yet

private:
    bool turnPending(float y) const;
    bool m_pending = false;
    bool m_didLoad = false;
};

void registerMineLoaders();
