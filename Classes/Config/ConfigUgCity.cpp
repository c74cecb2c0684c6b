/*
 * Loads the board cell rows into a map by id, completing dotless atlas and icon names with their
 * extensions.
 */
#include "Config/ConfigUgCity.h"

using R = E_TextRule;

namespace {
const ConfigRowSpec<UgCityItem> kUgCityRow = {
    I("id", &UgCityItem::id),
    S("plist", &UgCityItem::plist, R::kAtlas),
    S("icon", &UgCityItem::icon, R::kIconIfNoDot),
    S("des", &UgCityItem::des),
};
}  // namespace

bool ConfigUgCity::init() {
    return loadMap("richman_c.xml", "richman", kUgCityRow, [](const UgCityItem& r) { return r.id; });
}
