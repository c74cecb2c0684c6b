#pragma once
// The reply handlers of the Mission feature, which AppClient inherits; AppClientMission.cpp defines
// them and lists their rows.

class PacketDaylyFinished;
class PacketDaylyMission;
class PacketMissionCheck;
class PacketMissionReward;
class PacketMissionTips;
class PacketTaskAccept;

class MissionResponses {
public:
    // ---- tasks
    virtual void onMissionCheckResponse(PacketMissionCheck* message);
    virtual void onMissionAcceptedResponse(PacketTaskAccept* message);
    virtual void onMissionDoneResponse(PacketMissionTips* message);
    virtual void onMissionRewardResponse(PacketMissionReward* message);
    virtual void onDaylyMissionResponse(PacketDaylyMission* message);
    virtual void onDaylyFinishedResponse(PacketDaylyFinished* message);

protected:
    virtual ~MissionResponses() = default;
};
