#pragma once
// The reply handlers of the Hometown feature, which AppClient inherits; AppClientHometown.cpp defines
// them and lists their rows.

class PacketBShowUp;
class PacketBuildingList;
class PacketClearArray;
class PacketCompensation;
class PacketGetArray;
class PacketHouseEarn;
class PacketHouseEarnList;
class PacketResBreakID;

class HometownResponses {
public:
    // ---- the home city
    virtual void onBuidingListResponse(PacketBuildingList* message);
    virtual void onBShowUpResponse(PacketBShowUp* message);
    virtual void onGetArrayResponse(PacketGetArray* message);
    virtual void onResBreakIDResponse(PacketResBreakID* message);
    virtual void onCompensationResponse(PacketCompensation* message);
    virtual void onHouseEarnListResponse(PacketHouseEarnList* message);
    virtual void onClearArrayResponse(PacketClearArray* message);
    virtual void onHouseEarnResponse(PacketHouseEarn* message);

protected:
    virtual ~HometownResponses() = default;
};
