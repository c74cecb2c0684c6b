#pragma once
// The reply handlers of the Gifts feature, which AppClient inherits; AppClientGifts.cpp defines
// them and lists their rows.

class PacketGiftCheck;
class PacketGiftGet;
class PacketGiftIsNew;

class GiftResponses {
public:
    // ---- the gift states and the gift panels (AppClientGifts.cpp)
    virtual void onGiftCheckResponse(PacketGiftCheck* message);
    virtual void onGetGiftFRchResponse(PacketGiftGet* message);
    virtual void onGiftIsNewResponse(PacketGiftIsNew* message);

protected:
    virtual ~GiftResponses() = default;
};
