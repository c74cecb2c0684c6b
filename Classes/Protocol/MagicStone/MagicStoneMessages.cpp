/*
 * Turns the lists that readBody fills in wire order into maps keyed by cell, id or reply position,
 * rebuilt on every read so nothing from an earlier reply remains.
 */
#include "Protocol/MagicStone/MagicStoneMessages.h"

std::map<int32_t, S_MagicStoneInfo> stonesByPosition(const std::vector<S_MagicStoneInfo>& list) {
    std::map<int32_t, S_MagicStoneInfo> out;
    for (size_t k = 0; k < list.size(); ++k) {
        S_MagicStoneInfo s = list[k];
        // These lists carry no cell on the wire, so the third stone gets cell 2.
        s.cell = static_cast<int32_t>(k);
        out[s.cell] = s;
    }
    return out;
}

int PacketMagicOutput::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    summoners.clear();
    for (const S_SummonerInfo& s : summonerList) summoners[s.id] = s;
    outputs = stonesByPosition(stoneList);
    return n;
}

int PacketMagicCall::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    results.clear();
    for (size_t k = 0; k < stoneList.size(); ++k) {
        S_MagicStoneInfo s = stoneList[k];
        // Summon results carry no exp; cell stays as received, while the key is the reply
        // position.
        s.exp = 0;
        results[static_cast<int32_t>(k)] = s;
    }
    return n;
}

int PacketMagicSell::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    sold.clear();
    for (const Sold& s : soldList) sold[s.cell] = s.silver;
    return n;
}

int PacketMagicPackage::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    stones = stonesByPosition(stoneList);
    return n;
}
