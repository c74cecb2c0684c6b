#pragma once
// Message bodies described as data.
//
// A body is a list of field descriptions, each naming its wire encoding and the member that stores it:
//
//     using Reply = body::Fields<body::I32<&PacketX::id>,
//                                body::Str<&PacketX::name>,
//                                body::List<body::Int16, &PacketX::steps, body::Elem<body::Int16>>>;
//
// From one description come the writer, the reader, and (for tests) a filler with sample values and a
// field-by-field comparison. Wire encodings: Int32, Int16, UInt16, UInt8, Float32, String. Field kinds:
//   Field<W, member, Conv>   one value; Conv turns the wire value into the stored one (narrowed,
//                            widened, flag "== 1", text that only replaces when not empty, ...)
//   Const<W, value>          written as the constant, read and dropped
//   Skip<W>                  written as 0 / empty text, read and dropped
//   List<Count, member, Item>            count (any integer encoding) then items, into a std::vector
//   List<Count, member, Item, Cap>       the same, keeping at most Cap items (the rest are read and
//                                        dropped): the vector holds only what arrived and fits
//   Room<Count, array, kept, Item>       count then items into a fixed std::array: the first entries
//                                        that fit are kept, the rest are read and dropped
//   Repeat<array, Item>                  exactly N items, no count
//   Rec<member, Desc>                    a nested record described by Desc
//   Append<member, Desc>                 one record appended to a std::vector
// Item is either Elem<W, Conv> (a scalar item) or a Fields<...> description of a record type.
//
// Reading is bounded by the body: a count that is negative reads as 0, and a count whose items cannot
// fit into the remaining bytes marks the body short and allocates nothing.
//
// A list whose items have a fixed width (scalars other than text, or records made only of such fields)
// is decoded in bulk straight from the ring's bytes wherever they lie in one piece; an item that
// straddles the ring's end goes through the typed reads.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "Network/SocketInputStream.h"
#include "Network/SocketOutputStream.h"

namespace body {

// Sample values for the round-trip tests and the flood soak: a small deterministic generator. With
// `extremes` set, about one value in four is what a broken or hostile server sends instead: the
// limits of its width, NaN and the infinities, long and odd texts.
struct Sampler {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    bool extremes = false;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 11);
    }
    uint32_t below(uint32_t n) { return n ? next() % n : 0; }
    // One of the values, on about one draw in four when extremes are on.
    template <class T, size_t N>
    bool extreme(const T (&values)[N], T& out) {
        if (!extremes || below(4) != 0) return false;
        out = values[below(static_cast<uint32_t>(N))];
        return true;
    }
};

