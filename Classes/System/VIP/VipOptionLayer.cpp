/*
 * Builds one page from its layout, binds three labels by name and later writes a VIP table row
 * into them. The loader is registered before the layout is read, and setVipItemLabel has to be
 * called afterwards, since reading the layout fills in no level.
 */
#include "System/VIP/VipOptionLayer.h"

#include "Common/TextPattern.h"
#include "Config/RewardTables.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "engine/BitmapLabel.h"
#include "engine/TextLabel.h"

VipOptionLayer* VipOptionLayer::create() { return engine::createAutoreleased<VipOptionLayer>(); }

VipOptionLayer* VipOptionLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<VipOptionLayer>(kLoaderName);
    return dynamic_cast<VipOptionLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<VipOptionLayer> kMembers[] = {
    OPTIONAL_MEMBERS(VipOptionLayer, bmfVipLv, ttfGoldCost, ttfDes01)
};

}  // namespace

bool VipOptionLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

void VipOptionLayer::setVipItemLabel(int level) {
    ConfigVip* table = ConfigVip::getInstance();
    const VipItem* row = table ? table->getItem(level) : nullptr;
    if (!row) return;
    if (bmfVipLv) bmfVipLv->setString(std::to_string(level));
    // The pattern is localized before its %d is filled, so the lookup key stays the same for every
    // level.
    if (ttfGoldCost)
        ttfGoldCost->setString(
            fillIntPattern(PlatformServices::localizedString("累计充值 %d 金币即可升级!"), {row->gold}));
    if (ttfDes01) ttfDes01->setString(row->des);
}
