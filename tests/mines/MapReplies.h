#pragma once
// The game server's replies that open the territory screens: a map's area page (castles or mines),
// its spirit veins and the rival list; and the nation table the castle pages name nations from.
#include <string>
#include <vector>

#include "LoginFixture.h"

namespace minestest {

inline constexpr const char* kCountryTable =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><country><item><id>1</id><name>蜀</name></item>"
    "<item><id>2</id><name>魏</name></item><item><id>3</id><name>吴</name></item></country></config>\n";

// One place on a page: its holder, his nation and two figures.
struct Place {
    int32_t holder;
    std::string name;
    int32_t nation;
    int32_t a;  // castles: hatred; mines and veins: rate
    int32_t b;  // castles: truce seconds; mines and veins: output seconds
    int32_t state = 1;
};

// The area page reply (40905): mode 1 castles, mode 2 mines; the places get the ids 500, 501, ...
inline logintest::BodyBuilder areaPage(int area, int pageNumber, int pageCount, int mode,
                                       const std::vector<Place>& places) {
    logintest::BodyBuilder body;
    body.i32(area).i32(pageNumber).i32(pageCount).i32(static_cast<int32_t>(places.size())).i32(mode);
    int32_t id = 500;
    for (const Place& p : places) {
        body.i32(id++).i32(mode == 1 ? 1 : 2).i32(p.holder).str(p.name).i32(20).i32(10002).i32(p.nation);
        if (mode == 1) body.i32(p.a).i32(p.b);
        if (mode == 2) body.i32(p.a).i32(p.b).i32(p.state);
    }
    return body;
}

// The spirit-vein reply (40907) of a map's page; the veins get the ids 2001, 2002, ...
inline logintest::BodyBuilder veinList(int area, int pageNumber, const std::vector<Place>& veins) {
    logintest::BodyBuilder body;
    body.i32(area).i32(pageNumber).i32(static_cast<int32_t>(veins.size()));
    int32_t id = 2001;
    for (const Place& v : veins)
        body.i32(id++).i32(3).i32(v.holder).str(v.name).i32(20).i32(10002).i32(v.nation).i32(0).i32(v.a).i32(v.b).i32(
            v.state);
    return body;
}

struct Rival {
    int32_t id;
    std::string name;
    int32_t hatred;
    int32_t alliance = 0;
};

// The rival list reply (40508): the refresh cost and the rivals.
inline logintest::BodyBuilder rivalList(int cost, const std::vector<Rival>& rivals) {
    logintest::BodyBuilder b;
    b.i32(cost).i32(static_cast<int32_t>(rivals.size()));
    for (const Rival& r : rivals)
        b.i32(r.id).i32(10002).str(r.name).i32(20 + r.id).i32(r.hatred).i32(r.alliance).str("盟" + std::to_string(r.alliance));
    return b;
}

}  // namespace minestest