// ---- wire encodings ----
// A fixed-width value from raw body bytes (the bulk list path runs only on little-endian hosts, where
// the wire order is the host order).
template <class T>
inline T loadLittleEndian(const unsigned char* p) {
    static_assert(std::endian::native == std::endian::little, "bulk decoding assumes a little-endian host");
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// True for a field kind or item whose wire width is always its kMin (no text, no count).
template <class T>
constexpr bool isFixedWidth() {
    if constexpr (requires { T::kFixed; })
        return T::kFixed;
    else
        return false;
}

struct Int32 {
    using Wire = int32_t;
    static constexpr bool kFixed = true;
    static Wire load(const unsigned char* p) { return loadLittleEndian<Wire>(p); }
    static constexpr uint32_t kMin = 4;
    static Wire get(SocketInputStream& in) { return in.readInt(); }
    static void put(SocketOutputStream& out, Wire v) { out.writeInt(v); }
    static Wire sample(Sampler& s) {
        static constexpr Wire kLimits[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
        Wire v;
        return s.extreme(kLimits, v) ? v : static_cast<int32_t>(s.next());
    }
};
struct Int16 {
    using Wire = int16_t;
    static constexpr bool kFixed = true;
    static Wire load(const unsigned char* p) { return loadLittleEndian<Wire>(p); }
    static constexpr uint32_t kMin = 2;
    static Wire get(SocketInputStream& in) { return in.readShort(); }
    static void put(SocketOutputStream& out, Wire v) { out.writeShort(v); }
    static Wire sample(Sampler& s) {
        static constexpr Wire kLimits[] = {INT16_MIN, -1, 0, INT16_MAX};
        Wire v;
        return s.extreme(kLimits, v) ? v : static_cast<int16_t>(s.next());
    }
};
struct UInt16 {
    using Wire = uint16_t;
    static constexpr bool kFixed = true;
    static Wire load(const unsigned char* p) { return loadLittleEndian<Wire>(p); }
    static constexpr uint32_t kMin = 2;
    static Wire get(SocketInputStream& in) { return in.readUShort(); }
    static void put(SocketOutputStream& out, Wire v) { out.writeUShort(v); }
    static Wire sample(Sampler& s) {
        static constexpr Wire kLimits[] = {0, 1, UINT16_MAX};
        Wire v;
        return s.extreme(kLimits, v) ? v : static_cast<uint16_t>(s.next());
    }
};
struct UInt8 {
    using Wire = uint8_t;
    static constexpr bool kFixed = true;
    static Wire load(const unsigned char* p) { return loadLittleEndian<Wire>(p); }
    static constexpr uint32_t kMin = 1;
    static Wire get(SocketInputStream& in) { return in.readByte(); }
    static void put(SocketOutputStream& out, Wire v) { out.writeByte(v); }
    static Wire sample(Sampler& s) {
        static constexpr Wire kLimits[] = {0, 1, UINT8_MAX};
        Wire v;
        return s.extreme(kLimits, v) ? v : static_cast<uint8_t>(s.next());
    }
};
struct Float32 {
    using Wire = float;
    static constexpr bool kFixed = true;
    static Wire load(const unsigned char* p) { return loadLittleEndian<Wire>(p); }
    static constexpr uint32_t kMin = 4;
    static Wire get(SocketInputStream& in) { return in.readFloat(); }
    static void put(SocketOutputStream& out, Wire v) { out.writeFloat(v); }
    static Wire sample(Sampler& s) {
        static constexpr Wire kLimits[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                                           std::numeric_limits<float>::lowest(), -0.0f, 2147483648.0f};
        Wire v;
        return s.extreme(kLimits, v) ? v : static_cast<float>(static_cast<int>(s.below(20001)) - 10000) / 8.0f;
    }
};
struct String {
    using Wire = std::string;
    static constexpr bool kFixed = false;
    static constexpr uint32_t kMin = 2;
    static Wire get(SocketInputStream& in) { return in.readString(); }
    static void put(SocketOutputStream& out, const Wire& v) { out.writeString(v); }
    static Wire sample(Sampler& s) {
        static const char* const kTexts[] = {"", "a", "abc", "\xe4\xb8\xad\xe6\x96\x87", "zone 7", "x y z 123"};
        // Format directives, control bytes, broken UTF-8, markup, a lone lead byte.
        static const char* const kOdd[] = {"%s%n%x%d%%", "\x01\x02\x1b[2J\x7f", "\xff\xfe\xc3\x28\xe2\x82",
                                           "<b>&amp;</b>\n\t\r", "\xe4", "-2147483648", "../../etc"};
        const char* odd = nullptr;
        if (s.extreme(kOdd, odd)) return odd;
        if (s.extremes && s.below(8) == 0) {
            // A long text of repeated pieces, up to 4 KB.
            static const char* const kPieces[] = {"x", "\xe4\xb8\xad", "%s", " "};
            const char* piece = kPieces[s.below(4)];
            const size_t count = 64 + s.below(4096 / std::strlen(piece));
            std::string text;
            text.reserve(count * std::strlen(piece));
            for (size_t i = 0; i < count; ++i) text += piece;
            return text;
        }
        return kTexts[s.below(6)];
    }
};

// ---- conversions between wire value and stored value ----
struct Cast {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = static_cast<S>(w);
    }
    template <class W, class S>
    static W toWire(const S& v) {
        return static_cast<W>(v);
    }
};
// A flag kept as a boolean: true exactly when the wire value is 1.
struct IsOne {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = (w == 1);
    }
    template <class W, class S>
    static W toWire(const S& v) {
        return v ? W(1) : W(0);
    }
};
// A 1-based wire number (a slot, a seat) kept 0-based. A peer's lowest int stays the lowest instead of
// wrapping, so it falls outside every range the record checks and counts as absent.
constexpr int32_t zeroBased(int32_t oneBased) {
    return oneBased == INT32_MIN ? INT32_MIN : oneBased - 1;
}
constexpr int32_t oneBased(int32_t zeroBasedValue) {
    return zeroBasedValue == INT32_MAX ? INT32_MAX : zeroBasedValue + 1;
}
struct MinusOne {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        dst = static_cast<S>(zeroBased(static_cast<int32_t>(w)));
    }
    template <class W, class S>
    static W toWire(const S& v) {
        return static_cast<W>(oneBased(static_cast<int32_t>(v)));
    }
};
// A text that replaces the stored one only when it is not empty.
struct NonEmpty {
    template <class S, class W>
    static void store(S& dst, const W& w) {
        if (!w.empty()) dst = w;
    }
    template <class W, class S>
    static W toWire(const S& v) {
        return W(v);
    }
};

