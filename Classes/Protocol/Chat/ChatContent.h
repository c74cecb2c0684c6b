#pragma once
#include <cstdint>
#include <string>

// One chat line.
struct S_ChatContent {
    int32_t tag = 0;         // the client's running number of the line
    int32_t channel = 0;     // E_ChatChannel: 1 world, 2 country, 3 alliance, 4 private
    int32_t countryId = 0;
    int32_t allianceId = 0;
    int32_t receiverId = 0;
    int32_t senderId = 0;
    std::string receiverName;
    std::string senderName;
    std::string channelName;
    std::string text;
};

// One player of the friend or online list.
struct S_FriendInfo {
    int32_t playerId = 0;
    std::string name;
    std::string secondText;  // shown in the online list only
    int32_t level = 0;
    int32_t number = 0;      // shown beside the name
    int32_t lastSeen = 0;    // seconds since last seen; 0 or less: online
};
