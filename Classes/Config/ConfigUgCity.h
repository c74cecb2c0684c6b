#pragma once
// Pictures of the underground-city board cells, by node tag.
#include <string>

#include "Config/ConfigTable.h"

struct UgCityItem {
    int32_t id = 0;  // node tag
    std::string plist;
    std::string icon;
    std::string des;
};

class ConfigUgCity : public ConfigMapTable<UgCityItem>, public ConfigSingleton<ConfigUgCity> {
public:
    virtual bool init();
};