template <class T>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
    using Owner = C;
    using Type = T;
};

// ---- field kinds ----
template <class W, auto M, class Conv = Cast>
struct Field {
    using Owner = typename MemberTraits<decltype(M)>::Owner;
    using Stored = typename MemberTraits<decltype(M)>::Type;
    static constexpr uint32_t kMin = W::kMin;
    static void write(const Owner& c, SocketOutputStream& out) {
        W::put(out, Conv::template toWire<typename W::Wire>(c.*M));
    }
    static void read(Owner& c, SocketInputStream& in) { Conv::store(c.*M, W::get(in)); }
    static void fill(Owner& c, Sampler& s) { Conv::store(c.*M, W::sample(s)); }
    static bool equal(const Owner& a, const Owner& b) { return a.*M == b.*M; }
    static constexpr bool kFixed = W::kFixed;
    static void load(Owner& c, const unsigned char* p) { Conv::store(c.*M, W::load(p)); }
};

template <auto M, class Conv = Cast> using I32 = Field<Int32, M, Conv>;
template <auto M, class Conv = Cast> using I16 = Field<Int16, M, Conv>;
template <auto M, class Conv = Cast> using U16 = Field<UInt16, M, Conv>;
template <auto M, class Conv = Cast> using U8 = Field<UInt8, M, Conv>;
template <auto M, class Conv = Cast> using F32 = Field<Float32, M, Conv>;
template <auto M, class Conv = Cast> using Str = Field<String, M, Conv>;

template <class W, auto V>
struct Const {
    static constexpr uint32_t kMin = W::kMin;
    template <class C> static void write(const C&, SocketOutputStream& out) { W::put(out, V); }
    template <class C> static void read(C&, SocketInputStream& in) { (void)W::get(in); }
    template <class C> static void fill(C&, Sampler&) {}
    template <class C> static bool equal(const C&, const C&) { return true; }
    static constexpr bool kFixed = W::kFixed;
    template <class C> static void load(C&, const unsigned char*) {}
};

template <class W>
struct Skip {
    static constexpr uint32_t kMin = W::kMin;
    template <class C> static void write(const C&, SocketOutputStream& out) { W::put(out, typename W::Wire{}); }
    template <class C> static void read(C&, SocketInputStream& in) { (void)W::get(in); }
    template <class C> static void fill(C&, Sampler&) {}
    template <class C> static bool equal(const C&, const C&) { return true; }
    static constexpr bool kFixed = W::kFixed;
    template <class C> static void load(C&, const unsigned char*) {}
};

// A scalar list item.
template <class W, class Conv = Cast>
struct Elem {
    static constexpr uint32_t kMin = W::kMin;
    template <class E> static void write(const E& e, SocketOutputStream& out) {
        W::put(out, Conv::template toWire<typename W::Wire>(e));
    }
    template <class E> static void read(E& e, SocketInputStream& in) { Conv::store(e, W::get(in)); }
    template <class E> static void fill(E& e, Sampler& s) { Conv::store(e, W::sample(s)); }
    template <class E> static bool equal(const E& a, const E& b) { return a == b; }
    static constexpr bool kFixed = W::kFixed;
    template <class E> static void load(E& e, const unsigned char* p) { Conv::store(e, W::load(p)); }
    // Stored exactly as the wire bytes: a run of such items is one copy.
    template <class E>
    static constexpr bool kSameBytes = std::is_same_v<Conv, Cast> && std::is_same_v<E, typename W::Wire>;
};

// The fields of one body or record, in wire order.
template <class... F>
struct Fields {
    static constexpr uint32_t kMin = (0u + ... + F::kMin);
    template <class C> static void write(const C& c, SocketOutputStream& out) { (F::write(c, out), ...); }
    template <class C> static void read(C& c, SocketInputStream& in) { (F::read(c, in), ...); }
    template <class C> static void fill(C& c, Sampler& s) { (F::fill(c, s), ...); }
    template <class C> static bool equal(const C& a, const C& b) { return (true && ... && F::equal(a, b)); }
    static constexpr bool kFixed = (true && ... && isFixedWidth<F>());
    // Only for fixed-width fields: decodes the record from its kMin bytes at p.
    template <class C> static void load(C& c, const unsigned char* p) {
        uint32_t at = 0;
        ((F::load(c, p + at), at += F::kMin), ...);
    }
};

