#pragma once
// The request senders of the Tavern feature, which AppServer inherits; AppServerTavern.cpp
// defines them.

class TavernRequests {
public:
    // ---- the tavern
    virtual int sendBPubUnlock();
    virtual int sendBPubFired();
    virtual int sendBPubEnlistId(int mode, int heroId);
    virtual int sendFiredWarrior(int heroId);
    virtual int sendWarriorInfo(int heroId);

    // ---- the forge's strengthening and the skill store's capacity
    virtual int sendStrengthenFromB(int packageIndex, int itemId, int mode);
    virtual int sendStrengthenFromW(int heroId, int part, int itemId, int mode);
    virtual int sendBuyDebrisSize();

    static TavernRequests* get();

protected:
    virtual ~TavernRequests() = default;
};
