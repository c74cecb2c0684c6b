/*
 * Gives the alliance screens one interface of virtual request senders, each returning an int
 * result. Callers reach it through the static get() and the call is dispatched virtually, so an
 * override in a derived class takes effect without changing the callers.
 */
#pragma once
// The request senders of the League feature, which AppServer inherits; AppServerLeague.cpp
// defines them.

#include <string>

class LeagueRequests {
public:
    // ---- the alliance list and the player's own alliance
    virtual int sendLeagueList(int page, int pageSize);
    virtual int sendLeagueOwnerId();
    virtual int sendLeagueCheck(int leagueId);
    virtual int sendLeagueCreate(const std::string& name, const std::string& description);
    virtual int sendLeagueJoin(int leagueId);
    virtual int sendLeagueApplyList();
    virtual int sendLeagueAgree(int applicantId, int decision);
    virtual int sendLeagueIconUp();
    virtual int sendLeagueLeave();
    virtual int sendLeagueRemove(int memberId);
    virtual int sendLeagueMembers();
    virtual int sendLeagueIconChange(const std::string& name);
    virtual int sendLeagueDesChange(const std::string& description);
    virtual int sendLeagueTechList();
    virtual int sendLeagueTechInfo(int techId);
    virtual int sendLeagueTechDonate(int techId, int silver);
    virtual int sendLeagueTechDefault(int techId);
    virtual int sendLeagueStrength(int memberId);
    virtual int sendLeagueMakeJob(int memberId);

    // The caller gets a plain pointer and does not own it: the protected destructor makes a delete
    // through this type fail to compile.
    static LeagueRequests* get();

protected:
    // Virtual, so a derived object is destroyed completely, and protected, so only derived classes
    // can end its life.
    virtual ~LeagueRequests() = default;
};