// Reads a count and decides how many items may be read: a negative count is 0; a count whose items
// cannot fit into what is left of the body marks the body short and gives 0.
template <class Count, class Item>
uint32_t readCount(SocketInputStream& in) {
    const auto raw = Count::get(in);
    if (in.isShort() || raw <= 0) return 0;
    const uint64_t n = static_cast<uint64_t>(raw);
    const uint64_t need = n * (Item::kMin ? Item::kMin : 1u);
    if (need > in.size()) {
        in.markShort(static_cast<uint32_t>(std::min<uint64_t>(need, 0x3fffffffu)));
        return 0;
    }
    return static_cast<uint32_t>(n);
}

template <class Count, auto M, class Item, size_t Cap = 0>
struct List {
    using Owner = typename MemberTraits<decltype(M)>::Owner;
    using Vec = typename MemberTraits<decltype(M)>::Type;
    using E = typename Vec::value_type;
    static constexpr uint32_t kMin = Count::kMin;
    static constexpr bool kBulk =
        isFixedWidth<Item>() && Item::kMin > 0 && std::endian::native == std::endian::little;

    // n items into out, the count already checked against the body (readCount): every run of whole
    // items that lies in one piece of the ring is decoded from its bytes, an item split by the ring's
    // end is read field by field.
    static void readBulk(E* out, uint32_t n, SocketInputStream& in) {
        constexpr uint32_t width = Item::kMin;
        uint32_t done = 0;
        while (done < n) {
            const uint32_t run = std::min(n - done, in.contiguous() / width);
            if (run == 0) {
                Item::read(out[done], in);
                ++done;
                continue;
            }
            const auto* p = reinterpret_cast<const unsigned char*>(in.takeContiguous(run * width));
            if constexpr (requires { requires Item::template kSameBytes<E>; }) {
                std::memcpy(out + done, p, static_cast<size_t>(run) * width);
            } else {
                for (uint32_t i = 0; i < run; ++i) Item::load(out[done + i], p + static_cast<size_t>(i) * width);
            }
            done += run;
        }
    }
    static void write(const Owner& c, SocketOutputStream& out) {
        const Vec& v = c.*M;
        Count::put(out, static_cast<typename Count::Wire>(v.size()));
        for (const auto& e : v) Item::write(e, out);
    }
    static void read(Owner& c, SocketInputStream& in) {
        Vec& v = c.*M;
        v.clear();
        const uint32_t n = readCount<Count, Item>(in);
        if (!n) return;
        const uint32_t keep = Cap && n > Cap ? static_cast<uint32_t>(Cap) : n;
        v.resize(keep);
        if constexpr (kBulk)
            readBulk(v.data(), keep, in);
        else
            for (auto& e : v) Item::read(e, in);
        for (uint32_t i = keep; i < n; ++i) {
            E dropped{};
            Item::read(dropped, in);
        }
    }
    static void fill(Owner& c, Sampler& s) {
        Vec& v = c.*M;
        v.assign(s.below(Cap && Cap < 4 ? static_cast<uint32_t>(Cap) + 1 : 4), typename Vec::value_type{});
        for (auto& e : v) Item::fill(e, s);
    }
    static bool equal(const Owner& a, const Owner& b) {
        const Vec& x = a.*M;
        const Vec& y = b.*M;
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!Item::equal(x[i], y[i])) return false;
        return true;
    }
};

