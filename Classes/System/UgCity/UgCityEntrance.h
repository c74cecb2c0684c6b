#pragma once
// The underground-city entrance panel (tag 1120): the entries left and the price of one more, one
// entrance per city (its tag is the city id and the level it needs), and the buy-entry confirm.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class TextLabel;
}

class UgCityEntrance : public PlatformLayer,
                       public engine::MemberBinder,
                       public engine::SelectorResolver,
                       public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "DNF.ccbi";
    static constexpr const char* kLoaderName = "UgCityEntrance";
    static constexpr int kTag = 1120;

    static UgCityEntrance* layer();
    static UgCityEntrance* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Slides in, or out and away.
    void display(bool in);
    // The entries left and the entry cost from UgCityInfo.
    void showFigures();

    using PlatformLayer::onEnter;  // the scene-entry hook, beside the button's action of the same name
    void onEnter(engine::Object* sender, unsigned event);
    void onAdd(engine::Object* sender = nullptr, unsigned event = 0);
    void onAddConfirm(engine::Object* sender = nullptr, unsigned event = 0);
    void onAddCancel(engine::Object* sender = nullptr, unsigned event = 0);
    void onClose(engine::Object* sender = nullptr, unsigned event = 0);

    engine::TextLabel* ttfCount = nullptr;
    engine::TextLabel* ttfCostGold = nullptr;
    engine::Node* nodeEntrance = nullptr;
    engine::Node* nodeAdd = nullptr;

private:
    bool m_didLoad = false;
};
