#pragma once
// The request senders of the Welfare feature, which AppServer inherits; AppServerWelfare.cpp
// defines them.

class WelfareRequests {
public:
    static WelfareRequests* get();

    // ---- the month card
    virtual int sendGetMouthCard();

protected:
    virtual ~WelfareRequests() = default;
};