template <class Count, auto ArrM, auto KeptM, class Item>
struct Room {
    using Owner = typename MemberTraits<decltype(ArrM)>::Owner;
    using Arr = typename MemberTraits<decltype(ArrM)>::Type;
    using E = typename Arr::value_type;
    static constexpr size_t N = std::tuple_size<Arr>::value;
    static constexpr uint32_t kMin = Count::kMin;
    static size_t kept(const Owner& c) {
        const auto k = c.*KeptM;
        return k <= 0 ? 0 : (static_cast<size_t>(k) > N ? N : static_cast<size_t>(k));
    }
    static void write(const Owner& c, SocketOutputStream& out) {
        const size_t k = kept(c);
        Count::put(out, static_cast<typename Count::Wire>(k));
        for (size_t i = 0; i < k; ++i) Item::write((c.*ArrM)[i], out);
    }
    static void read(Owner& c, SocketInputStream& in) {
        const uint32_t n = readCount<Count, Item>(in);
        const size_t keep = n < N ? n : N;
        for (size_t i = 0; i < keep; ++i) Item::read((c.*ArrM)[i], in);
        for (size_t i = keep; i < n; ++i) {
            E dropped{};
            Item::read(dropped, in);
        }
        c.*KeptM = static_cast<std::remove_reference_t<decltype(c.*KeptM)>>(keep);
    }
    static void fill(Owner& c, Sampler& s) {
        const size_t k = s.below(static_cast<uint32_t>(N) + 1);
        for (size_t i = 0; i < k; ++i) Item::fill((c.*ArrM)[i], s);
        c.*KeptM = static_cast<std::remove_reference_t<decltype(c.*KeptM)>>(k);
    }
    static bool equal(const Owner& a, const Owner& b) {
        if (kept(a) != kept(b)) return false;
        for (size_t i = 0; i < kept(a); ++i)
            if (!Item::equal((a.*ArrM)[i], (b.*ArrM)[i])) return false;
        return true;
    }
};

template <auto ArrM, class Item>
struct Repeat {
    using Owner = typename MemberTraits<decltype(ArrM)>::Owner;
    using Arr = typename MemberTraits<decltype(ArrM)>::Type;
    static constexpr size_t N = std::tuple_size<Arr>::value;
    static constexpr uint32_t kMin = static_cast<uint32_t>(N) * Item::kMin;
    static void write(const Owner& c, SocketOutputStream& out) {
        for (const auto& e : c.*ArrM) Item::write(e, out);
    }
    static void read(Owner& c, SocketInputStream& in) {
        for (auto& e : c.*ArrM) Item::read(e, in);
    }
    static void fill(Owner& c, Sampler& s) {
        for (auto& e : c.*ArrM) Item::fill(e, s);
    }
    static bool equal(const Owner& a, const Owner& b) {
        for (size_t i = 0; i < N; ++i)
            if (!Item::equal((a.*ArrM)[i], (b.*ArrM)[i])) return false;
        return true;
    }
};

template <auto M, class Desc>
struct Rec {
    using Owner = typename MemberTraits<decltype(M)>::Owner;
    static constexpr uint32_t kMin = Desc::kMin;
    static void write(const Owner& c, SocketOutputStream& out) { Desc::write(c.*M, out); }
    static void read(Owner& c, SocketInputStream& in) { Desc::read(c.*M, in); }
    static void fill(Owner& c, Sampler& s) { Desc::fill(c.*M, s); }
    static bool equal(const Owner& a, const Owner& b) { return Desc::equal(a.*M, b.*M); }
};

// One record per body, appended to a list that keeps growing until its owner empties it.
template <auto M, class Desc>
struct Append {
    using Owner = typename MemberTraits<decltype(M)>::Owner;
    using Vec = typename MemberTraits<decltype(M)>::Type;
    static constexpr uint32_t kMin = Desc::kMin;
    static void write(const Owner& c, SocketOutputStream& out) {
        const Vec& v = c.*M;
        Desc::write(v.empty() ? typename Vec::value_type{} : v.back(), out);
    }
    static void read(Owner& c, SocketInputStream& in) {
        typename Vec::value_type e{};
        Desc::read(e, in);
        if (!in.isShort()) (c.*M).push_back(std::move(e));
    }
    static void fill(Owner& c, Sampler& s) {
        Vec& v = c.*M;
        v.assign(1, typename Vec::value_type{});
        Desc::fill(v.back(), s);
    }
    static bool equal(const Owner& a, const Owner& b) {
        const Vec& x = a.*M;
        const Vec& y = b.*M;
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!Desc::equal(x[i], y[i])) return false;
        return true;
    }
};

// Writes a description's fields and returns the bytes written (counted with the tail marks).
template <class Desc, class C>
int write(const C& c, SocketOutputStream& out) {
    const uint32_t t = out.getTail(0);
    Desc::write(c, out);
    return static_cast<int>(out.getTail(static_cast<int>(t)) - t);
}

// Reads a description's fields and returns the bytes consumed (counted with the head marks; a short
// body counts the missing bytes too).
template <class Desc, class C>
int read(C& c, SocketInputStream& in) {
    const uint32_t h = in.getHead(0);
    Desc::read(c, in);
    return static_cast<int>(in.getHead(static_cast<int>(h)) - h);
}

}  // namespace body
