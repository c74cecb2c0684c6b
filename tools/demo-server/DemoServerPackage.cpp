#include "DemoServerPackage.h"

#include <iterator>


namespace demo {
namespace {

constexpr int16_t kCapacity = 40;
constexpr int32_t kExpansionPrice = 50;
constexpr int32_t kDemoHero = 10003;

struct DemoItem {
    int32_t slot;
    int32_t itemId;
    int32_t count;
};
// Rows of the shipped prop table.
constexpr DemoItem kItems[] = {{0, 100001, 5}, {1, 100002, 1}, {2, 100003, 3}};

}  // namespace

bool answerPackage(uint16_t id, const std::vector<uint8_t>&, const PackageReply& reply) {
    switch (id) {
    case 20601: {  // the package: three items and an armour piece strengthened twice
        BodyWriter b;
        b.i16(kCapacity).i32(kExpansionPrice).i16(static_cast<int16_t>(std::size(kItems)));
        for (const DemoItem& item : kItems) b.i32(item.slot).i32(item.itemId).i32(item.count);
        b.i16(1).i32(3).i32(200002).i32(1).i32(2).i32(0);
        reply(40601, b);
        return true;
    }
    case 20606: {  // the worn pieces: the demo hero holds the sword on part 1
        BodyWriter b;
        b.i16(1).i32(kDemoHero).i16(1).i32(1).i32(200001).i32(1).i32(0).i32(0);
        reply(40604, b);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace demo
