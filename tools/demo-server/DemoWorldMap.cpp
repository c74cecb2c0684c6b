#include "DemoWorldMap.h"

namespace demo {

namespace {

constexpr int32_t kMaps = 4;
constexpr int32_t kPageCount = 5;
constexpr int32_t kFirstMinePage = 4;

// The int32 at index i of a request body; 0 past its end.
int32_t intAt(const std::vector<uint8_t>& body, size_t i) {
    if (body.size() < (i + 1) * 4) return 0;
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | body[i * 4 + static_cast<size_t>(b)];
    return static_cast<int32_t>(v);
}

void head(BodyWriter& b, int32_t place, int32_t kind, int32_t holder, const std::string& name, int32_t nation) {
    b.i32(place).i32(kind).i32(holder).str(name).i32(holder ? 12 : 0).i32(holder ? 10002 : 0).i32(nation);
}

// Castle pages: the player's castle in truce on page 1, two rivals and free places.
BodyWriter castlePage(int32_t area, int32_t page, int32_t playerId, const std::string& playerName) {
    BodyWriter b;
    const bool own = page == 1;
    b.i32(area).i32(page).i32(kPageCount).i32(4).i32(1);
    int32_t place = (page - 1) * 16 + 1;
    head(b, place++, 1, own ? playerId : 0, own ? playerName : "空地", 1);
    b.i32(0).i32(own ? 3600 : 0);
    head(b, place++, 1, 90001, "张角", 2);
    b.i32(1).i32(0);
    head(b, place++, 1, 90002, "董卓", 3);
    b.i32(4).i32(120);
    head(b, place++, 1, 0, "空地", 0);
    b.i32(0).i32(0);
    return b;
}

// Mine pages: a free mine, a rival's doubled mine and a rival's mine.
BodyWriter minePage(int32_t area, int32_t page) {
    BodyWriter b;
    b.i32(area).i32(page).i32(kPageCount).i32(3).i32(2);
    int32_t place = 1000 + page * 16;
    head(b, place++, 2, 0, "", 0);
    b.i32(30).i32(0).i32(1);
    head(b, place++, 2, 90003, "吕布", 2);
    b.i32(40).i32(1800).i32(2);
    head(b, place++, 2, 90004, "貂蝉", 3);
    b.i32(50).i32(900).i32(1);
    return b;
}

BodyWriter veins(int32_t area, int32_t page) {
    BodyWriter b;
    b.i32(area).i32(page).i32(2);
    head(b, 2001, 3, 0, "", 0);
    b.i32(0).i32(20).i32(0).i32(1);
    head(b, 2002, 3, 90005, "孙策", 3);
    b.i32(2).i32(25).i32(600).i32(1);
    return b;
}

}  // namespace

bool answerWorldMap(uint16_t id, const std::vector<uint8_t>& body, int32_t playerId, const std::string& playerName,
                    const WorldMapReply& reply) {
    switch (id) {
    case 20902: {  // a map's info: population, territory, costs, condition flags
        const int32_t map = intAt(body, 0);
        BodyWriter b;
        b.i32(map).i32(100 * map).i32(map == kMaps ? -1 : 8).i32(3).i32(1000).i32(5000).i32(10000).i32(0).i32(1).i32(0);
        reply(40902, b);
        return true;
    }
    case 20905: {  // page 0 asks for the player's own castle page
        const int32_t area = intAt(body, 0);
        int32_t page = intAt(body, 1);
        if (page <= 0) page = 1;
        if (page > kPageCount) page = kPageCount;
        reply(40905, page >= kFirstMinePage ? minePage(area, page) : castlePage(area, page, playerId, playerName));
        return true;
    }
    case 20907:
        reply(40907, veins(intAt(body, 0), intAt(body, 1)));
        return true;
    case 20006:  // the nations, none marked
        reply(40008, BodyWriter().i32(3).i32(1).i32(0).i32(0).i32(2).i32(0).i32(0).i32(3).i32(0).i32(0));
        return true;
    case 20007:
        reply(40009, BodyWriter());
        return true;
    default:
        return false;
    }
}

}  // namespace demo
