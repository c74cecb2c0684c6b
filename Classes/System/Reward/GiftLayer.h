#pragma once
// The older gift centre ("Gift.ccbi", tag 1047): every recurring gift as a card in a horizontal row,
// and the player's gold. No screen opens it now; the gift claim reply still refreshes one that is
// open.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
}  // namespace engine

class GiftOptionLayer;

inline constexpr int kTagGiftLayer = 1047;

class GiftLayer : public PlatformLayer,
                  public engine::MemberBinder,
                  public engine::SelectorResolver,
                  public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Gift.ccbi";
    static constexpr const char* kCardFile = "option-gift.ccbi";
    static constexpr const char* kLoaderName = "GiftLayer";
    static constexpr float kCardGap = 15.f;
    // A reward of this type is a hero to recruit in the tavern.
    static constexpr int kRewardHero = 40;

    static GiftLayer* create() { return engine::createAutoreleased<GiftLayer>(); }
    static GiftLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Refreshes the card of the last claim (the reward model's last claim).
    void updateGiftFirst();
    void onClose(engine::Object*, unsigned);

    GiftOptionLayer* card(int kind) const;

    engine::ScrollView* svGift = nullptr;
    engine::Node* ttfGold = nullptr;

private:
    void showGold();
    bool m_didLoad = false;
};
