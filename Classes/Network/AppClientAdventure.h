#pragma once
// The reply handlers of the Adventure feature, which AppClient inherits; AppClientAdventure.cpp defines
// them and lists their rows.

class PacketAdventureBegin;
class PacketAdventurePackage;
class PacketAdventureRecord;
class PacketGetAdventureTime;
class PacketGetPackageItems;
class PacketUgCityAdd;
class PacketUgCityEnter;
class PacketUgCityEvent;
class PacketUgCityExit;
class PacketUgCityInfo;
class PacketUgCityStart;

class AdventureResponses {
public:
    // ---- exploration, its reward bag and the underground city
    virtual void onAdventureRecordResponse(PacketAdventureRecord* message);
    virtual void onAdventurePackageResponse(PacketAdventurePackage* message);
    virtual void onResGetItemsResultResponse(PacketGetPackageItems* message);
    virtual void onAdventureResultResponse(PacketAdventureBegin* message);
    virtual void onAdventureTimeResponse(PacketGetAdventureTime* message);
    virtual void onUgCityInfoResponse(PacketUgCityInfo* message);
    virtual void onUgCityAddResponse(PacketUgCityAdd* message);
    virtual void onUgCityEnterResponse(PacketUgCityEnter* message);
    virtual void onUgCityExitResponse(PacketUgCityExit* message);
    virtual void onUgCityStartResponse(PacketUgCityStart* message);
    virtual void onUgCityEventResponse(PacketUgCityEvent* message);

protected:
    virtual ~AdventureResponses() = default;
};
