#pragma once
// The list of the player's cool-down queues ("State-array2.ccbi"): per queue its title, countdown,
// icon and the gold price of clearing it, then the offers of one more training queue and one more
// building queue. The queue reply opens it on the home screen (tag 1042) or refills the open one;
// it slides in from the left, counts the seconds down, and closes when a tap lands outside its board.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class NineSliceSprite;
class ScrollView;
class Touch;
}  // namespace engine

inline constexpr int kTagStateArrayLayer = 1042;

class StateArrayLayer : public PlatformLayer,
                        public engine::MemberBinder,
                        public engine::SelectorResolver,
                        public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "State-array2.ccbi";
    static constexpr const char* kRowFile = "option-array.ccbi";
    static constexpr const char* kLoaderName = "StateArrayLayer";
    static constexpr int kTouchPriority = 7;
    static constexpr float kSlideDelay = 0.05f;
    static constexpr float kSlideIn = 0.3f;
    static constexpr float kSlideOut = 0.2f;

    // The list read from its layout; null when the layout cannot be read.
    static StateArrayLayer* layer();
    // The bare list (no layout).
    static StateArrayLayer* create();
    static float rowHeight();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Fills the list from the player's queues; answers whether some queue has time left.
    virtual bool updatePanelInfo();
    // Redraws one queue row after its cool-down was cleared.
    virtual void updateSelect(int index);
    // The row of the selected queue (the clearing reply's road).
    void updateSelect() { updateSelect(selectedRow); }

    void onClose(engine::Object* sender, unsigned event);
    void onConfirm(engine::Object* sender, unsigned event);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The row whose confirm button was pressed last; -1 none.
    int selectedRow = -1;

    engine::NineSliceSprite* sprBoard = nullptr;
    engine::Button* btnClose = nullptr;
    engine::ScrollView* svList = nullptr;

    // The 1 s countdown of the rows' seconds; it stops when no row changed.
    void countDown(float elapsed);

private:
    void closeList();
    bool m_didLoad = false;
    bool m_closing = false;
};
