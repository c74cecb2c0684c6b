#pragma once
// An older form of the unlock notice on "tips-reward.ccbi" that nothing creates: it shows one node
// per kind (0 to 4); its ignore and go-to buttons do nothing.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

class TipsRewardLayer : public PlatformLayer, public engine::SelectorResolver, public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "tips-reward.ccbi";
    static constexpr const char* kLoaderName = "TipsRewardLayer";

    static TipsRewardLayer* create() { return engine::createAutoreleased<TipsRewardLayer>(); }
    static TipsRewardLayer* layer();

    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Hides the node of the previous kind and shows the node of this one (0 to 4).
    void viewTipsNode(int kind);
    // The picture (from the texture cache), the name in its colour with a shadow and two figures.
    void setNodeTipRewardRankData(int kind, const std::string& picture, const std::string& name,
                                  const engine::Color3B& colour, int a, int b);
    void setNodeTipRewardWarriorData(int kind) { viewTipsNode(kind); }
    void setNodeTipRewardBuildData(int kind) { viewTipsNode(kind); }
    void uplockFunction(int) { viewTipsNode(3); }
    void onIgnore(engine::Object*, unsigned) {}
    void onGoTo(engine::Object*, unsigned) {}

    int shownKind() const { return m_kind; }

private:
    int m_kind = -1;
};
