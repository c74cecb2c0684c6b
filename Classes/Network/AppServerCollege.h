#pragma once
// The request senders of the College feature, which AppServer inherits; AppServerCollege.cpp
// defines them.

class CollegeRequests {
public:
    // ---- the college (learning, invention, fragment store), the forge's rate and the training ground
    // 21208 when `choice` is true, else 21202.
    virtual int sendLearnSkills(int heroId, bool choice);
    virtual int sendLearnSkillsCount(int bookKind);
    virtual int sendInventSkills(int bookKind);
    virtual int sendInventSkillsInfo(int bookKind);
    virtual int sendPreDebrisSize();
    virtual int sendDeleteDebris(int bookKind, int cardKind);
    virtual int sendStrengthenRate();
    virtual int sendTaniningWarrior(int mode, int heroId);
    virtual int sendBBuySeat(int mode);

    static CollegeRequests* get();

protected:
    virtual ~CollegeRequests() = default;
};
