#pragma once
// The request senders of the Embattle feature, which AppServer inherits; AppServerEmbattle.cpp
// defines them.

class EmbattleRequests {
public:
    // ---- formations: activate, place, take off, move (seats 1 .. 9)
    virtual int sendEmbattleActive(int embattleId);
    virtual int sendEmbattleIn(int embattleId, int seat, int heroId);
    virtual int sendEmbattleOut(int embattleId, int heroId, int seat);
    virtual int sendEmbattleMove(int embattleId, int heroId, int fromSeat, int toSeat);

    static EmbattleRequests* get();

protected:
    virtual ~EmbattleRequests() = default;
};
