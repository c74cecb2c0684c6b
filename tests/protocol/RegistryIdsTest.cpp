// The message registry: each id of every class resolves in both modes. The checks are one function
// for every class, given what the class tells of itself: a walk over all the classes then compiles
// in a fraction of the time of the checks written out for each class.
#include <gtest/gtest.h>

#include <cstdint>
#include <typeinfo>

#include "Catalogue.h"
#include "Network/Packet.h"
#include "Network/PacketManager.h"

namespace {

struct S_ClassFacts {
    const char* name;
    E_RegistryMode mode;
    Packet* (*instance)();  // the class's shared object
    const std::type_info* type;
    bool (*isOfClass)(Packet*);
    bool (*isFreshId)(uint16_t);
};

template <class T>
S_ClassFacts factsOf() {
    return {T::kName.data(), T::kRegistryMode, [] { return static_cast<Packet*>(T::getInstance()); }, &typeid(T),
            [](Packet* p) { return dynamic_cast<T*>(p) != nullptr; }, [](uint16_t id) { return T::isFreshId(id); }};
}

void expectResolves(const S_ClassFacts& c, uint16_t id) {
    PacketManager* registry = PacketManager::getInstance();
    Packet* s1 = registry->getPacket(id, true);
    Packet* s2 = registry->getPacket(id, true);
    Packet* f1 = registry->getPacket(id, false);
    Packet* f2 = registry->getPacket(id, false);
    ASSERT_NE(f1, nullptr);
    EXPECT_TRUE(c.isOfClass(f1)) << c.name << " " << id;
    if (c.mode == kRegistryReceiveOnly) {
        EXPECT_EQ(s1, Packet::getInstance()) << id;
    } else {
        EXPECT_EQ(s1, c.instance()) << id;
        EXPECT_EQ(s1, s2);
        EXPECT_EQ(s1->shared, 1);
        EXPECT_EQ(typeid(*s1), *c.type) << c.name << " " << id;
    }
    if (!c.isFreshId(id)) {
        EXPECT_EQ(f1, s1) << id;
        EXPECT_EQ(f2, s1) << id;
    } else {
        EXPECT_NE(f1, f2) << id;
        EXPECT_NE(f1, c.instance()) << id;
        EXPECT_EQ(f1->shared, 0) << id;
        EXPECT_EQ(typeid(*f1), *c.type) << id;
        f1->release();
        f2->release();
    }
}

TEST(Registry, EveryIdResolvesToItsClassInBothModes) {
    size_t checked = 0;
    forEachMessage(AllMessages{}, [&]<class T>() {
        if constexpr (T::kRegistryMode != kRegistryNever) {
            const S_ClassFacts facts = factsOf<T>();
            for (uint16_t id : T::kIds) {
                ++checked;
                expectResolves(facts, id);
            }
        }
    });
    EXPECT_EQ(checked, 599u);
}

}  // namespace
