#pragma once
// The request senders of the Practice feature, which AppServer inherits; AppServerPractice.cpp
// defines them.

class PracticeRequests {
public:
    // ---- hero practice and rebirth
    virtual int sendPractice(int heroId, int practiceType, int practiceMode);
    // Sends the first, third and fourth arguments (hero, type, mode); the others are not sent.
    virtual int sendBattlePractice(int heroId, int unused1, int practiceType, int practiceMode, int unused2,
                                   int unused3, int unused4);
    virtual int sendSkillsPractice(int heroId, int unused1, int practiceType, int practiceMode, int unused2,
                                   int unused3, int unused4);
    // 20214 keeps the rolled practice, 20219 discards it; another id sends nothing (0).
    virtual int sendPracticeReplace(int requestId, int heroId, int practiceType);
    virtual int sendRebirth(int heroId);
    virtual int sendWarriorRebirth(int heroId);
    virtual int sendRebirthAuto(int heroId);
    virtual int sendRebirthDown(int heroId);

    static PracticeRequests* get();

protected:
    virtual ~PracticeRequests() = default;
};
