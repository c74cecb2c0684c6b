/*
 * Declares the requests for two groups of dungeons, MFB and SFB, as virtual methods reached
 * through get(). The MFB ones deal with a team, from creating or joining it to starting; the SFB
 * ones address a campaign and its stages.
 */
#pragma once
// The request senders of the Dungeon feature, which AppServer inherits; AppServerDungeon.cpp
// defines them.

#include <string>

class DungeonRequests {
public:
    // ---- team and elite dungeons
    virtual int sendMFBInviteRefuse(int dungeonId, int teamId, bool checked);
    virtual int sendSFBBattle(int campaignId, int stageId, bool lowHpFight);
    virtual int sendSFBAll();
    virtual int sendMFBDetail(int dungeonId);
    // allianceOnly is an int although it acts as a flag: pass 1 for yes, as other values count as
    // no.
    virtual int sendMFBCreate(int dungeonId, int powerLimit, int allianceOnly, int heroId);
    virtual int sendMFBJoin(int dungeonId, int teamId, int heroId);
    virtual int sendMFBQuit();
    virtual int sendMFBKicked(int value, const std::string& text);
    virtual int sendMFBDissolution();
    virtual int sendMFBViewEmbattle();
    virtual int sendMFBActiveEmbattle(int embattleId);
    virtual int sendMFBEmbattle(int embattleId, int fromSlot, int toSlot, int memberTag);
    virtual int sendMFBInvite();
    virtual int sendMFBInviteAccept(int dungeonId, int teamId, int heroId, bool fourth);
    virtual int sendMFBStart();
    virtual int sendMFBRemove();
    virtual int sendSFBCamp();
    virtual int sendSFBList(int campaignId);
    virtual int sendSFBDetail(int campaignId, int stageId);

    static DungeonRequests* get();

protected:
    // Protected, so a holder of the pointer from get() can call the senders but not delete the
    // object.
    virtual ~DungeonRequests() = default;
};
