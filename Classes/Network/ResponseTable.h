#pragma once
// The response dispatch table: received message id -> handler.
//
// Each feature adds its rows from its own file with one registration function (listed once in
// ResponseTable.cpp), so that a feature's handlers, senders and rows live together. A row names
// the message class its handler expects; a received message of another class (the registry's
// default message for an id it does not know, say) reaches no handler.
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Network/MessageIds.h"
#include "engine/Object.h"

class Packet;
namespace engine {
class Node;
}

// The class a handler is a member of: the session or a feature's handler base (AppClientX.h).
template <class Fn>
struct HandlerOwner;
template <class C, class R, class... A>
struct HandlerOwner<R (C::*)(A...)> {
    using type = C;
};

class ResponseTable {
public:
    // The client is the AppClient; a row's handler reaches the part of it whose member it is.
    using Handler = void (*)(engine::Object& client, Packet* message, engine::Node* layer);

    // The table with every feature's rows, built on first use.
    static const ResponseTable& get();

    // A row for the id Id, whose handler takes the message as its own class M. The id is checked
    // against the class when the row compiles (a reply id of M, Network/MessageIds.h), so a row can
    // never wait for one class under another's id:
    //
    //     t.add<PacketCampList, 41001, &CampaignResponses::onCampaignListResponse>();
    template <class M, uint16_t Id, auto Fn>
    void add() {
        static_assert(isReplyIdOf<M>(Id), "the id is not a reply id of this message class");
        addRow<M>(Id, [](engine::Object& client, Packet* message, engine::Node*) {
            using Owner = typename HandlerOwner<decltype(Fn)>::type;
            if (M* typed = dynamic_cast<M*>(message))
                if (Owner* owner = dynamic_cast<Owner*>(&client)) (owner->*Fn)(typed);
        });
    }
    // The same for a handler that also takes the layer.
    template <class M, uint16_t Id, auto Fn>
    void addWithLayer() {
        static_assert(isReplyIdOf<M>(Id), "the id is not a reply id of this message class");
        addRow<M>(Id, [](engine::Object& client, Packet* message, engine::Node* layer) {
            using Owner = typename HandlerOwner<decltype(Fn)>::type;
            if (M* typed = dynamic_cast<M*>(message))
                if (Owner* owner = dynamic_cast<Owner*>(&client)) (owner->*Fn)(typed, layer);
        });
    }
    // A row whose handler takes the message as received; M is the class it expects.
    template <class M, uint16_t Id>
    void add(Handler handler) {
        static_assert(isReplyIdOf<M>(Id), "the id is not a reply id of this message class");
        addRow<M>(Id, handler);
    }

    // The handler of an id, or null when the id has no row.
    Handler find(uint16_t id) const;
    // The class a row expects (exactly: the registry's class for the id), or null when the id has no row.
    const std::type_info* classOf(uint16_t id) const;
    size_t size() const { return m_rows.size(); }
    // The ids that have a row, ascending.
    std::vector<uint16_t> ids() const;

private:
    struct Row {
        Handler handler;
        const std::type_info* type;
    };
    // A second row for the same id is a programming error (reported, the first one kept).
    template <class M>
    void addRow(uint16_t id, Handler handler) {
        addRow(id, Row{handler, &typeid(M)});
    }
    void addRow(uint16_t id, Row row);

    std::unordered_map<uint16_t, Row> m_rows;
};

// One registration function per feature file.
void registerSessionResponses(ResponseTable& table);
void registerLoginResponses(ResponseTable& table);
void registerPlayerResponses(ResponseTable& table);
void registerBattleResponses(ResponseTable& table);
void registerHometownResponses(ResponseTable& table);
void registerBuildingsResponses(ResponseTable& table);
void registerTavernResponses(ResponseTable& table);
void registerChatResponses(ResponseTable& table);
void registerMailResponses(ResponseTable& table);
void registerLeagueResponses(ResponseTable& table);
void registerLeagueWarResponses(ResponseTable& table);
void registerPopupResponses(ResponseTable& table);
void registerCampaignResponses(ResponseTable& table);
void registerMissionResponses(ResponseTable& table);
void registerWarriorResponses(ResponseTable& table);
void registerWorldMapResponses(ResponseTable& table);
void registerCollegeResponses(ResponseTable& table);
void registerDungeonResponses(ResponseTable& table);
void registerShopResponses(ResponseTable& table);
void registerHudResponses(ResponseTable& table);
void registerAdventureResponses(ResponseTable& table);
void registerEmbattleResponses(ResponseTable& table);
void registerPackageResponses(ResponseTable& table);
void registerPracticeResponses(ResponseTable& table);
void registerGiftResponses(ResponseTable& table);
void registerWelfareResponses(ResponseTable& table);
void registerMinesResponses(ResponseTable& table);
void registerUpgradesResponses(ResponseTable& table);
void registerPeripheryResponses(ResponseTable& table);
void registerArenaResponses(ResponseTable& table);
void registerChartsResponses(ResponseTable& table);
