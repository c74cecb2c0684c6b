#pragma once
// The older gift-code panel ("GiftCode.ccbi"): a code box, the code gifts as cards and the chosen
// gift's contents. No screen opens it now; the official activities' exchange tab replaced it.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class EditBox;
class ScrollView;
}  // namespace engine

class GiftCodeLayer : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "GiftCode.ccbi";
    static constexpr const char* kCardFile = "Presents.ccbi";
    static constexpr const char* kLoaderName = "GiftCodeLayer";
    static constexpr int kCodeLength = 20;
    static constexpr float kCardStep = 176.f;
    static constexpr float kCardLeft = 5.f;

    static GiftCodeLayer* create() { return engine::createAutoreleased<GiftCodeLayer>(); }
    static GiftCodeLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void onCodeReward(engine::Object*, unsigned);
    // Selects the card at that index (scaled 0.9, the others 0.8).
    void selectCard(int index);
    int selected() const { return m_selected; }
    engine::EditBox* codeBox() const { return m_box; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Button* btnReward = nullptr;
    engine::Node *ttfGetInfo = nullptr, *sprGiftCode = nullptr, *nodeGift = nullptr, *nodeWarrior = nullptr,
                 *nodeItem = nullptr, *nodeEquip = nullptr;
    engine::ScrollView *svGiftList = nullptr, *svInfo = nullptr;

private:
    engine::EditBox* m_box = nullptr;
    int m_selected = -1;
    bool m_didLoad = false;
};
