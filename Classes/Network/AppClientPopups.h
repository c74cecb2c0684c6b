#pragma once
// The reply handlers of the Popups feature, which AppClient inherits; AppClientPopups.cpp defines
// them and lists their rows.

class PacketBuySilver;
class PacketLevyCount;

class PopupResponses {
public:
    // ---- battle records
    // The silver-shortage dialog's buy box: the rate opens it, the purchase closes it.
    virtual void onGetLevyCountResponse(PacketLevyCount* message);
    virtual void onBuySilverResponse(PacketBuySilver* message);

protected:
    virtual ~PopupResponses() = default;
};
