#pragma once
// The reply handlers of the Campaign feature, which AppClient inherits; AppClientCampaign.cpp defines
// them and lists their rows.

class PacketBattleReward;
class PacketCampAll;
class PacketCampList;
class PacketHpLess;
class PacketLBInfo;
class PacketLBResult;
class PacketLevelClear;
class PacketLevelDetail;
class PacketLevelList;
class PacketMopupReward;
class PacketStrategyList;
class PacketUpdateCamp;
class PacketUpdateCampLevel;
namespace engine {
class Node;
}

class CampaignResponses {
public:
    // ---- campaigns and stages (AppClientCampaign.cpp)
    virtual void onCampaignListResponse(PacketCampList* message);
    virtual void onCampAllResponse(PacketCampAll* message);
    virtual void onLevelListResponse(PacketLevelList* message);
    // The layer is the stage list to refill; null takes the running layer's.
    virtual void onLevelDetailResponse(PacketLevelDetail* message, engine::Node* layer);
    virtual void onLevelClearResponse(PacketLevelClear* message);
    virtual void onLBResultResponse(PacketLBResult* message);
    virtual void onLBInfoResponse(PacketLBInfo* message);
    virtual void onBattleRewardResponse(PacketBattleReward* message);
    virtual void onHpLessResponse(PacketHpLess* message);
    virtual void onMopupRewardResponse(PacketMopupReward* message);
    virtual void onUpdateCampResponse(PacketUpdateCamp* message);
    virtual void onUpdateCampLevelResponse(PacketUpdateCampLevel* message);
    virtual void onStrategyListResponse(PacketStrategyList* message);

protected:
    virtual ~CampaignResponses() = default;
};
