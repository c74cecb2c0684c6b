#pragma once
// Battle record messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// BattleMessages.cpp of this folder.
//
// Lists of this group have an int16 count. A fire's buffs and targets keep at most 50 and 18 entries,
// the first side at most 9 fighters; the surplus is read and dropped so that the fields behind stay in
// step.
#include <string>
#include <string_view>
#include <vector>

#include "Common/CommonDefine.h"
#include "Protocol/Battle/BattleData.h"
#include "Protocol/Message.h"

namespace battlebody {

// The quality grade on the wire becomes the fighter's name colour (white outside 0..6).
struct GradeColor {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = qualityColor(static_cast<int32_t>(w));
    }
    template <class W, class S>
    static W toWire(const S& v) {
        for (int g = kQualityCount - 1; g >= 0; --g)
            if (kQualityColors[g] == v) return static_cast<W>(g);
        return static_cast<W>(-1);
    }
};

using Buff = body::Fields<body::I32<&S_ServerBuff::buffId>, body::I32<&S_ServerBuff::kind>,
                          body::I32<&S_ServerBuff::rounds>, body::I32<&S_ServerBuff::attribute>,
                          body::I32<&S_ServerBuff::amount>, body::I16<&S_ServerBuff::shown, body::IsOne>>;

using Warrior = body::Fields<
    body::I16<&S_BattleWarrior::seat>, body::Skip<body::Int16>, body::I32<&S_BattleWarrior::heroId>,
    body::Str<&S_BattleWarrior::name>, body::I32<&S_BattleWarrior::hp>, body::I32<&S_BattleWarrior::maxHp>,
    body::I32<&S_BattleWarrior::maxAnger>, body::I32<&S_BattleWarrior::level>,
    body::F32<&S_BattleWarrior::quality>, body::Repeat<&S_BattleWarrior::attributes, body::Elem<body::Int32>>,
    body::I32<&S_BattleWarrior::power>, body::I32<&S_BattleWarrior::skillId>,
    body::I32<&S_BattleWarrior::skillLevel>, body::I32<&S_BattleWarrior::nameColor, GradeColor>>;

using Target = body::Fields<
    body::I16<&S_FireTarget::ownSide, body::IsOne>, body::I16<&S_FireTarget::seat>,
    body::I16<&S_FireTarget::critical, body::IsOne>, body::I16<&S_FireTarget::dodged, body::IsOne>,
    body::I32<&S_FireTarget::hp>, body::I32<&S_FireTarget::damage>, body::I32<&S_FireTarget::anger>,
    body::List<body::Int16, &S_FireTarget::buffs, Buff, kFireBuffRoom>>;

// The fire without its round: the whole process form, and the record form after its round.
using FireTail = body::Fields<
    body::I16<&S_BattleFire::ownSide, body::IsOne>, body::I16<&S_BattleFire::seat>,
    body::I32<&S_BattleFire::skillId>, body::I32<&S_BattleFire::hp>, body::I32<&S_BattleFire::anger>,
    body::List<body::Int16, &S_BattleFire::buffs, Buff, kFireBuffRoom>,
    body::List<body::Int16, &S_BattleFire::targets, Target, kFireTargetRoom>>;

using RecordFire = body::Fields<body::I16<&S_BattleFire::round>, FireTail>;

}  // namespace battlebody

class PacketPVE : public Message<PacketPVE, Ids<20401>> {
public:
    static constexpr std::string_view kName = "PacketPVE";
    int16_t mode = 0;   // the test stage picker always sends 1
    int16_t stage = 0;  // the test stage number
    using Request = body::Fields<body::I16<&PacketPVE::mode>, body::I16<&PacketPVE::stage>>;
};

// A whole battle record. Read into the shared object; the handler copies whole records into the
// battle model, so the next read does not touch what the model holds.
class PacketPVESeat : public Message<PacketPVESeat, Ids<40401, 40501, 41305>> {
public:
    static constexpr std::string_view kName = "PacketPVESeat";
    static constexpr bool kHandReader = true;
    bool init() override;
    int read(SocketInputStream* in) override;

    int32_t firstId = 0;
    int32_t secondId = 0;
    std::string firstName;
    std::string secondName;
    int32_t firstPower = 0;
    int32_t secondPower = 0;
    std::vector<S_BattleWarrior> firstSide;   // at most 9
    std::vector<S_BattleWarrior> secondSide;  // as many as sent
    bool firstWon = false;
    int16_t rounds = 0;
    std::vector<S_BattleFire> fires;  // room for 120 at start, grows to any count and is reused
    // Set by the reader: the record is seen from its second side (the own player fought as the
    // second side), so every side flag of its fires was inverted.
    bool seenFromSecond = false;

    using Reply = body::Fields<
        body::I32<&PacketPVESeat::firstId>, body::I32<&PacketPVESeat::secondId>,
        body::Str<&PacketPVESeat::firstName>, body::Str<&PacketPVESeat::secondName>,
        body::I32<&PacketPVESeat::firstPower>, body::I32<&PacketPVESeat::secondPower>,
        body::List<body::Int16, &PacketPVESeat::firstSide, battlebody::Warrior, kSideSeatRoom>,
        body::List<body::Int16, &PacketPVESeat::secondSide, battlebody::Warrior>,
        body::I16<&PacketPVESeat::firstWon, body::IsOne>, body::I16<&PacketPVESeat::rounds>,
        body::List<body::Int16, &PacketPVESeat::fires, battlebody::RecordFire>>;
};

// Further fires of the battle being shown; their sides are stored as sent.
class PacketPVEProcess : public Message<PacketPVEProcess, Ids<40402, 40502>> {
public:
    static constexpr std::string_view kName = "PacketPVEProcess";
    bool init() override;

    bool flag = false;  // true when the value is not 0; nothing reads it
    std::vector<S_BattleFire> fires;  // room for 200 at start, grows to any count and is reused

    struct NotZero {
        template <class S, class W>
        static void store(S& dst, const W& w) {
            dst = (w != 0);
        }
        template <class W, class S>
        static W toWire(const S& v) {
            return v ? W(1) : W(0);
        }
    };
    using Reply = body::Fields<body::I16<&PacketPVEProcess::flag, NotZero>,
                               body::List<body::Int16, &PacketPVEProcess::fires, battlebody::FireTail>>;
};

class PacketPVEResult : public Message<PacketPVEResult, Ids<40403>> {
public:
    static constexpr std::string_view kName = "PacketPVEResult";
};

using BattleMessages = TypeList<
    PacketPVE,
    PacketPVESeat,
    PacketPVEProcess,
    PacketPVEResult>;
