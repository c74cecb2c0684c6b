#pragma once
// The response dispatch table: received message id -> handler.
//
// Each feature adds its rows from its own file with one registration function (listed once in
// ResponseTable.cpp), so that a feature's handlers, senders and rows live together. A row names
// the message class its handler expects; a received message of another class (the registry's
// default message for an id it does not know, say) reaches no handler.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Network/AppClient.h"

class Packet;
namespace engine {
class Node;
}

class ResponseTable {
public:
    using Handler = void (*)(AppClient& client, Packet* message, engine::Node* layer);

    // The table with every feature's rows, built on first use.
    static const ResponseTable& get();

    // A row; a second row for the same id is a programming error (reported, the first one kept).
    void add(uint16_t id, Handler handler);

    // Rows whose handler takes the message as its own class.
    template <class M, void (AppClient::*Fn)(M*)>
    void add(uint16_t id) {
        add(id, [](AppClient& client, Packet* message, engine::Node*) {
            if (M* typed = dynamic_cast<M*>(message)) (client.*Fn)(typed);
        });
    }
    template <class M, void (AppClient::*Fn)(M*, engine::Node*)>
    void addWithLayer(uint16_t id) {
        add(id, [](AppClient& client, Packet* message, engine::Node* layer) {
            if (M* typed = dynamic_cast<M*>(message)) (client.*Fn)(typed, layer);
        });
    }

    // The handler of an id, or null when the id has no row.
    Handler find(uint16_t id) const;
    size_t size() const { return m_rows.size(); }
    // The ids that have a row, ascending.
    std::vector<uint16_t> ids() const;

private:
    std::unordered_map<uint16_t, Handler> m_rows;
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
