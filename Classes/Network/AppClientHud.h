#pragma once
// The reply handlers of the Hud feature, which AppClient inherits; AppClientHud.cpp defines
// them and lists their rows.

class PacketVipShop;

class HudResponses {
public:
    // ---- the home city
    // The queue list's purchases: one more training queue (41402), one more building queue (41403).
    virtual void onVipAddTrainSeatResponse(PacketVipShop* message);
    virtual void onVipAddBuildingResponse(PacketVipShop* message);

protected:
    virtual ~HudResponses() = default;
};
