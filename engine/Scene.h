#pragma once
// A scene: the root of what the director runs. Window-sized, anchor (0, 0), and its position is
// its lower-left corner (scale and rotation pivot on the anchor).
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
};

}  // namespace engine
