#pragma once
// Animation descriptions and resource lists of the battle actors, read from property lists on
// first use (never by the loading thread).
#include <string>

#include "Config/ConfigTable.h"
#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Value.h"

class ConfigActor : public ConfigSingleton<ConfigActor> {
public:
    ConfigActor() = default;

    virtual engine::Dictionary* getActorDict() const { return m_actorDict; }
    virtual void setActorDict(engine::Dictionary* dict) { setRef(m_actorDict, dict); }
    virtual engine::Dictionary* getActorResDict() const { return m_resDict; }
    virtual void setActorResDict(engine::Dictionary* dict) { setRef(m_resDict, dict); }
    virtual engine::Array* getActorResInPack() const { return m_resInPack; }
    virtual void setActorResInPack(engine::Array* list) { setRef(m_resInPack, list); }
    virtual ~ConfigActor() = default;

    // Reads nothing; clears the three references.
    virtual bool init();
    // The actor dictionary, loading the default actor file on first use.
    virtual engine::Dictionary* actorData();
    // The entry of the named actor, loading "35Actor_<name>.plist" when it is not known yet; null
    // for an empty name, a missing file or entry, or a name that is not a plain file name part.
    virtual engine::Dictionary* actorData(const std::string& name);
    // A new (autoreleased) array of the file names the actor needs, groups expanded one level;
    // null when the resource dictionary has no such actor.
    virtual engine::Array* actorResource(const std::string& name);
    virtual void preload();
    virtual int actorId(const std::string& name);
    virtual engine::Point actorAnchor(const std::string& name);
    virtual engine::Point actionAnchor(const std::string& name, const std::string& action);
    virtual engine::Dictionary* animateData(const std::string& name, const std::string& action);
    // Deletes, from the writable directory, the resource files of the actors that do not come with
    // the application package.
    virtual void clearCache();

private:
    template <class T>
    static void setRef(engine::Ref<T>& slot, T* value) {
        if (slot.get() != value) slot = value;
    }
    engine::Dictionary* resourceDict();
    engine::Array* packagedList();

    engine::Ref<engine::Dictionary> m_actorDict;
    engine::Ref<engine::Dictionary> m_resDict;
    engine::Ref<engine::Array> m_resInPack;
};
