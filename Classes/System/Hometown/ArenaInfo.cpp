/*
 * Keeps an ordered list of arena groups and answers lookups by id: the name, or the id of the
 * neighbour on either side.
 */
#include "System/Hometown/HometownModels.h"

void ArenaInfo::setGroup(const S_ArenaGroup* list, int count) {
    groups.clear();
    if (list && count > 0) groups.assign(list, list + count);
    groupCount = static_cast<int32_t>(groups.size());
}

std::string ArenaInfo::groupName(int32_t id) const {
    for (const S_ArenaGroup& g : groups)
        if (g.id == id) return g.name;
    return "";
}

int32_t ArenaInfo::nextGroup(int32_t id) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].id == id) return i + 1 < groups.size() ? groups[i + 1].id : -1;
    return -1;
}

// Starts at 1 because the first entry has no predecessor; that case and an unknown id both give
// -1.
int32_t ArenaInfo::preGroup(int32_t id) const {
    for (size_t i = 1; i < groups.size(); ++i)
        if (groups[i].id == id) return groups[i - 1].id;
    return -1;
}
