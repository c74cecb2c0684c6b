#pragma once
// One round trip per message class that declares a body, from its descriptions: the request written
// by the class reads back field for field, and a reply built from the reply description is read back
// by the class. A class without a declared body has nothing to round-trip and is not a case; the wire
// order itself is checked by the byte-level tables of each group. The classes are split over a few
// test files (RoundTrip<n>Test.cpp, every n-th class each), so that no one file compiles them all.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Catalogue.h"
#include "Network/MessageFrame.h"

namespace roundtrip {

// A request declared by the class (not the empty default).
template <class T>
constexpr bool kHasRequest = !std::is_same_v<typename T::Request, body::Fields<>>;
// A reply that the class reads by its description (a hand reader is covered by the class's own tests).
template <class T>
constexpr bool kHasReply = !T::kHandReader && !std::is_same_v<typename T::Reply, body::Fields<>>;

template <class L>
struct WithBodies;
template <class... T>
struct WithBodies<TypeList<T...>> {
    using type =
        typename JoinLists<TypeList<>, std::conditional_t<kHasRequest<T> || kHasReply<T>, TypeList<T>, TypeList<>>...>::type;
};
using MessagesWithBodies = WithBodies<AllMessages>::type;

inline constexpr size_t kParts = 4;

// The classes of part `Part`: every kParts-th one of the list, from the Part-th on.
template <size_t Part, class L>
struct PartOf;
template <size_t Part, class... T>
struct PartOf<Part, TypeList<T...>> {
    template <class Seq>
    struct Pick;
    template <size_t... I>
    struct Pick<std::index_sequence<I...>> {
        using type = typename JoinLists<TypeList<>, std::conditional_t<I % kParts == Part, TypeList<T>, TypeList<>>...>::type;
    };
    using list = typename Pick<std::index_sequence_for<T...>>::type;
};
template <class L>
struct AsGTestTypes;
template <class... T>
struct AsGTestTypes<TypeList<T...>> {
    using type = ::testing::Types<T...>;
};
template <size_t N>
using PartTypes = typename AsGTestTypes<typename PartOf<N, MessagesWithBodies>::list>::type;

struct MessageNames {
    template <class T>
    static std::string GetName(int) {
        return std::string(T::kName);
    }
};

template <class T>
void requestAndReply() {
    for (uint64_t seed : {1ull, 2ull, 3ull, 99ull}) {
        body::Sampler sampler;
        sampler.state ^= seed * 0x100000001B3ull;
        if constexpr (kHasRequest<T>) {
            T sent;
            ASSERT_TRUE(sent.init());
            T::Request::fill(sent, sampler);
            SocketOutputStream out;
            out.init();
            const int written = sent.write(&out);
            ASSERT_GE(written, 0);
            EXPECT_EQ(static_cast<uint32_t>(written), out.size());
            EXPECT_GE(static_cast<uint32_t>(written), T::Request::kMin);
            const int declared = sent.getPacketSize();
            EXPECT_TRUE(declared == 0 || declared == written) << declared;

            SocketInputStream in;
            in.init();
            std::vector<char> bytes(out.size());
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = out.getBuffer()[i];
            in.fill(bytes.data(), static_cast<unsigned>(bytes.size()));
            T back;
            ASSERT_TRUE(back.init());
            EXPECT_EQ(body::read<typename T::Request>(back, in), written);
            EXPECT_FALSE(in.isShort());
            EXPECT_TRUE(T::Request::equal(sent, back));
        }
        if constexpr (kHasReply<T>) {
            T server;
            ASSERT_TRUE(server.init());
            T::Reply::fill(server, sampler);
            SocketOutputStream out;
            out.init();
            const int written = body::write<typename T::Reply>(server, out);
            SocketInputStream in;
            in.init();
            std::vector<char> bytes(out.size());
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = out.getBuffer()[i];
            in.fill(bytes.data(), static_cast<unsigned>(bytes.size()));
            T received;
            ASSERT_TRUE(received.init());
            EXPECT_EQ(received.read(&in), written);
            EXPECT_TRUE(in.isEmpty());
            EXPECT_FALSE(in.isShort());
            EXPECT_TRUE(T::Reply::equal(server, received));
        }
    }
    MessageFrame::getInstance()->init();
}

}  // namespace roundtrip

// Each part's file declares the suite over its part, under the same names in every part (each
// class names its own suite, so the tests' names do not depend on the part).
namespace {
template <class T>
class RoundTrip : public ::testing::Test {};
}  // namespace
