#pragma once
// One page of the VIP panel ("option-vip.ccbi"): the level, the gold it needs and its privileges.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class BitmapLabel;
class TextLabel;
}  // namespace engine

class VipOptionLayer : public PlatformLayer, public engine::MemberBinder {
public:
    static constexpr const char* kLayoutFile = "option-vip.ccbi";
    static constexpr const char* kLoaderName = "VipOptionLayer";

    static VipOptionLayer* create();
    // Reads "option-vip"; null when the file cannot be read.
    static VipOptionLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    // Fills the page from the VIP table's row of the level; nothing when the table lacks it.
    void setVipItemLabel(int level);

    engine::BitmapLabel* bmfVipLv = nullptr;
    engine::TextLabel* ttfGoldCost = nullptr;
    engine::TextLabel* ttfDes01 = nullptr;
};
