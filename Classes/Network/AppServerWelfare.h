#pragma once
// The request senders of the Welfare feature, which AppServer inherits; AppServerWelfare.cpp
// defines them.

class WelfareRequests {
public:
    // ---- the month card
    virtual int sendGetMouthCard();

    static WelfareRequests* get();

protected:
    virtual ~WelfareRequests() = default;
};
