#pragma once
// Error texts of the server's result codes, loading tips, tutorial steps, function-opening
// announcements and the per-channel settings.
#include <map>
#include <string>

#include "Config/ConfigTable.h"
#include "engine/Geometry.h"

struct ErrorItem {
    virtual ~ErrorItem() = default;
    int32_t code = 0;
    std::string message;
};
class ConfigError : public ConfigMapTable<ErrorItem>, public ConfigSingleton<ConfigError> {
public:
    virtual bool init();
    // The message, or "未知错误: <code>" for an absent code.
    std::string getErrorMessage(int32_t code);
    // The text of an absent code (also every code's text while the table itself is absent).
    static std::string absentMessage(int32_t code);
};

struct tipsItem {
    virtual ~tipsItem() = default;
    int32_t tipsId = 0;
    std::string tipsDes;
};
class ConfigTips : public ConfigMapTable<tipsItem>, public ConfigSingleton<ConfigTips> {
public:
    virtual bool init();
    int32_t getMaxId() const;
    // The smallest id, but never above 1.
    int32_t getMinId() const;
};

struct ItemTutorial {
    virtual ~ItemTutorial() = default;
    int32_t Id = 0;
    int32_t type = 0;
    std::string content;
    engine::Size contentSize;
    engine::Point pointTo;
    engine::Rect touchRect;
    bool rectVisible = false;
    int32_t event = 0;
    int32_t tipDirection = 0;
    int32_t nextId = 0;
    int32_t param1 = 0, param2 = 0;
    std::string param3;
    engine::Point trainerPos;
    int32_t trainerType = 0;
    engine::Point fingerPos;
    int32_t fingerType = 0;
    engine::Rect boardRect;
    engine::Rect maskRect;
    bool skipEnable = false;
};
class ConfigTutorial : public ConfigMapTable<ItemTutorial>, public ConfigSingleton<ConfigTutorial> {
public:
    virtual bool init();
    bool containItem(int32_t id) const { return m_items.count(id) != 0; }
};

struct FuncItem {
    int32_t buttonId = 0;
    std::string buttonName, des, icon, plist;
};
class ConfigFuncOpen : public ConfigMapTable<FuncItem>, public ConfigSingleton<ConfigFuncOpen> {
public:
    virtual bool init();
};

struct BIZItem {
    virtual ~BIZItem() = default;
    int32_t type = 0;
    std::string title, appId, appKey, updateURL, BillNo, BBS, appExt;
};
class ConfigBIZ : public ConfigMapTable<BIZItem>, public ConfigSingleton<ConfigBIZ> {
public:
    virtual bool init();
    std::string getAppId(int32_t type);
    std::string getAppKey(int32_t type);
    std::string getCheckUpdateURL(int32_t type);
    std::string getBillNoURL(int32_t type);
    std::string getBBSURL(int32_t type);
};
