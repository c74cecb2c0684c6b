#pragma once
// One card of the older gift centre ("option-gift.ccbi"): the gift step's name and text and the
// claim button, with a countdown while the gift is not yet due. Its tag is the gift kind.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
}  // namespace engine

class GiftOptionLayer : public PlatformLayer,
                        public engine::MemberBinder,
                        public engine::SelectorResolver,
                        public engine::LoadListener {
public:
    static constexpr const char* kLoaderName = "GiftOptionLayer";

    static GiftOptionLayer* create() { return engine::createAutoreleased<GiftOptionLayer>(); }

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // The step's texts.
    void showStep(const std::string& name, const std::string& text);
    // The claim button and tips hidden: nothing more to claim.
    void hideClaim();
    // Disabled and counting down from that many seconds; enabled and titled "领取" at the end.
    void startCountdown(int seconds);
    void enableClaim();
    void onReceive(engine::Object*, unsigned);
    int secondsLeft() const { return m_seconds; }

    engine::Button* btnReceive = nullptr;
    engine::Node *ttfTitle = nullptr, *ttfDes = nullptr, *ttfTips = nullptr;

private:
    void tick(float);
    int m_seconds = 0;
};
