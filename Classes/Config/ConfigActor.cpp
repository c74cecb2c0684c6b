/*
 * Answers lookups of actors' ids, anchors, animation data and file lists from property lists that
 * are read on demand and cached in three references. Ids, anchors and animation data go through
 * actorData(name), which tries the shared dictionary, then the actor's own file, and merges what
 * it finds so that the next query needs no file. File lists come from a separate resource
 * dictionary, in which a name without a dot stands for a group. clearCache() walks that same
 * dictionary to delete files.
 */
#include "Config/ConfigActor.h"

#include "engine/FileUtils.h"
#include "engine/GeometryText.h"

namespace {
const engine::Point kDefaultAnchor(0.5f, 0.0f);

// Names in these lists come from downloaded files: only plain names inside the writable directory
// are ever opened or deleted.
engine::Object* readPlist(const std::string& fileName, bool wantDictionary) {
    if (!isPlainFileName(fileName)) return nullptr;
    const std::string path = CLoadXml::tablePath(fileName);
    // The flag settles the concrete type, so callers can static_cast the result as long as they
    // pass the matching value.
    if (wantDictionary) return engine::Dictionary::createWithContentsOfFile(path);
    return engine::Array::createWithContentsOfFile(path);
}

// The 6 is the length of "_stand". Only the first occurrence is cut, so "a_stand" and "a" lead to
// the same actor entry.
std::string withoutStand(std::string name) {
    const auto at = name.find("_stand");
    if (at != std::string::npos) name.erase(at, 6);
    return name;
}

const std::string* textOf(engine::Object* o) {
    auto* s = dynamic_cast<engine::String*>(o);
    return s ? &s->getString() : nullptr;
}
}  // namespace

bool ConfigActor::init() {
    m_actorDict = nullptr;
    m_resDict = nullptr;
    m_resInPack = nullptr;
    return true;
}

engine::Dictionary* ConfigActor::actorData() {
    // A failed read stores null, so the next call tries the file again.
    if (!m_actorDict) setActorDict(static_cast<engine::Dictionary*>(readPlist("35Actor_10001.plist", true)));
    return m_actorDict;
}

engine::Dictionary* ConfigActor::actorData(const std::string& name) {
    if (name.empty()) return nullptr;
    if (engine::Dictionary* all = actorData())
        if (auto* entry = dynamic_cast<engine::Dictionary*>(all->objectForKey(name))) return entry;
    auto* file = static_cast<engine::Dictionary*>(readPlist("35Actor_" + name + ".plist", true));
    auto* entry = file ? dynamic_cast<engine::Dictionary*>(file->objectForKey(name)) : nullptr;
    if (!entry) return nullptr;
    // Without the default file there is no dictionary to merge into, so an empty one is created to
    // hold the entry.
    if (!m_actorDict) setActorDict(engine::Dictionary::create());
    m_actorDict->setObject(entry, name);
    return entry;
}

engine::Dictionary* ConfigActor::resourceDict() {
    if (!m_resDict) setActorResDict(static_cast<engine::Dictionary*>(readPlist("AcRes.plist", true)));
    return m_resDict;
}

engine::Array* ConfigActor::packagedList() {
    if (!m_resInPack) setActorResInPack(static_cast<engine::Array*>(readPlist("AcResInPack.plist", false)));
    return m_resInPack;
}

engine::Array* ConfigActor::actorResource(const std::string& name) {
    engine::Dictionary* resources = resourceDict();
    auto* listed = resources ? dynamic_cast<engine::Array*>(resources->objectForKey(name)) : nullptr;
    if (!listed) return nullptr;
    engine::Array* result = engine::Array::create();
    for (engine::Object* o : *listed) result->addObject(o);
    // Walks the stored list while changing only the copy: the cached list stays intact and the
    // iteration is not disturbed. With [a.png, g] and g = [b.png, c.png] the result is a.png,
    // b.png, c.png. A dotless name that has no group is dropped.
    for (engine::Object* o : *listed) {
        const std::string* text = textOf(o);
        if (!text || text->find('.') != std::string::npos) continue;
        // A group: its files take its place, at the end.
        result->removeObject(o);
        if (auto* group = dynamic_cast<engine::Array*>(resources->objectForKey(*text)))
            for (engine::Object* file : *group) result->addObject(file);
    }
    return result;
}

void ConfigActor::preload() {}

// Gives -1 for an unknown actor, but 0 for a known one that has no "id".
int ConfigActor::actorId(const std::string& name) {
    engine::Dictionary* entry = actorData(name);
    if (!entry) return -1;
    engine::String* id = entry->stringForKey("id");
    return id ? id->intValue() : 0;
}

// The default anchor covers only a missing entry; an entry without "anchor" still goes through the
// parser, with empty text. actionAnchor() uses the default in both cases.
engine::Point ConfigActor::actorAnchor(const std::string& name) {
    engine::Dictionary* entry = actorData(withoutStand(name));
    if (!entry) return kDefaultAnchor;
    engine::String* anchor = entry->stringForKey("anchor");
    return engine::pointFromString(anchor ? anchor->getString() : std::string());
}

engine::Dictionary* ConfigActor::animateData(const std::string& name, const std::string& action) {
    engine::Dictionary* entry = actorData(name);
    auto* actions = entry ? dynamic_cast<engine::Dictionary*>(entry->objectForKey("animate_attribute")) : nullptr;
    return actions ? dynamic_cast<engine::Dictionary*>(actions->objectForKey(action)) : nullptr;
}

engine::Point ConfigActor::actionAnchor(const std::string& name, const std::string& action) {
    engine::Dictionary* data = animateData(withoutStand(name), action);
    engine::String* anchor = data ? data->stringForKey("anchor") : nullptr;
    return anchor ? engine::pointFromString(anchor->getString()) : kDefaultAnchor;
}

void ConfigActor::clearCache() {
    engine::Dictionary* resources = resourceDict();
    if (!resources) return;
    // Group names are keys here just like actor names, so a group is kept or deleted according to
    // its own presence in the packaged list.
    for (const auto& [actor, value] : resources->entries()) {
        engine::Array* packaged = packagedList();
        bool inPackage = false;
        if (packaged)
            for (engine::Object* o : *packaged)
                if (const std::string* text = textOf(o); text && *text == actor) inPackage = true;
        if (inPackage) continue;
        auto* files = dynamic_cast<engine::Array*>(value);
        if (!files) continue;
        for (engine::Object* o : *files) {
            const std::string* text = textOf(o);
            // A dotless name is a group, not a file; its files are handled when the outer loop
            // reaches the group's own key.
            if (!text || text->find('.') == std::string::npos) continue;
            if (!isPlainFileName(*text)) continue;
            engine::FileUtils::getInstance()->removeFile(CLoadXml::tablePath(*text));
        }
    }
}
