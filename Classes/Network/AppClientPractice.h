#pragma once
// The reply handlers of the Practice feature, which AppClient inherits; AppClientPractice.cpp defines
// them and lists their rows.

class PacketPractice;
class PacketPrctInfo;
class PacketPrctMax;
class PacketWarriorRebirth;

class PracticeResponses {
public:
    // ---- hero practice and rebirth (AppClientPractice.cpp)
    virtual void onPracticeResponse(PacketPractice* message);
    virtual void onPracticeMaxResponse(PacketPrctMax* message);
    virtual void onPracticeInfoResponse(PacketPrctInfo* message);
    virtual void onWarriorRebirthResponse(PacketWarriorRebirth* message);

protected:
    virtual ~PracticeResponses() = default;
};
