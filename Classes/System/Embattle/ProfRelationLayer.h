#pragma once
// The restraint tip of the formation screens: how the professions restrain each other. It slides in
// over the screen that holds it; closing gives that screen its touches back and has it redraw its
// board.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

inline constexpr int kTagProfRelationLayer = 1045;

class ProfRelationLayer : public PlatformLayer, public engine::SelectorResolver {
public:
    static constexpr const char* kLayoutFile = "restrain-tips.ccbi";
    static constexpr float kSlideTime = 0.2f;

    static ProfRelationLayer* create();
    engine::ControlHandler resolveSelector(const std::string& name) override;

    // Slides in over `holder`, whose touches go off.
    void slideIn(engine::Node* holder);
    void onClose(engine::Object* sender, unsigned event);
};
