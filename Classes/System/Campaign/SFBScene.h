#pragma once
// The elite-dungeon screen (game state 17): one page per group of three elite campaigns (the
// page's three modes), paged sideways; entering a mode slides its stage list (tag 1006) down over
// the scene, and a stage opens its detail (tag 1007 under the list).
#include <string>

#include "Platform/PagedScrollLayer.h"
#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
class Button;
class ScrollView;
}  // namespace engine
class SFBListLayer;

inline constexpr int kTagStageList = 1006;
inline constexpr int kTagStageDetail = 1007;

class SFBScene : public PlatformLayer,
                 public PagedScrollLayerDelegate,
                 public engine::MemberBinder,
                 public engine::SelectorResolver,
                 public engine::LoadListener {
public:
    static SFBScene* create();
    static constexpr const char* kLayoutFile = "special02.ccbi";
    static constexpr const char* kPageFile = "option-special02.ccbi";
    static constexpr int kModes = 3;
    static constexpr int kZList = 10;

    static engine::Scene* scene();
    static SFBScene* layer();
    bool init() override;
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void scrollLayerScrollingStarted(PagedScrollLayer* layer) override;
    void scrollLayerScrolledToPageNumber(PagedScrollLayer* layer, int page) override;

    void onClose(engine::Object* sender, unsigned event);
    void onPre(engine::Object* sender, unsigned event);
    void onNext(engine::Object* sender, unsigned event);
    void onMode(engine::Object* sender, unsigned event);
    using PlatformLayer::onEnter;  // the scene-entry hook, beside the button's action of the same name
    void onEnter(engine::Object* sender, unsigned event);
    void checkUnlock(float dt);

    SFBListLayer* getList() const;
    PagedScrollLayer* getPages() const { return m_pages; }
    // The page whose base campaign is `baseId`, or null.
    engine::Node* pageOf(int baseId) const;
    // A page's selected mode (0, 1, 2).
    static int modeOf(const engine::Node* page);

    engine::ScrollView* svList = nullptr;
    engine::Button* btnPre = nullptr;
    engine::Button* btnNext = nullptr;
    int selectedCampaign = 0;
    int nextCampaign = 1;  // the first campaign after the pages built

private:
    // Marks the mode on the page and shows its reward; false (with the tip on `tipHost`) when the
    // campaign is not open.
    bool chooseMode(engine::Node* page, int mode, engine::Node* tipHost);

    PagedScrollLayer* m_pages = nullptr;
    bool m_bindingOpen = true;
    bool m_didLoad = false;
};
