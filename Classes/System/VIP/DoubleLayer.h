#pragma once
// The double-recharge offer ("Double.ccbi"): two recharge buttons, each tagged (in the layout) with
// the goods it preselects. It takes the recharge panel's place while the double-recharge activity is
// open and the player has no VIP level; a recharge button replaces it and its opener by a recharge
// panel on the running scene's first layer.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
}

inline constexpr int kTagDoubleLayer = 1102;

class DoubleLayer : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Double.ccbi";
    static constexpr const char* kLoaderName = "DoubleLayer";

    static DoubleLayer* create();
    // Reads "Double"; null when the file cannot be read.
    static DoubleLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void onClose(engine::Object* sender, unsigned event);
    void onRecharge01(engine::Object* sender, unsigned event);
    void onRecharge02(engine::Object* sender, unsigned event);

    engine::Button* btnRech01 = nullptr;
    engine::Button* btnRech02 = nullptr;

private:
    void rechargeWith(engine::Node* button);
    bool m_didLoad = false;
};
