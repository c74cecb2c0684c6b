/*
 * Collects the handler rows of the features once and answers look-ups by message id. The first
 * get() runs the registration functions in kFeatures, each adding its rows through addRow();
 * afterwards callers see the table only as const.
 */
#include "Network/ResponseTable.h"

#include <algorithm>

#include "engine/Log.h"

namespace {

// Every feature's registration, in no particular order (ids never overlap).
using Registration = void (*)(ResponseTable&);
// A registration function missing from this list never runs, so its ids would have no handler. The
// order matters only if two features claim one id: the earlier one keeps it.
constexpr Registration kFeatures[] = {
    registerSessionResponses,
    registerLoginResponses,
    registerPlayerResponses,
    registerBattleResponses,
    registerHometownResponses,
    registerBuildingsResponses,
    registerTavernResponses,
    registerChatResponses,
    registerMailResponses,
    registerLeagueResponses,
    registerLeagueWarResponses,
    registerPopupResponses,
    registerCampaignResponses,
    registerMissionResponses,
    registerWarriorResponses,
    registerWorldMapResponses,
    registerCollegeResponses,
    registerDungeonResponses,
    registerShopResponses,
    registerHudResponses,
    registerAdventureResponses,
    registerEmbattleResponses,
    registerPackageResponses,
    registerPracticeResponses,
    registerGiftResponses,
    registerWelfareResponses,
    registerMinesResponses,
    registerUpgradesResponses,
    registerPeripheryResponses,
    registerArenaResponses,
    registerChartsResponses,
};

}  // namespace

const ResponseTable& ResponseTable::get() {
    // The static is initialised once, even with several threads calling, so the returned reference
    // stays valid and the rows do not change.
    static const ResponseTable table = [] {
        ResponseTable t;
        for (Registration r : kFeatures) r(t);
        return t;
    }();
    return table;
}

void ResponseTable::addRow(uint16_t id, Row row) {
    // Skipping null handlers means a null from find() can only mean that the id has no row.
    if (!row.handler) return;
    if (!m_rows.emplace(id, row).second)
        engine::platformLog("ResponseTable", "second row for message " + std::to_string(id) + " ignored");
}

ResponseTable::Handler ResponseTable::find(uint16_t id) const {
    const auto it = m_rows.find(id);
    return it == m_rows.end() ? nullptr : it->second.handler;
}

const std::type_info* ResponseTable::classOf(uint16_t id) const {
    const auto it = m_rows.find(id);
    return it == m_rows.end() ? nullptr : it->second.type;
}

std::vector<uint16_t> ResponseTable::ids() const {
    std::vector<uint16_t> out;
    out.reserve(m_rows.size());
    for (const auto& row : m_rows) out.push_back(row.first);
    // The map iterates in no fixed order, so the sort is what makes the result ascending.
    std::sort(out.begin(), out.end());
    return out;
}
