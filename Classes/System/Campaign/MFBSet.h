#pragma once
// The team dungeon's hero pick.
//
// First form: what the invitation dialog calls; the layout and the pick's behaviour come with the
// team-dungeon work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagMFBSet = 1082;

class MFBSet : public PlatformLayer {
public:
    static MFBSet* layer();
    // Invite mode: the pick joins the team of the invitation instead of creating one.
    virtual void setInvite(bool invite, int dungeonId, int teamId);
    virtual void updateWarrior(int page);

    bool invite = false;
    int dungeonId = 0;
    int teamId = 0;
    // Calls so far, in call order.
    std::vector<std::string> calls;
};
