// Smelting and the gem workshop: the smelting list names the recipes of the shipped recipe tables,
// and a synthesis spends the recipe's materials from the package and puts its product there; the gem
// bag lists the account's gems, and a compound turns four gems of a kind and the silver into one of
// the next kind (once, or as many times as the gems and the purse allow).
#include <algorithm>
#include <array>

#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "Protocol/Package/PackageMessages.h"

namespace demo {
namespace {

// Rows of the shipped recipe tables: the recipe, its product and its materials (item id, count).
struct S_Recipe {
    int32_t id;
    int32_t productId;
    std::vector<std::pair<int32_t, int32_t>> materials;
};
const std::array<S_Recipe, 2>& recipes() {
    static const std::array<S_Recipe, 2> rows = {{{1, 200001, {{100001, 5}, {100002, 2}}}, {2, 200002, {{100003, 10}}}}};
    return rows;
}
constexpr int32_t kItemRecipeKind = 2;  // any kind but 1 (heroes) lists an item recipe

// Rows of the shipped gem table: a gem, the next kind it compounds into and the silver a compound costs.
struct S_GemRow {
    int32_t id;
    int32_t nextId;
    int32_t silver;
};
constexpr S_GemRow kGemRows[] = {{500001, 500002, 1000}};
constexpr int32_t kGemsPerCompound = 4;

int32_t countInBag(const S_DemoAccount& account, int32_t itemId) {
    int32_t n = 0;
    for (const S_PackItem& item : account.bag)
        if (item.itemId == itemId) n += std::max(0, item.count);
    return n;
}

// Takes `count` of an item from the package, slot by slot, pushing each slot it changed (40602).
void takeFromBag(DemoCall& call, int32_t itemId, int32_t count) {
    for (S_PackItem& item : call.account.bag) {
        if (count <= 0) break;
        if (item.itemId != itemId || item.count <= 0) continue;
        const int32_t taken = std::min(count, item.count);
        item.count -= taken;
        count -= taken;
        PacketUpdatePack update;
        update.init();
        update.entry.slot = item.slot;
        update.entry.itemId = item.itemId;
        update.entry.count = item.count;
        call.reply(40602, replyBody(update));
    }
}

int32_t* gemCount(S_DemoAccount& account, int32_t gemId) {
    for (auto& [id, count] : account.menu.gems)
        if (id == gemId) return &count;
    return nullptr;
}

}  // namespace

void answerSmeltList(DemoCall& call) {
    PacketSmeltList list;
    list.init();
    for (const S_Recipe& r : recipes()) list.entries.push_back({kItemRecipeKind, r.id});
    call.reply(40608, replyBody(list));
}

void answerSmelt(DemoCall& call) {
    const int32_t recipeId = call.intAt(0);
    const auto r = std::find_if(recipes().begin(), recipes().end(), [&](const S_Recipe& row) { return row.id == recipeId; });
    if (r == recipes().end()) return call.refuse(kErrorBadParameter, "没有这个配方");
    for (const auto& [itemId, count] : r->materials)
        if (countInBag(call.account, itemId) < count) return call.refuse(kErrorBadParameter, "材料不足");
    if (!bagHasRoomFor(call.account, r->productId)) return call.refuse(kErrorBadParameter, "背包已满");
    for (const auto& [itemId, count] : r->materials) takeFromBag(call, itemId, count);
    grantItem(call, r->productId, 1);
    PacketSmelt made;
    made.init();
    made.first = r->id;
    made.second = r->productId;
    call.reply(40610, replyBody(made));
}

void answerGemBag(DemoCall& call) {
    PacketGetGemPack bag;
    bag.init();
    for (const auto& [id, count] : call.account.menu.gems)
        if (count > 0 && static_cast<size_t>(bag.count) < PacketGetGemPack::kRoom)
            bag.entries[static_cast<size_t>(bag.count++)] = {id, count};
    call.reply(42901, replyBody(bag));
}

void answerGemCompound(DemoCall& call) {
    PacketProcessGem asked;
    if (!readRequest(call, asked)) return call.refuse(kErrorBadParameter);
    const auto row = std::find_if(std::begin(kGemRows), std::end(kGemRows), [&](const S_GemRow& g) { return g.id == asked.gemId; });
    int32_t* have = gemCount(call.account, asked.gemId);
    if (row == std::end(kGemRows) || !have) return call.refuse(kErrorBadParameter, "该宝石无法合成");
    const int32_t byGems = *have / kGemsPerCompound;
    const int32_t bySilver = call.account.silver / row->silver;
    if (byGems < 1) return call.refuse(kErrorBadParameter, "宝石数量不足");
    if (bySilver < 1) return call.refuse(kErrorNotEnoughSilver);
    const int32_t made = asked.mode == 1 ? std::min(byGems, bySilver) : 1;
    *have -= made * kGemsPerCompound;
    call.account.silver -= made * row->silver;
    if (int32_t* next = gemCount(call.account, row->nextId)) {
        *next += made;
    } else {
        call.account.menu.gems.emplace_back(row->nextId, made);
    }
    asked.made = made;
    asked.silver = made * row->silver;
    call.reply(42902, replyBody(asked));
    call.pushFigures();
}

}  // namespace demo
