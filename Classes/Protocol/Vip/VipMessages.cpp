#include "Protocol/Vip/VipMessages.h"

int PacketVipShop::write(SocketOutputStream* out) {
    // The seat requests go out as a bare header.
    if (outgoingId >= 21402 && outgoingId <= 21404) return 0;
    return writeBody<Request>(out);
}

int PacketVipShop::read(SocketInputStream* in) {
    if (receivedId == kAddPowerReplyId) return readBody<Reply>(in);
    return readBody<SeatReply>(in);
}
