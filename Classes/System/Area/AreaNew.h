#pragma once
// The model behind the newer territory screens: the rival list of the rival scene, the places of the
// mine page shown, and the queue of mine notices (a harvested or taken mine), shown one at a time as
// the shared confirm dialog; answering a notice tells the server, whose reply drops it and shows the
// next one. Everything is kept as value copies of what the replies carried.
#include <cstdint>
#include <map>
#include <vector>

#include "Protocol/WorldMap/WorldMapMessages.h"
#include "System/Player/ModelSingleton.h"

class AreaNew : public ModelSingleton<AreaNew> {
public:
    AreaNew() = default;
    virtual ~AreaNew() = default;
    // Zeroes the figures and empties the lists and the notice queue.
    virtual bool init();

    virtual const std::vector<S_AggressionItem>& getListItem() const { return m_rivals; }
    virtual void setListItem(const std::vector<S_AggressionItem>& rivals) { m_rivals = rivals; }
    virtual const std::map<int32_t, S_MineInfoItem>& getMapMineInfo() const { return m_places; }
    virtual void setMapMineInfo(const std::map<int32_t, S_MineInfoItem>& places) { m_places = places; }
    // A copy of the place with that id (which becomes the current mine); an empty record for an id
    // of 0 or below or one not on the page.
    virtual S_MineInfoItem getCurrMineInfo(int32_t placeId);
    // The queued notice with the lowest key, or null.
    virtual const S_MineTip* getCurrMineTip() const;
    // Queues (or replaces) the notice under its key; shows the first one when none is on screen.
    virtual void addMapMineTip(const S_MineTip& tip);
    // Drops the notice of that key, clears the shown flag and shows the next queued one.
    virtual void delMapMineTip(int32_t key);
    // Puts the notice on screen as the confirm dialog, unless a battle plays or the screen beneath
    // cannot take a dialog (it then stays queued for the next push or answer).
    virtual void displayMineTip(const S_MineTip& tip);
    // The rival list arrived: refreshes the open rival scene or switches to it.
    virtual void viewAreaList();
    // A mine page arrived: reloads the open mine scene or switches to it.
    virtual void viewMineList();
    // A log-off: the queued notices belong to the account that leaves.
    void clearMineTips();
    const std::map<int32_t, S_MineTip>& mineTips() const { return m_tips; }

    int32_t refreshCost = 0;
    int32_t rivalId = 0;  // the rival of the last tapped row
    int32_t mineId = 0;   // the place last looked up (fought for)
    int32_t kind = 0;     // 2 silver mines, 3 medicine fields
    int32_t page = 0;
    int32_t area = 0;
    int32_t pageCount = 0;
    int32_t slotCount = 0;
    bool tipShown = false;

private:
    void showFirstTip();
    std::vector<S_AggressionItem> m_rivals;
    std::map<int32_t, S_MineInfoItem> m_places;
    std::map<int32_t, S_MineTip> m_tips;
};
