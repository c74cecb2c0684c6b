#pragma once
// Animation descriptions and resource lists of the battle actors, read from property lists on
// first use.
#include "Config/ConfigTable.h"

class ConfigActor : public ConfigSingleton<ConfigActor> {
public:
    virtual ~ConfigActor() = default;
    virtual bool init() { return true; }
};
