#pragma once
// The request senders of the Adventure feature, which AppServer inherits; AppServerAdventure.cpp
// defines them.

class AdventureRequests {
public:
    // ---- exploration, its reward bag and the underground city
    virtual int sendAdventureRecord();
    virtual int sendAdventurePackage(int start, int count);
    virtual int sendGetPackageItems(int entryId);
    virtual int sendAdventureBegin(int tier, int mode);
    virtual int sendUgCityAdd();
    virtual int sendUgCityExit();
    virtual int sendUgCityStart(int startTag);
    // Only 23306 and 23307 are sent; another id sends nothing (0).
    virtual int sendUgCityEvent(int id);

    static AdventureRequests* get();

protected:
    virtual ~AdventureRequests() = default;
};
