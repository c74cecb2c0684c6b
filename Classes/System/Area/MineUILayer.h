#pragma once
// The mine page bar ("MineUI.ccbi", tag 1068): page figures, previous and next page, the tabs between
// silver mines and medicine fields, and the way home.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class TextLabel;
}
class MineScene;

inline constexpr int kTagMineUILayer = 1068;

class MineUILayer : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static constexpr const char* kLoaderName = "MineUILayer";
    static constexpr float kLoading = 10.f;

    static MineUILayer* create();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void setPageNumber(int current, int count);
    // Passes the flag to the page of the scene (true: given up, false: doubled).
    void updateArea(bool giveUp);

    void onSilverMine(engine::Object* sender, unsigned event);
    void onMedicineTian(engine::Object* sender, unsigned event);
    void onTopPage(engine::Object* sender, unsigned event);
    void onBtmPage(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);

    MineScene* mineScene() const;

    engine::TextLabel* ttfCurrPage = nullptr;
    engine::TextLabel* ttfMaxPage = nullptr;
    engine::Node* btnSilverMine = nullptr;
    engine::Node* btnMedicineTian = nullptr;

private:
    void turnTo(int page);
    bool m_didLoad = false;
};
