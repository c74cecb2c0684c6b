/*
 * Turns the raw blocks of five war replies into forms that are easy to look up: mines by number,
 * ranking rows by place, battles and armies by arrival index, and the rules pairs as three silver
 * figures. Each reader decodes the body first, because the later steps work on the vector this
 * fills.
 */
#include "Protocol/LeagueWar/LeagueWarMessages.h"

#include <set>

int PacketLWMines::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    mines.clear();
    for (const S_LeagueMine& m : entries) mines[m.id] = m;
    return consumed;
}

int PacketLWCheck::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    battles.clear();
    for (size_t i = 0; i < entries.size(); ++i) battles[static_cast<int32_t>(i)] = entries[i];
    return consumed;
}

int PacketLWArmy::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    armies.clear();
    for (size_t i = 0; i < entries.size(); ++i) armies[static_cast<int32_t>(i)] = entries[i];
    return consumed;
}

int PacketLeagueWarRank::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    ranking.clear();
    for (const S_LeagueRanking& r : entries) ranking[r.place] = r;
    return consumed;
}

int PacketLeagueWarHelpInfo::read(SocketInputStream* in) {
    const int consumed = readBody<Reply>(in);
    count = static_cast<int32_t>(pairs.size());
    std::set<int32_t> distinct;
    // The set drops repeats and sorts: 500, 200, 500, 900 become 200, 500, 900.
    for (const S_LeagueMineSilver& p : pairs) distinct.insert(p.silver);
    pairs.clear();
    int32_t figures[3] = {0, 0, 0};
    int i = 0;
    // Stops at three or when values run out; a lone 300 gives 300, 0, 0.
    for (auto it = distinct.begin(); it != distinct.end() && i < 3; ++it) figures[i++] = *it;
    smallSilver = figures[0];
    midSilver = figures[1];
    bigSilver = figures[2];
    return consumed;
}
