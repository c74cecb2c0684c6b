#pragma once
// The page bar of the area pages ("AreaUI.ccbi", tag 1014): page figures, the jump to the player's
// mine or the spirit veins, first and last page, and the way home.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
class Sprite;
class TextLabel;
}  // namespace engine
class AreaScene;

inline constexpr int kTagAreaUILayer = 1014;

class AreaUILayer : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static constexpr float kLoading = 10.f;

    static AreaUILayer* create();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void setPageNumber(int current, int count);
    void updateArea(bool giveUp);

    void onPostion(engine::Object* sender, unsigned event);
    void onTopPage(engine::Object* sender, unsigned event);
    void onBtmPage(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);

    AreaScene* areaScene() const;
    // True while the position button jumps to the player's mine ("银矿"), false for the veins.
    bool minesMode = true;
    std::string positionFrame;

    engine::TextLabel* ttfPosName = nullptr;
    engine::TextLabel* ttfCurrPage = nullptr;
    engine::TextLabel* ttfMaxPage = nullptr;
    engine::Button* btnPostion = nullptr;
    engine::Sprite* sprPosHead = nullptr;
    engine::ScrollView* svAreaList = nullptr;

private:
    bool m_didLoad = false;
};

// Shows the loading indicator of the running layer.
void showAreaLoading(float seconds);
// Back to the home city, touches off and ignored during the switch.
void goHomeFromArea();
