#include "Protocol/Welfare/WelfareMessages.h"

#include <algorithm>

int PacketGiftConsumeInfo::read(SocketInputStream* in) {
    const uint32_t start = in->getHead(0);
    tiers.clear();
    readBody<Head>(in);
    // The count was read with the head; the tiers follow under the same rule as any counted list:
    // a count whose tiers cannot fit into the body marks it short and reads none.
    const uint64_t n = tierCount > 0 ? static_cast<uint64_t>(tierCount) : 0;
    if (n * TierDesc::kMin > in->size()) {
        in->markShort(static_cast<uint32_t>(std::min<uint64_t>(n * TierDesc::kMin, 0x3fffffffu)));
    } else {
        tiers.resize(n);
        for (S_Activity& t : tiers) TierDesc::read(t, *in);
    }
    readBody<Records>(in);
    recordCount = static_cast<int32_t>(records.size());
    std::reverse(tiers.begin(), tiers.end());
    std::reverse(records.begin(), records.end());
    return static_cast<int>(in->getHead(static_cast<int>(start)) - start);
}

int PacketGiftConsume::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    recordCount = static_cast<int32_t>(records.size());
    std::reverse(records.begin(), records.end());
    return n;
}

int PacketGiftPowerInfo::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    std::reverse(tiers.begin(), tiers.end());
    return n;
}

int PacketDailyRewardInfo::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    std::reverse(rows.begin(), rows.end());
    return n;
}
