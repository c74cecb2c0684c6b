#pragma once
// The request senders of the Player feature, which AppServer inherits; AppServerPlayer.cpp
// defines them.

#include <string>

class PlayerRequests {
public:
    // ---- player state, tutorial, country, activities, anti-addiction, push token
    virtual int sendTutorial(short step);
    virtual int sendPowerTime();
    virtual int sendCountryInfo();
    virtual int sendChooseCountry(int countryId);
    virtual int sendGetActivityList(int noticeId);
    virtual int sendGetActReward(int noticeId);
    virtual int sendAddictionCheck();
    virtual int sendAddictionUndo();
    virtual int sendDeviceToken(unsigned int value, const std::string& firstText, const std::string& secondText);
    virtual int sendGetAPN();
    virtual int sendSetAPN(int a, int* b);
    virtual int sendUpdatePlayerInfo();

    static PlayerRequests* get();

protected:
    virtual ~PlayerRequests() = default;
};
