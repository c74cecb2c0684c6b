#pragma once
// The request senders of the Periphery feature, which AppServer inherits; AppServerPeriphery.cpp
// defines them.

#include <string>

class PeripheryRequests {
public:
    // ---- the invitation, the gift codes and the official activities
    virtual int sendBindInvite(int code);
    virtual int sendBindGift(int friendId, int level);
    virtual int sendBindInfo();
    virtual int sendGetGiftCode(const std::string& code);
    virtual int sendActivityRechargeCheck();
    virtual int sendActivityWonderfulCheck();
    virtual int sendAnnouncementCheck();
    virtual int sendGetActivityRecharge(int id);
    virtual int sendGetActivityWonderful(int id);

    static PeripheryRequests* get();

protected:
    virtual ~PeripheryRequests() = default;
};
