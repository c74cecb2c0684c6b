/*
 * Loads five small XML tables into maps with integer keys and answers lookups on them, with a
 * fixed fallback where a key is absent. Four tables pair a row specification, which ties column
 * names to struct members, with a lambda that picks the key, and hand both to loadMap; the error
 * table walks its elements itself. Tutorial rows also go through a step that can halve their
 * geometry. Lookups find rows only once the table's init has run.
 */
#include "Config/TextTables.h"

#include <cstdio>

#include "Platform/PlatformServices.h"
#include "engine/GeometryText.h"

using R = E_TextRule;

namespace {
// A null text is passed on as an empty string, so the engine's parser is not handed a null
// pointer. The same holds for the two readers below.
void readSize(engine::Size& out, const char* text) { out = engine::sizeFromString(text ? text : ""); }
void readPoint(engine::Point& out, const char* text) { out = engine::pointFromString(text ? text : ""); }
void readRect(engine::Rect& out, const char* text) { out = engine::rectFromString(text ? text : ""); }

// One token gives both the column name and the member, so the two can't drift apart.
// TUTORIAL_GEOMETRY(Point, pointTo) becomes a column "pointTo" whose text readPoint parses into
// r.pointTo.
#define TUTORIAL_GEOMETRY(kind, field) \
    C<ItemTutorial>(#field, [](ItemTutorial& r, const char* t) { read##kind(r.field, t); })

const ConfigRowSpec<ItemTutorial> kTutorialRow = {
    I("Id", &ItemTutorial::Id),
    I("type", &ItemTutorial::type),
    S("content", &ItemTutorial::content),
    TUTORIAL_GEOMETRY(Size, contentSize),
    TUTORIAL_GEOMETRY(Point, pointTo),
    TUTORIAL_GEOMETRY(Rect, touchRect),
    B1("rectVisible", &ItemTutorial::rectVisible),
    I("event", &ItemTutorial::event),
    I("tipDirection", &ItemTutorial::tipDirection),
    I("nextId", &ItemTutorial::nextId),
    I("param1", &ItemTutorial::param1),
    I("param2", &ItemTutorial::param2),
    S("param3", &ItemTutorial::param3),
    TUTORIAL_GEOMETRY(Point, trainerPos),
    I("trainerType", &ItemTutorial::trainerType),
    TUTORIAL_GEOMETRY(Point, fingerPos),
    I("fingerType", &ItemTutorial::fingerType),
    TUTORIAL_GEOMETRY(Rect, boardRect),
    TUTORIAL_GEOMETRY(Rect, maskRect),
    B1("skipEnable", &ItemTutorial::skipEnable),
};
#undef TUTORIAL_GEOMETRY

// Divides every coordinate and extent of a tutorial row by two unless resourceRetina() is false; a
// contentSize of 640 by 200 becomes 320 by 100. The fields here match the TUTORIAL_GEOMETRY
// columns of kTutorialRow, so a geometry column added there needs a line here too, or it keeps its
// full size.
void halveTutorialGeometry(ItemTutorial& r) {
    if (!configrules::resourceRetina()) return;
    auto half = [](float& v) { v /= 2; };
    half(r.contentSize.width), half(r.contentSize.height);
    half(r.pointTo.x), half(r.pointTo.y);
    half(r.trainerPos.x), half(r.trainerPos.y);
    half(r.fingerPos.x), half(r.fingerPos.y);
    for (engine::Rect* rect : {&r.touchRect, &r.boardRect, &r.maskRect}) {
        half(rect->origin.x), half(rect->origin.y);
        half(rect->size.width), half(rect->size.height);
    }
}

const ConfigRowSpec<tipsItem> kTipsRow = {
    I("tipsId", &tipsItem::tipsId),
    S("tipsDes", &tipsItem::tipsDes),
};
const ConfigRowSpec<FuncItem> kFuncRow = {
    I("buttonId", &FuncItem::buttonId), S("buttonName", &FuncItem::buttonName), S("des", &FuncItem::des),
    S("icon", &FuncItem::icon),         S("plist", &FuncItem::plist, R::kAtlas),
};
const ConfigRowSpec<BIZItem> kBIZRow = {
    I("type", &BIZItem::type),     S("title", &BIZItem::title),   S("appId", &BIZItem::appId),
    S("appKey", &BIZItem::appKey), S("updateURL", &BIZItem::updateURL), S("BillNo", &BIZItem::BillNo),
    S("BBS", &BIZItem::BBS, R::kZeroEmpty), S("appExt", &BIZItem::appExt),
};
}  // namespace

// ---- ConfigError ----
bool ConfigError::init() {
    tinyxml2::XMLElement* root = load_xml(tablePath("errordes.xml"));
    if (!root) return false;
    bool ok = true;
    for (const tinyxml2::XMLElement* item = root->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item")) {
        // Values are read by position, whatever the attributes are called.
        const tinyxml2::XMLAttribute* first = item->FirstAttribute();
        // An item without attributes ends the reading and makes init return false, but the rows
        // before it stay in the table and can still be looked up.
        if (!first) {
            ok = false;
            break;
        }
        ErrorItem row;
        row.code = xmlconv::toInt(first->Value());
        // A lone attribute is accepted: the row then has a code and an empty message.
        if (const tinyxml2::XMLAttribute* second = first->Next()) row.message = second->Value();
        // try_emplace keeps the row already there, so the first of several items with the same
        // code wins.
        m_items.try_emplace(row.code, std::move(row));
    }
    // Reached after an early stop as well, because the loop is left with break and not with
    // return.
    clear_element();
    return ok;
}
std::string ConfigError::getErrorMessage(int32_t code) {
    if (const ErrorItem* r = getItem(code)) return r->message;
    return absentMessage(code);
}
std::string ConfigError::absentMessage(int32_t code) {
    // The longest result needs 26 bytes in UTF-8: 12 for the four characters, 2 for the colon and
    // space, 11 for the lowest int32_t and 1 for the terminator.
    char buf[48];
    std::snprintf(buf, sizeof buf, "未知错误: %i", code);
    return buf;
}

// ---- ConfigTips ----
bool ConfigTips::init() {
    return loadMap("littletips_c.xml", "littletips", kTipsRow, [](const tipsItem& r) { return r.tipsId; });
}
// An empty table and one with only negative ids both give 0.
int32_t ConfigTips::getMaxId() const { return m_items.empty() ? 0 : std::max(0, m_items.rbegin()->first); }
int32_t ConfigTips::getMinId() const {
    // Starting from 1 caps the result: ids 5 to 9 give 1, ids from -3 up give -3, and an empty
    // table gives 1.
    int32_t smallest = 1;
    if (!m_items.empty()) smallest = std::min(smallest, m_items.begin()->first);
    return smallest;
}

// ---- ConfigTutorial ----
bool ConfigTutorial::init() {
    // The device code picks file and group together, since each file has its own group name. Codes
    // 11 to 14 and 15 to 17 have their own layouts; any other code keeps the defaults set here.
    const int code = PlatformServices::deviceType();
    const char* file = "tutorial_c.xml";
    const char* group = "tutorial";
    if (code >= 11 && code <= 14) file = "tutorial_5_c.xml", group = "tutorial_";
    else if (code >= 15 && code <= 17) file = "tutorial_pad_c.xml", group = "tutorial_pad";
    return loadMap(file, group, kTutorialRow, [](const ItemTutorial& r) { return r.Id; }, halveTutorialGeometry);
}

// ---- ConfigFuncOpen ----
bool ConfigFuncOpen::init() {
    return loadMap("buttonopen_c.xml", "buttonopen", kFuncRow, [](const FuncItem& r) { return r.buttonId; });
}

// ---- ConfigBIZ ----
bool ConfigBIZ::init() {
    return loadMap("biz_c.xml", "biz", kBIZRow, [](const BIZItem& r) { return r.type; });
}
std::string ConfigBIZ::getAppId(int32_t type) {
    const BIZItem* r = getItem(type);
    // "-1" marks an absent type only. A row whose appId is empty returns the empty string, and the
    // getters below return an empty string in both cases.
    return r ? r->appId : std::string("-1");
}
std::string ConfigBIZ::getAppKey(int32_t type) {
    const BIZItem* r = getItem(type);
    return r ? r->appKey : std::string();
}
std::string ConfigBIZ::getCheckUpdateURL(int32_t type) {
    const BIZItem* r = getItem(type);
    return r ? r->updateURL : std::string();
}
std::string ConfigBIZ::getBillNoURL(int32_t type) {
    const BIZItem* r = getItem(type);
    return r ? r->BillNo : std::string();
}
std::string ConfigBIZ::getBBSURL(int32_t type) {
    const BIZItem* r = getItem(type);
    return r ? r->BBS : std::string();
}
