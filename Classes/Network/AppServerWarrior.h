#pragma once
// The request senders of the Warrior feature, which AppServer inherits; AppServerWarrior.cpp
// defines them.

class WarriorRequests {
public:
    // ---- the hero screen: practice and rebirth figures, the seat and record requests without a
    // caller, taking a worn piece off
    virtual int sendPracticeInfo(int heroId);
    virtual int sendAddWarrior();
    virtual int sendReplaceWarrior();
    virtual int sendPracticeMax(int heroId);
    virtual int sendRebirthInfo(int heroId);
    virtual int sendTakeEquiment(int heroId, int part, int itemId);

    static WarriorRequests* get();

protected:
    virtual ~WarriorRequests() = default;
};
