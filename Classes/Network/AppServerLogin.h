#pragma once
// The request senders of the Login feature, which AppServer inherits; AppServerLogin.cpp
// defines them.

#include <string>

class LoginRequests {
public:
    // ---- reconnection and session resume
    // 20004: resumes the game session after a reconnection.
    virtual int sendReconnect(int playerId, const std::string& roleName);

    // ---- login, zone choice, role creation and game entry
    // The password travels as the login server's protocol asks; it is wiped from the shared
    // message as soon as the frame is written (or held) and never logged.
    virtual int sendRegist(const std::string& account, const std::string& password);
    virtual int sendLogin(const std::string& account, const std::string& password);
    virtual int sendCheckBIZNew(int channel, int userId, const std::string& text);
    // Sends nothing for an empty text.
    virtual int sendCheckBIZ(int channel, const std::string& text, const char* data, int length);
    virtual int sendGZoneList();
    virtual int sendLastGZone(const std::string& account, int zoneId);
    virtual int sendGetPlayer(int accountId, int zoneId, int id);
    virtual int sendCreatePlayer(int accountId, const std::string& accountName, const std::string& roleName, int flag,
                                 int zoneId);
    virtual int sendGSInfo();
    virtual int sendNewPName(int playerId, const std::string& name);
    virtual int sendNewPWarrior(int playerId, int heroId);
    virtual int sendEnterGame(int playerId, const std::string& name);
    virtual int sendLogoff();

    // ---- the game information asked for after entering the game
    virtual int sendWarriorList(int playerId);
    virtual int sendGetPack();
    virtual int sendWarriorEquiment();
    virtual int sendPVPEmailCount();
    virtual int sendTipAdventure();

    static LoginRequests* get();

protected:
    virtual ~LoginRequests() = default;
};
