/*
 * Builds a tree of engine nodes from an XML layout in two phases. The Checker first turns the
 * document and its sub-files into typed Elements, so malformed values, unknown classes and runaway
 * nesting are refused before a node is made. LayoutBuild then walks those Elements depth first: it
 * makes a node, applies the attributes, builds the children, tells load listeners and binds
 * members and selectors. For layouts read by file name, CheckedTrees keeps the result of the first
 * phase and reuses it while its sources and classes still hold. The loader registry and the kind
 * factories are shared by the whole process, and a class needs its loader registered before a
 * layout naming it is read.
 */
#include "engine/LayoutReader.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/BitmapLabel.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace engine {

// ---- loaders

struct LoaderLibrary::Impl {
    // Shared ownership keeps a loader alive while it is registered; lookups hand out plain
    // pointers.
    std::unordered_map<std::string, std::shared_ptr<NodeLoader>> loaders;
};

// The library is created on first use and not deleted, so it can still be reached while other
// static objects are being destroyed.
LoaderLibrary* LoaderLibrary::shared() {
    static LoaderLibrary* library = new LoaderLibrary();
    return library;
}

// The state is a function static rather than a member, so it is shared by whatever LoaderLibrary
// objects exist. It also lets const methods reach a map that can be changed.
LoaderLibrary::Impl& LoaderLibrary::impl() const {
    static Impl state;
    return state;
}

// A null loader is ignored and does not remove an earlier one. Registering a name again replaces
// its loader, which invalidates pointers from loaderFor() unless someone else owns the old loader.
void LoaderLibrary::registerLoader(const std::string& className, std::shared_ptr<NodeLoader> loader) {
    if (!loader) return;
    impl().loaders[className] = std::move(loader);
}

void LoaderLibrary::unregisterLoader(const std::string& className) { impl().loaders.erase(className); }

// The pointer is borrowed: it holds only until the name is unregistered, replaced or reset, so
// callers look it up again instead of storing it.
NodeLoader* LoaderLibrary::loaderFor(const std::string& className) const {
    auto it = impl().loaders.find(className);
    return it == impl().loaders.end() ? nullptr : it->second.get();
}

void LoaderLibrary::reset() { impl().loaders.clear(); }

// ---- kinds

namespace {

// One bit per kind, so that readAttribute() and applyKind() can test an element against a whole
// group of kinds with a single mask.
enum Kind : unsigned {
    kKindNode = 1u << 0,
    kKindLayer = 1u << 1,
    kKindColorLayer = 1u << 2,
    kKindGradientLayer = 1u << 3,
    kKindSprite = 1u << 4,
    kKindNineSlice = 1u << 5,
    kKindLabel = 1u << 6,
    kKindBitmapLabel = 1u << 7,
    kKindButton = 1u << 8,
    kKindScrollView = 1u << 9,
    kKindEditBox = 1u << 10,
    kKindSubFile = 1u << 11,
};

// (1 << 12) - 1 sets bits 0 to 11, which are the kinds above. A kind added at bit 12 needs this
// shift raised to 13, or the masks built from it will miss the new kind.
constexpr unsigned kAllKinds = (1u << 12) - 1;
// A sub-file element makes no node of its own, so it is left out of the kinds that take a class.
constexpr unsigned kNodeKinds = kAllKinds & ~kKindSubFile;
constexpr unsigned kLayers = kKindLayer | kKindColorLayer | kKindGradientLayer;
constexpr unsigned kLabels = kKindLabel | kKindBitmapLabel;
constexpr unsigned kPictures = kKindSprite | kKindNineSlice;

// Element names as written in the XML. The table is read both ways: the Checker goes from name to
// kind, and createOfKind() searches it from kind to name to find a factory.
const std::map<std::string, Kind>& kindNames() {
    static const std::map<std::string, Kind> names = {
        {"node", kKindNode},           {"layer", kKindLayer},         {"colorLayer", kKindColorLayer},
        {"gradientLayer", kKindGradientLayer}, {"sprite", kKindSprite}, {"nineSlice", kKindNineSlice},
        {"label", kKindLabel},         {"bitmapLabel", kKindBitmapLabel}, {"button", kKindButton},
        {"scrollView", kKindScrollView}, {"editBox", kKindEditBox},   {"subFile", kKindSubFile},
    };
    return names;
}

// Whether a node is of an element's kind (system subclasses included).
bool isOfKind(Node* n, Kind k) {
    switch (k) {
        case kKindNode: return n != nullptr;
        // From here on a null node fails too, since dynamic_cast of null gives null. Callers can
        // therefore pass a creation result without testing it first.
        case kKindLayer: return dynamic_cast<Layer*>(n) != nullptr;
        case kKindColorLayer: return dynamic_cast<ColorLayer*>(n) != nullptr;
        case kKindGradientLayer: return dynamic_cast<GradientLayer*>(n) != nullptr;
        case kKindSprite: return dynamic_cast<Sprite*>(n) != nullptr;
        case kKindNineSlice: return dynamic_cast<NineSliceSprite*>(n) != nullptr;
        case kKindLabel: return dynamic_cast<TextLabel*>(n) != nullptr;
        case kKindBitmapLabel: return dynamic_cast<BitmapLabel*>(n) != nullptr;
        case kKindButton: return dynamic_cast<Button*>(n) != nullptr;
        case kKindScrollView: return dynamic_cast<ScrollView*>(n) != nullptr;
        case kKindEditBox: return dynamic_cast<EditBox*>(n) != nullptr;
        // Reached by kKindSubFile, for which no node counts as a match.
        default: return false;
    }
}

// The engine's own node for a kind, used when no factory is set or the factory's node is of the
// wrong kind. Sizes, colours and text given here are placeholders that applyKind() may set later.
Node* defaultNodeOfKind(Kind k) {
    switch (k) {
        case kKindNode: return Node::create();
        case kKindLayer: return Layer::create();
        case kKindColorLayer: return ColorLayer::create(Color4B{255, 255, 255, 255});
        case kKindGradientLayer: return GradientLayer::create(Color4B{255, 255, 255, 255}, Color4B{0, 0, 0, 255});
        case kKindSprite: return Sprite::create();
        case kKindNineSlice: return NineSliceSprite::create();
        case kKindLabel: return TextLabel::create();
        case kKindBitmapLabel: return BitmapLabel::create();
        case kKindButton: return Button::create();
        case kKindScrollView: return ScrollView::create();
        case kKindEditBox: return EditBox::create(Size(), nullptr);
        default: return nullptr;
    }
}

// A function static exists from the first call on, so factories can be set from other static
// initialisers regardless of their order.
std::map<std::string, LayoutReader::KindFactory>& kindFactories() {
    static std::map<std::string, LayoutReader::KindFactory> factories;
    return factories;
}

// ---- values

bool parseFloatText(std::string_view t, float& out) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // Text that is empty or holds only spaces is malformed, not zero.
    if (t.empty()) return false;
    // std::from_chars does not accept a leading plus, so one is removed here. The next line
    // refuses a second one, as in "++5".
    if (t.front() == '+') t.remove_prefix(1);
    if (t.empty() || t.front() == '+') return false;
    // The fixed format takes no exponent: for "1e3" parsing stops at the "e", and the end check
    // below then refuses the text.
    auto r = std::from_chars(t.data(), t.data() + t.size(), out, std::chars_format::fixed);
    // The whole text must be used up, so "12px" fails although 12 was parsed and already stored in
    // `out`. The finite check is needed because from_chars also reads "inf" and "nan". Callers may
    // use `out` only after a true result.
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

bool parseIntText(std::string_view t, int& out) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    // Base ten. "12.5" stops at the point and fails the end check, and a number too large for int
    // gives an error code instead of wrapping.
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Reads exactly n numbers separated by commas; `out` must have room for n floats. On failure the
// earlier slots may already be written, so callers parse into a local array and copy it only after
// success.
bool parseFloatList(const std::string& text, size_t n, float* out) {
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t comma = text.find(',', start);
        // A comma must follow each number but the last. With n = 2, "1" fails at i = 0 because a
        // comma is missing, and "1,2,3" fails at i = 1 because there is one too many.
        if ((i + 1 < n) != (comma != std::string::npos)) return false;
        std::string_view part(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        if (!parseFloatText(part, out[i])) return false;
        // After the last number `comma` is npos and this wraps to 0, which is harmless because the
        // loop ends there.
        start = comma + 1;
    }
    return true;
}

bool parsePairText(const std::string& t, Point& out) {
    float v[2];
    if (!parseFloatList(t, 2, v)) return false;
    out = Point(v[0], v[1]);
    return true;
}

// Zero is allowed on either axis, but a negative value is refused: "0,20" parses and "-1,20" does
// not.
bool parseSizeText(const std::string& t, Size& out) {
    Point p;
    if (!parsePairText(t, p) || p.x < 0 || p.y < 0) return false;
    out = Size(p.x, p.y);
    return true;
}

// Three whole numbers from 0 to 255. They are parsed as floats, so "128.0" is accepted while
// "128.5" and "256" are refused; after the check the casts to bytes lose nothing.
bool parseColorText(const std::string& t, Color3B& out) {
    float v[3];
    if (!parseFloatList(t, 3, v)) return false;
    for (float c : v)
        if (c < 0 || c > 255 || c != std::floor(c)) return false;
    out = Color3B{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};
    return true;
}

// `out` may hold an out-of-range number when this returns false.
bool parseByteText(const std::string& t, int& out) { return parseIntText(t, out) && out >= 0 && out <= 255; }

bool parseBoolText(const std::string& t, bool& out) {
    // The comma operator stores the value and then returns true. Only the exact lower-case words
    // match.
    if (t == "true") return out = true, true;
    if (t == "false") return out = false, true;
    return false;
}

// The match is exact and `out` is left alone when nothing matches. Values travel as int so that
// one helper serves alignments, directions, targets and events; callers cast back where needed.
bool parseChoice(const std::string& t, std::initializer_list<std::pair<const char*, int>> choices, int& out) {
    for (const auto& [name, value] : choices) {
        if (t == name) {
            out = value;
            return true;
        }
    }
    return false;
}

// State suffixes of the per-state button attributes.
constexpr std::pair<const char*, unsigned> kStateSuffixes[] = {
    {"", kControlStateNormal},
    {"-highlighted", kControlStateHighlighted},
    {"-disabled", kControlStateDisabled},
    {"-selected", kControlStateSelected},
};

// Everything one element says, checked and typed.
struct Values {
    // Empty when the element names no class, in which case the node comes from its kind.
    std::string className;
    // An empty optional means that the attribute was not written. The build then leaves the node's
    // value alone or picks a default, depending on the kind, so zero and "not given" stay
    // distinct.
    std::optional<int> tag;
    std::optional<Point> pos, anchor;
    std::optional<Size> size;
    std::optional<float> scale, scaleX, scaleY, rotation;
    std::optional<bool> visible;
    std::optional<Color3B> color;
    std::optional<int> opacity;
    std::optional<std::string> frame, sheet, picture;
    std::optional<bool> flipX, flipY;
    std::optional<Insets> insets;
    std::optional<std::string> text, font;
    std::optional<float> fontSize;
    std::optional<Size> dimensions;
    std::optional<int> hAlign, vAlign;
    std::optional<Color3B> startColor, endColor;
    std::optional<int> startOpacity, endOpacity;
    std::optional<Point> vector;
    // Keyed by control state. An edit box uses `backgrounds` too, with its single entry under the
    // normal state.
    std::map<unsigned, std::string> titles, backgrounds;
    std::map<unsigned, Color3B> titleColors;
    std::optional<bool> enabled, selected;
    std::optional<Size> viewSize, containerSize;
    std::optional<int> direction;
    std::optional<Point> offset;
    std::optional<bool> bounce;
    std::optional<std::string> placeholder;
    std::optional<int> maxLength, inputMode, inputFlag;
    std::optional<Color3B> fontColor, placeholderColor;
    // Empty means there is nothing to bind.
    std::string member, selector;
    // False stands for the "root" target, the nearest custom ancestor, and true for "owner";
    // LayoutBuild::target() resolves both.
    bool memberToOwner = false, selectorToOwner = false;
    unsigned event = kControlEventTouchUpInside;
    std::string file;
};

// One checked XML element. It copies what it needs from the XML, so it outlives the parsed
// document and can be built from repeatedly. Each element owns its children.
struct Element {
    Kind kind = kKindNode;
    std::string file;
    int line = 0;
    Values v;
    std::vector<std::unique_ptr<Element>> children;
    std::unique_ptr<Element> included;  // subFile: the other file's root element
};

struct Failure {
    std::string file;
    int line = 0;
    std::string reason;
};

// Parses one attribute into `v`. Returns false for a malformed value; sets `known` to false for an
// attribute the kind does not take.
bool readAttribute(Kind kind, const std::string& name, const std::string& value, Values& v, bool& known,
                   std::string& why) {
    // Each branch tests the name together with the kinds that take it. A known name on the wrong
    // kind therefore falls through to the end and is reported as unknown, which the caller logs
    // without failing the read.
    known = true;
    auto on = [&](unsigned kinds) { return (kind & kinds) != 0; };
    // Fills in the reason and returns false, so a branch can return its result directly.
    auto bad = [&](const char* what) {
        why = std::string("malformed ") + what + " \"" + value + "\" in " + name;
        return false;
    };
    int i = 0;
    // Scratch values for the branches; each is copied into `v` only after it has parsed, so a
    // malformed value leaves its field unset.
    float f = 0;
    bool b = false;
    Point p;
    Size s;
    Color3B c;

    if (name == "class" && on(kNodeKinds)) {
        if (value.empty()) return bad("class");
        // Only the name is stored here. Whether a loader exists is decided by the Checker, since
        // the root's class may be replaced by the caller.
        v.className = value;
    } else if (name == "tag") {
        if (!parseIntText(value, i)) return bad("integer");
        v.tag = i;
    } else if (name == "pos") {
        if (!parsePairText(value, p)) return bad("pair");
        v.pos = p;
    } else if (name == "anchor") {
        if (!parsePairText(value, p)) return bad("pair");
        v.anchor = p;
    } else if (name == "size" && on(kKindNode | kLayers | kKindNineSlice | kKindButton | kKindEditBox)) {
        if (!parseSizeText(value, s)) return bad("size");
        v.size = s;
    } else if (name == "scale" || name == "scaleX" || name == "scaleY" || name == "rotation") {
        if (!parseFloatText(value, f)) return bad("number");
        (name == "scale" ? v.scale : name == "scaleX" ? v.scaleX : name == "scaleY" ? v.scaleY : v.rotation) = f;
    } else if (name == "visible") {
        if (!parseBoolText(value, b)) return bad("boolean");
        v.visible = b;
    } else if (name == "color" && on(kPictures | kLabels | kKindColorLayer)) {
        if (!parseColorText(value, c)) return bad("colour");
        v.color = c;
    } else if (name == "opacity" && on(kPictures | kLabels | kKindColorLayer)) {
        if (!parseByteText(value, i)) return bad("opacity");
        v.opacity = i;
    } else if (name == "frame" && on(kPictures)) {
        v.frame = value;
    } else if (name == "sheet" && on(kPictures | kKindButton | kKindEditBox)) {
        v.sheet = value;
    } else if (name == "picture" && on(kPictures)) {
        v.picture = value;
    } else if ((name == "flipX" || name == "flipY") && on(kKindSprite)) {
        if (!parseBoolText(value, b)) return bad("boolean");
        (name == "flipX" ? v.flipX : v.flipY) = b;
    } else if (name == "insets" && on(kKindNineSlice)) {
        float q[4];
        if (!parseFloatList(value, 4, q)) return bad("insets");
        v.insets = Insets{q[0], q[1], q[2], q[3]};
    } else if (name == "text" && on(kLabels | kKindButton | kKindEditBox)) {
        v.text = value;
    } else if (name == "font" && on(kLabels | kKindButton | kKindEditBox)) {
        v.font = value;
    } else if (name == "fontSize" && on(kLabels | kKindButton | kKindEditBox)) {
        // Unlike the other plain numbers, a font size must be above zero.
        if (!parseFloatText(value, f) || f <= 0) return bad("font size");
        v.fontSize = f;
    } else if (name == "dimensions" && on(kKindLabel)) {
        if (!parseSizeText(value, s)) return bad("size");
        v.dimensions = s;
    } else if (name == "hAlign" && on(kKindLabel)) {
        if (!parseChoice(value, {{"left", kTextAlignLeft}, {"center", kTextAlignCenter}, {"right", kTextAlignRight}}, i))
            return bad("alignment");
        v.hAlign = i;
    } else if (name == "vAlign" && on(kKindLabel)) {
        if (!parseChoice(value, {{"top", kTextAlignTop}, {"center", kTextAlignMiddle}, {"bottom", kTextAlignBottom}}, i))
            return bad("alignment");
        v.vAlign = i;
    } else if ((name == "startColor" || name == "endColor") && on(kKindGradientLayer)) {
        if (!parseColorText(value, c)) return bad("colour");
        (name == "startColor" ? v.startColor : v.endColor) = c;
    } else if ((name == "startOpacity" || name == "endOpacity") && on(kKindGradientLayer)) {
        if (!parseByteText(value, i)) return bad("opacity");
        (name == "startOpacity" ? v.startOpacity : v.endOpacity) = i;
    } else if (name == "vector" && on(kKindGradientLayer)) {
        if (!parsePairText(value, p)) return bad("pair");
        v.vector = p;
    } else if ((name == "enabled" && on(kKindButton | kKindEditBox)) || (name == "selected" && on(kKindButton))) {
        if (!parseBoolText(value, b)) return bad("boolean");
        (name == "enabled" ? v.enabled : v.selected) = b;
    } else if (name == "viewSize" && on(kKindScrollView)) {
        if (!parseSizeText(value, s)) return bad("size");
        v.viewSize = s;
    } else if (name == "containerSize" && on(kKindScrollView)) {
        if (!parseSizeText(value, s)) return bad("size");
        v.containerSize = s;
    } else if (name == "direction" && on(kKindScrollView)) {
        if (!parseChoice(value,
                         {{"none", kScrollViewDirectionNone},
                          {"horizontal", kScrollViewDirectionHorizontal},
                          {"vertical", kScrollViewDirectionVertical},
                          {"both", kScrollViewDirectionBoth}},
                         i))
            return bad("direction");
        v.direction = i;
    } else if (name == "offset" && on(kKindScrollView)) {
        if (!parsePairText(value, p)) return bad("pair");
        v.offset = p;
    } else if (name == "bounce" && on(kKindScrollView)) {
        if (!parseBoolText(value, b)) return bad("boolean");
        v.bounce = b;
    } else if (name == "placeholder" && on(kKindEditBox)) {
        v.placeholder = value;
    } else if ((name == "maxLength" || name == "inputMode" || name == "inputFlag") && on(kKindEditBox)) {
        if (!parseIntText(value, i) || i < 0) return bad("integer");
        (name == "maxLength" ? v.maxLength : name == "inputMode" ? v.inputMode : v.inputFlag) = i;
    } else if ((name == "fontColor" || name == "placeholderColor") && on(kKindEditBox)) {
        if (!parseColorText(value, c)) return bad("colour");
        (name == "fontColor" ? v.fontColor : v.placeholderColor) = c;
    } else if (name == "member") {
        v.member = value;
    } else if (name == "memberTarget" || name == "selectorTarget") {
        // memberTarget fits any kind, but selectorTarget needs a button. The test sits inside the
        // branch because both names share the parsing below.
        if (name == "selectorTarget" && !on(kKindButton)) {
            known = false;
            return true;
        }
        if (!parseChoice(value, {{"root", 0}, {"owner", 1}}, i)) return bad("target");
        (name == "memberTarget" ? v.memberToOwner : v.selectorToOwner) = i == 1;
    } else if (name == "selector" && on(kKindButton)) {
        v.selector = value;
    } else if (name == "event" && on(kKindButton)) {
        if (!parseChoice(value,
                         {{"upInside", static_cast<int>(kControlEventTouchUpInside)},
                          {"down", static_cast<int>(kControlEventTouchDown)},
                          {"upOutside", static_cast<int>(kControlEventTouchUpOutside)}},
                         i))
            return bad("event");
        v.event = static_cast<unsigned>(i);
    } else if (name == "file" && on(kKindSubFile)) {
        if (value.empty()) return bad("file");
        v.file = value;
    } else if (on(kKindButton)) {
        // Reached only by button attributes that no earlier branch took. The name is compared with
        // each base name plus suffix: "title-disabled" matches "title" with "-disabled" and lands
        // under kControlStateDisabled, while the empty suffix matches plain "title".
        for (const auto& [suffix, state] : kStateSuffixes) {
            if (name == std::string("title") + suffix) {
                v.titles[state] = value;
                return true;
            }
            if (name == std::string("background") + suffix) {
                v.backgrounds[state] = value;
                return true;
            }
            if (name == std::string("titleColor") + suffix) {
                if (!parseColorText(value, c)) return bad("colour");
                v.titleColors[state] = c;
                return true;
            }
        }
        known = false;
    } else if (name == "background" && on(kKindEditBox)) {
        // Stored under the normal state because that is the entry applyKind() looks up for an edit
        // box.
        v.backgrounds[kControlStateNormal] = value;
    } else {
        known = false;
    }
    // Unknown attributes also end here: true only says that no value was malformed, so the caller
    // must look at `known` as well.
    return true;
}

// ---- phase 1: the whole document, checked

// Element nesting allowed in one read, sub-files included.
constexpr int kMaxElementDepth = 256;
// Elements allowed in one read, sub-files counted each time they are included: a file that includes
// others several times over would otherwise multiply its reads level by level.
constexpr size_t kMaxElements = 100000;

// Turns XML into an Element tree and stops at the first failure. A single Checker serves one read:
// loadFile() and element() call each other for sub-files, so the element count, the open files and
// the collected sources cover the whole tree. After a success, CheckedTrees::keep() moves the
// collected data out.
class Checker {
public:
    Failure failure;
    size_t elements = 0;
    std::vector<std::string> including;  // the files being read, outermost first
    // What a kept tree depends on: each file read with its text, each class named, and the lines the
    // check logged (repeated whenever the kept tree is used, so a read logs the same either way).
    // A file's stamp is taken before its text is read, so a write after the read changes it.
    struct Read {
        std::string name;
        std::string text;
        uint64_t stamp = 0;
    };
    std::vector<Read> sources;
    std::vector<std::string> classes;
    std::vector<std::string> notes;
    // The class of the read file's own root element, checked only when the read makes the root
    // with it (not when another class replaces it).
    std::string rootClass;
    bool checkRootClass = true;

    // `level` is the element nesting so far, sub-files included.
    std::unique_ptr<Element> loadFile(const std::string& file, int depth, int level = 0) {
        std::string xml;
        FileUtils* files = FileUtils::getInstance();
        const uint64_t stamp = files->contentStamp(file);
        if (!files->getData(file, xml)) {
            fail(file, 0, "cannot read the file");
            return nullptr;
        }
        // A file included several times is recorded once, with the text and stamp of its first
        // read.
        auto known = std::find_if(sources.begin(), sources.end(), [&](const Read& s) { return s.name == file; });
        if (known == sources.end()) sources.push_back(Read{file, xml, stamp});
        return loadText(xml, file, depth, level);
    }

    std::unique_ptr<Element> loadText(const std::string& xml, const std::string& file, int depth, int level = 0) {
        // `depth` counts sub-file nesting only, starting at 0 for the outermost file, while
        // `level` counts elements across files. The two limits are separate.
        if (depth > LayoutReader::kMaxNesting) {
            fail(file, 0, "sub-files nested too deeply");
            return nullptr;
        }
        // Entities are decoded, so "&amp;" in an attribute arrives as "&". The document lives only
        // for this call, which is why Element copies its strings.
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
            fail(file, doc.ErrorLineNum(), doc.ErrorName() ? doc.ErrorName() : "malformed XML");
            return nullptr;
        }
        const tinyxml2::XMLElement* root = doc.RootElement();
        if (!root || std::strcmp(root->Name(), "layout") != 0) {
            fail(file, root ? root->GetLineNum() : 0, "the root element is not <layout>");
            return nullptr;
        }
        const char* version = root->Attribute("version");
        if (!version || std::strcmp(version, "1") != 0) {
            fail(file, root->GetLineNum(), "unsupported layout version");
            return nullptr;
        }
        const tinyxml2::XMLElement* top = root->FirstChildElement();
        // Only elements count here, so comments and stray text around the single node element do
        // no harm.
        if (!top || top->NextSiblingElement()) {
            fail(file, root->GetLineNum(), "<layout> must hold exactly one node element");
            return nullptr;
        }
        including.push_back(file);
        auto e = element(top, file, depth, level);
        // Popped on success and failure alike. `including` then holds just the open files, so the
        // same sub-file may appear twice side by side without looking like a cycle.
        including.pop_back();
        return e;
    }

private:
    void fail(const std::string& file, int line, const std::string& reason) {
        // The first failure wins. The innermost call knows the cause best, and the callers above
        // it merely pass the null on.
        if (!failure.reason.empty()) return;
        failure = Failure{file, line, reason};
    }

    std::unique_ptr<Element> element(const tinyxml2::XMLElement* x, const std::string& file, int depth, int level) {
        // Deep trees are refused rather than recursed into without bound.
        if (level > kMaxElementDepth) {
            fail(file, x->GetLineNum(), "elements nested too deeply");
            return nullptr;
        }
        // Exactly kMaxElements elements pass and the next one is refused. A <subFile> counts as
        // one element, and the root it includes counts as another.
        if (++elements > kMaxElements) {
            fail(file, x->GetLineNum(), "too many elements");
            return nullptr;
        }
        auto it = kindNames().find(x->Name());
        if (it == kindNames().end()) {
            fail(file, x->GetLineNum(), std::string("unknown element <") + x->Name() + ">");
            return nullptr;
        }
        auto e = std::make_unique<Element>();
        e->kind = it->second;
        e->file = file;
        e->line = x->GetLineNum();
        for (const tinyxml2::XMLAttribute* a = x->FirstAttribute(); a; a = a->Next()) {
            bool known = true;
            std::string why;
            if (!readAttribute(e->kind, a->Name(), a->Value(), e->v, known, why)) {
                fail(file, e->line, why);
                return nullptr;
            }
            if (!known) {
                // A longer message is cut off at the buffer's size by snprintf.
                char line[512];
                std::snprintf(line, sizeof line, "LayoutReader: %s line %d: unknown attribute %s on <%s> ignored",
                              file.c_str(), e->line, a->Name(), x->Name());
                notes.emplace_back(line);
                // Passed through "%s" because file and attribute names may contain percent signs,
                // which would otherwise be read as format directives.
                log("%s", line);
            }
        }
        // Only the outermost file's top element qualifies. A sub-file's root arrives with depth
        // and level of at least 1 and has its class checked like any other element.
        const bool isRoot = depth == 0 && level == 0;
        // Recorded even when the check is skipped, so that a later read using the kept tree with
        // the root's own class can check it then.
        if (isRoot) rootClass = e->v.className;
        if (!e->v.className.empty() && (!isRoot || checkRootClass)) {
            if (!LoaderLibrary::shared()->loaderFor(e->v.className)) {
                fail(file, e->line, "unknown class " + e->v.className);
                return nullptr;
            }
            // The root's class is left out because a kept tree must remain usable when a caller
            // replaces that class, even if its loader is gone. readAs() checks it separately.
            if (!isRoot && std::find(classes.begin(), classes.end(), e->v.className) == classes.end())
                classes.push_back(e->v.className);
        }
        // applyKind() dereferences viewSize without testing it, so this refusal must stay.
        if (e->kind == kKindScrollView && !e->v.viewSize) {
            fail(file, e->line, "<scrollView> needs a viewSize");
            return nullptr;
        }
        if (e->kind == kKindSubFile) {
            if (e->v.file.empty()) {
                fail(file, e->line, "<subFile> needs a file");
                return nullptr;
            }
            if (x->FirstChildElement()) {
                fail(file, e->line, "<subFile> takes no children");
                return nullptr;
            }
            // Catches cycles such as a file including a second one that includes the first again.
            // Names are compared as written.
            if (std::find(including.begin(), including.end(), e->v.file) != including.end()) {
                fail(file, e->line, "sub-file " + e->v.file + " includes itself");
                return nullptr;
            }
            // Both counters go up: the included root is one sub-file deeper and one element deeper
            // than this one. The failure has already been recorded when null comes back.
            e->included = loadFile(e->v.file, depth + 1, level + 1);
            if (!e->included) return nullptr;
            return e;
        }
        for (const tinyxml2::XMLElement* c = x->FirstChildElement(); c; c = c->NextSiblingElement()) {
            auto child = element(c, file, depth, level + 1);
            if (!child) return nullptr;
            e->children.push_back(std::move(child));
        }
        return e;
    }
};

}  // namespace

// ---- phase 2: building

struct LayoutBuild {
    // Passed to load listeners; it belongs to the running read and is gone when that read returns.
    LayoutReader* reader = nullptr;
    // The caller's object that members and selectors may bind to. It may be null.
    Object* owner = nullptr;
    Failure failure;
    // The root element and the class that makes its node instead of its own (empty: its own).
    const Element* root = nullptr;
    std::string rootClass;

    // The root is recognised by address, so `root` must point to the same Element that is passed
    // to build(). Other elements, sub-file roots included, keep their own class.
    const std::string& classOf(const Element& e) const {
        return &e == root && !rootClass.empty() ? rootClass : e.v.className;
    }

    // One per file being built, so that a sub-file has a root of its own and does not see the
    // including file's.
    struct FileContext {
        Node* root = nullptr;  // the file's root node, once made
    };

    bool fail(const Element& e, const std::string& reason) {
        if (failure.reason.empty()) failure = Failure{e.file, e.line, reason};
        return false;
    }

    // Makes the node through the class's loader if there is a class, otherwise through the kind.
    // Returns null after recording a failure.
    Node* makeNode(const Element& e) {
        Node* n = nullptr;
        const std::string& className = classOf(e);
        if (!className.empty()) {
            // Looked up again at build time, because code run by earlier nodes may have changed
            // the registry since the check.
            NodeLoader* loader = LoaderLibrary::shared()->loaderFor(className);
            n = loader ? loader->createNode() : nullptr;
            if (!n) {
                fail(e, "the loader of " + className + " made no node");
                return nullptr;
            }
        } else {
            n = createOfKind(e.kind);
        }
        // applyKind() uses static_cast on the strength of this test. A loader that returns a node
        // of another kind must therefore end the build here. A null node fails as well.
        if (!isOfKind(n, e.kind)) {
            fail(e, "the node made for " + (className.empty() ? std::string("the element") : className) +
                        " is not of the element's kind");
            return nullptr;
        }
        return n;
    }

    // Tries the factory set under the kind's name, then falls back to the engine's node. Static,
    // so createNodeOfKind() can use it without a build.
    static Node* createOfKind(Kind k) {
        for (const auto& [name, kind] : kindNames()) {
            if (kind != k) continue;
            auto f = kindFactories().find(name);
            if (f != kindFactories().end() && f->second) {
                Node* n = f->second();
                // A factory's mistake is only logged and replaced by the default, whereas a class
                // loader's mistake fails the whole build in makeNode().
                if (isOfKind(n, k)) return n;
                log("LayoutReader: the factory of %s made a node of another kind; using the engine's", name.c_str());
            }
            break;
        }
        return defaultNodeOfKind(k);
    }

    // The cache is asked first and the sheet is loaded only after a miss. A frame already cached
    // under the name is thus used whatever sheet the element gives. Returns null if the frame is
    // still missing afterwards.
    static SpriteFrame* frameOf(const std::string& name, const std::optional<std::string>& sheet) {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        SpriteFrame* f = cache->spriteFrameByName(name);
        if (!f && sheet && !sheet->empty()) {
            cache->addSpriteFramesWithFile(*sheet);
            f = cache->spriteFrameByName(name);
        }
        return f;
    }

    // With a sheet the name is looked up as a sprite frame; without one it goes straight to
    // NineSliceSprite::create(). A missing background is logged and gives null, and the callers
    // then skip it, so the build goes on.
    static NineSliceSprite* backgroundOf(const Element& e, const std::string& name) {
        NineSliceSprite* bg = nullptr;
        if (e.v.sheet && !e.v.sheet->empty()) {
            if (SpriteFrame* f = frameOf(name, e.v.sheet)) bg = NineSliceSprite::createWithSpriteFrame(f);
        } else {
            bg = NineSliceSprite::create(name);
        }
        if (!bg) log("LayoutReader: %s line %d: background %s not found", e.file.c_str(), e.line, name.c_str());
        return bg;
    }

    // Sets only what was written, so a custom class keeps its own values for the rest. For a
    // <subFile> it runs on the included root after that root was built, letting the including file
    // override position, scale and so on.
    static void applyCommon(const Values& v, Node* n) {
        if (v.tag) n->setTag(*v.tag);
        if (v.anchor) n->setAnchorPoint(*v.anchor);
        if (v.pos) n->setPosition(*v.pos);
        // The overall scale comes before the per-axis ones so that these have the last word:
        // scale="2" with scaleX="3" calls setScale(2) and then setScaleX(3).
        if (v.scale) n->setScale(*v.scale);
        if (v.scaleX) n->setScaleX(*v.scaleX);
        if (v.scaleY) n->setScaleY(*v.scaleY);
        if (v.rotation) n->setRotation(*v.rotation);
        if (v.visible) n->setVisible(*v.visible);
    }

    // Needs a node that passed isOfKind() in makeNode(), as the casts below are unchecked. Missing
    // pictures, frames and fonts are logged and do not fail the build.
    void applyKind(const Element& e, Node* n) {
        const Values& v = e.v;
        switch (e.kind) {
            case kKindGradientLayer: {
                auto* g = static_cast<GradientLayer*>(n);
                // Gradient values are set even when not written, so these defaults replace
                // whatever a custom class chose when its node was created.
                g->setStartColor(v.startColor.value_or(kWhite));
                g->setStartOpacity(static_cast<uint8_t>(v.startOpacity.value_or(255)));
                g->setEndColor(v.endColor.value_or(kBlack));
                g->setEndOpacity(static_cast<uint8_t>(v.endOpacity.value_or(255)));
                g->setVector(v.vector.value_or(Point(0, -1)));
                break;
            }
            case kKindColorLayer:
                // The same holds for a colour layer: without attributes it becomes white and fully
                // opaque.
                n->setColor(v.color.value_or(kWhite));
                n->setOpacity(static_cast<uint8_t>(v.opacity.value_or(255)));
                break;
            case kKindSprite: {
                auto* s = static_cast<Sprite*>(n);
                // `frame` takes precedence. When both are written, `picture` is not tried even if
                // the frame cannot be found.
                if (v.frame) {
                    if (SpriteFrame* f = frameOf(*v.frame, v.sheet))
                        s->setDisplayFrame(f);
                    else
                        log("LayoutReader: %s line %d: frame %s not found", e.file.c_str(), e.line, v.frame->c_str());
                } else if (v.picture) {
                    if (!s->initWithFile(*v.picture))
                        log("LayoutReader: %s line %d: picture %s not found", e.file.c_str(), e.line,
                            v.picture->c_str());
                }
                if (v.flipX) s->setFlipX(*v.flipX);
                if (v.flipY) s->setFlipY(*v.flipY);
                break;
            }
            case kKindNineSlice: {
                auto* s = static_cast<NineSliceSprite*>(n);
                SpriteFrame* f = nullptr;
                if (v.frame) {
                    f = frameOf(*v.frame, v.sheet);
                    if (!f) log("LayoutReader: %s line %d: frame %s not found", e.file.c_str(), e.line, v.frame->c_str());
                } else if (v.picture) {
                    // A picture file is turned into a frame that covers the whole texture, so both
                    // sources share the code below.
                    if (Texture* t = TextureCache::getInstance()->addImage(*v.picture))
                        f = SpriteFrame::create(t, Rect(Point(), t->getContentSize()));
                    else
                        log("LayoutReader: %s line %d: picture %s not found", e.file.c_str(), e.line,
                            v.picture->c_str());
                }
                if (f) {
                    // The frame goes in before the insets, because the fallback insets are worked
                    // out from this frame's original size.
                    s->setSpriteFrame(f);
                    s->setInsets(v.insets.value_or(NineSliceSprite::defaultInsets(f->getOriginalSize())));
                } else if (v.insets) {
                    // With no new frame, written insets are applied to whatever the node already
                    // shows, such as a picture set up by its class.
                    s->setInsets(*v.insets);
                }
                break;
            }
            case kKindLabel: {
                auto* l = static_cast<TextLabel*>(n);
                // The label is initialised anew with defaults for what is missing: size 12, empty
                // dimensions, centred both ways. Text a custom class set beforehand is replaced.
                l->initWithString(v.text.value_or(""), v.font.value_or(""), v.fontSize.value_or(12),
                                  v.dimensions.value_or(Size()), v.hAlign.value_or(kTextAlignCenter),
                                  v.vAlign.value_or(kTextAlignMiddle));
                break;
            }
            case kKindBitmapLabel: {
                auto* l = static_cast<BitmapLabel*>(n);
                // The font must come before the string, which is set only if the label ends up
                // with a font. That may also be one the node's class had already given it.
                if (v.font && !l->setFntFile(*v.font))
                    log("LayoutReader: %s line %d: bitmap font %s unreadable; the label stays empty", e.file.c_str(),
                        e.line, v.font->c_str());
                if (l->getFont()) l->setString(v.text.value_or(""));
                break;
            }
            case kKindButton: {
                auto* b = static_cast<Button*>(n);
                if (v.font) b->setTitleFont(*v.font);
                if (v.fontSize) b->setTitleFontSize(*v.fontSize);
                // `text` is a second way to write the normal title. If both are present, `title`
                // wins.
                if (v.text && !v.titles.count(kControlStateNormal)) b->setTitleForState(*v.text, kControlStateNormal);
                for (const auto& [state, title] : v.titles) b->setTitleForState(title, state);
                for (const auto& [state, color] : v.titleColors) b->setTitleColorForState(color, state);
                for (const auto& [state, name] : v.backgrounds)
                    if (NineSliceSprite* bg = backgroundOf(e, name)) b->setBackgroundForState(bg, state);
                if (v.enabled) b->setEnabled(*v.enabled);
                if (v.selected) b->setSelected(*v.selected);
                // A button takes its size through setPreferredSize(), so it is left out of the
                // setContentSize() mask further down.
                if (v.size) b->setPreferredSize(*v.size);
                break;
            }
            case kKindScrollView: {
                auto* s = static_cast<ScrollView*>(n);
                // Always present here, since the Checker refuses a <scrollView> without it.
                s->setViewSize(*v.viewSize);
                // Without a containerSize the container is as large as the view.
                s->setContainerSize(v.containerSize.value_or(*v.viewSize));
                if (v.direction) s->setDirection(*v.direction);
                if (v.bounce) s->setBounceable(*v.bounce);
                // The offset moves the container, not the scroll view, whose own position comes
                // from `pos` in applyCommon().
                if (v.offset) s->getContainer()->setPosition(*v.offset);
                break;
            }
            case kKindEditBox: {
                auto* b = static_cast<EditBox*>(n);
                if (v.font) b->setFontName(*v.font);
                if (v.fontSize) b->setFontSize(*v.fontSize);
                if (v.placeholder) b->setPlaceHolder(*v.placeholder);
                if (v.maxLength) b->setMaxLength(*v.maxLength);
                if (v.inputMode) b->setInputMode(*v.inputMode);
                if (v.inputFlag) b->setInputFlag(*v.inputFlag);
                if (v.fontColor) b->setFontColor(*v.fontColor);
                if (v.placeholderColor) b->setPlaceholderFontColor(*v.placeholderColor);
                if (v.text) b->setText(*v.text);
                auto bg = v.backgrounds.find(kControlStateNormal);
                if (bg != v.backgrounds.end())
                    if (NineSliceSprite* s = backgroundOf(e, bg->second)) b->setBackground(s);
                if (v.enabled) b->setEnabled(*v.enabled);
                break;
            }
            default: break;
        }
        // Comes after the switch, so for a nine-slice the written size is set after the frame and
        // insets.
        if ((e.kind & (kKindNode | kLayers | kKindNineSlice | kKindEditBox)) && v.size) n->setContentSize(*v.size);
        // Pictures and labels change colour or opacity only if it was written, unlike the colour
        // layer with its fixed defaults above.
        if ((e.kind & (kPictures | kLabels)) != 0) {
            if (v.color) n->setColor(*v.color);
            if (v.opacity) n->setOpacity(static_cast<uint8_t>(*v.opacity));
        }
        applyCommon(v, n);
    }

    // "owner" gives the caller's owner, or the current file's root if there is none. "root" gives
    // the nearest custom ancestor, or the owner if there is none. The result can be null, which
    // bind() treats as nothing to bind to.
    Object* target(bool toOwner, Node* nearestCustom, const FileContext& ctx) const {
        if (toOwner) return owner ? owner : ctx.root;
        if (nearestCustom) return nearestCustom;
        return owner;
    }

    // Connects a node's member name and selector to their targets. A failed binding is logged and
    // the node stays in the tree, so a layout still loads when its code lacks a member.
    void bind(const Element& e, Node* n, Node* nearestCustom, const FileContext& ctx) {
        const Values& v = e.v;
        if (!v.member.empty()) {
            n->setLayoutName(v.member);
            // The reference is held while bindMember() runs the target's own code. A null target
            // makes the cast below give null.
            Ref<Object> t(target(v.memberToOwner, nearestCustom, ctx));
            auto* binder = dynamic_cast<MemberBinder*>(t.get());
            if (!binder || !binder->bindMember(v.member, n))
                log("LayoutReader: %s line %d: member %s not bound", e.file.c_str(), e.line, v.member.c_str());
        }
        if (!v.selector.empty()) {
            auto* control = dynamic_cast<Control*>(n);
            Ref<Object> t(target(v.selectorToOwner, nearestCustom, ctx));
            auto* resolver = dynamic_cast<SelectorResolver*>(t.get());
            // A target that resolves no selectors yields an empty handler, which leads to the log
            // line below.
            ControlHandler handler = resolver ? resolver->resolveSelector(v.selector) : ControlHandler();
            if (control && handler) {
                control->addHandler(std::move(handler), v.event);
                control->setBoundSelector(v.selector);
            }
            else
                log("LayoutReader: %s line %d: selector %s not bound", e.file.c_str(), e.line, v.selector.c_str());
        }
    }

    // Builds the element; null after a failure.
    Node* build(const Element& e, FileContext& ctx, Node* nearestCustom) {
        // A <subFile> contributes the included root itself rather than a wrapper node around it.
        if (e.kind == kKindSubFile) {
            FileContext sub;
            // Starts with no custom ancestor, so names inside the sub-file do not reach custom
            // nodes of the including file. Without one of their own they go to the owner.
            Node* n = build(*e.included, sub, nullptr);
            if (!n) return nullptr;
            applyCommon(e.v, n);
            // Uses the outer context: the name written on <subFile> binds in the including file,
            // in addition to any name the included root carries itself.
            bind(e, n, nearestCustom, ctx);
            return n;
        }
        Node* n = makeNode(e);
        if (!n) return nullptr;
        // Holds a reference while children are built and listeners run, before a parent has taken
        // the node.
        Ref<Node> keep(n);
        // Parents are made before children, so the first node of a file is its root.
        if (!ctx.root) ctx.root = n;
        applyKind(e, n);
        const bool isCustom = !classOf(e).empty();
        // Descendants bind to this node if it has a class, otherwise to the custom node further
        // up.
        Node* custom = isCustom ? n : nearestCustom;
        Node* parent = n;
        // A scroll view's children go into its container, so that they move when it scrolls.
        if (e.kind == kKindScrollView) parent = static_cast<ScrollView*>(n)->getContainer();
        for (const auto& c : e.children) {
            Node* child = build(*c, ctx, custom);
            if (!child) return nullptr;
            parent->addChild(child, 0);
        }
        if (isCustom) {
            // Called once the children are added and bound, so a listener can use its members. Its
            // own binding below and its addition to a parent come later. Nested listeners are told
            // before the ones around them.
            if (auto* listener = dynamic_cast<LoadListener*>(n)) listener->layoutDidLoad(n, reader);
        }
        // Passes the outer custom node, not `custom`: a node with a class is bound to an ancestor
        // or the owner, not to itself.
        bind(e, n, nearestCustom, ctx);
        return n;
    }
};

namespace {

// ---- checked trees, kept between reads
// A list builds each of its rows from the same file, hundreds of times in a row; reading, parsing and
// checking that file again for every row was most of the cost of a long list. The checked tree of a
// file is kept and used again only while every file it was read from still holds the same text and
// every class it names still has a loader (so a failed read still calls no loader). Only successful
// checks are kept.
//
// "Still holds the same text": a file whose lookup stamp is the one taken before it was read has not
// been written, replaced or removed since, which the file lookups know without asking the file
// system. Without a stamp (places that cannot be watched): a file that resolves to the same path with
// the same size and modification time, when that time was well before the file was read, cannot
// have been rewritten since (a rewrite moves the time on). A file changed shortly before it was read
// could be rewritten again within the clock's granularity, so its text is read and compared instead,
// as is a package entry's.
class CheckedTrees {
public:
    struct Source {
        std::string name;
        std::string text;
        std::string path;
        // Stays -1 if the path could not be checked with stat.
        off_t size = -1;
        struct timespec mtime {};
        bool settled = false;  // the time alone proves the text unchanged
        uint64_t stamp = 0;    // the lookup's stamp when the text was read, 0 for none
    };
    // Not modified after it has been stored. Readers share it through shared_ptr, so a build can
    // go on from an entry that was replaced or cleared in the meantime.
    struct Entry {
        std::shared_ptr<const Element> root;
        std::vector<Source> sources;
        std::vector<std::string> classes;
        std::vector<std::string> notes;
        // Not tested by find(), because it matters only to reads that keep the root's own class.
        std::string rootClass;
    };

    static CheckedTrees& shared() {
        static CheckedTrees trees;
        return trees;
    }

    // The kept entry of `file` if it still holds, else null.
    std::shared_ptr<const Entry> find(const std::string& file) {
        std::shared_ptr<const Entry> entry;
        {
            // The lock covers only the map lookup. The file checks below work on the copied
            // pointer, so slow disk access does not hold up other readers.
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_entries.find(file);
            if (it == m_entries.end()) return nullptr;
            entry = it->second;
        }
        for (const std::string& c : entry->classes)
            if (!LoaderLibrary::shared()->loaderFor(c)) return nullptr;
        // One changed sub-file is enough to reject the entry. It stays in the map until keep()
        // replaces it after the next successful check.
        for (const Source& source : entry->sources)
            if (!unchanged(source)) return nullptr;
        return entry;
    }

    // Moves the tree and the collected lists into a new entry, replacing an older one for the same
    // file. The checker's lists must not be used afterwards.
    std::shared_ptr<const Entry> keep(const std::string& file, std::unique_ptr<Element> root, Checker& checker) {
        auto entry = std::make_shared<Entry>();
        entry->root = std::move(root);
        for (auto& read : checker.sources) {
            Source source;
            source.name = std::move(read.name);
            source.stamp = read.stamp;
            if (source.stamp != 0) {  // the stamp alone tells: no text to compare
                entry->sources.push_back(std::move(source));
                continue;
            }
            source.text = std::move(read.text);
            source.path = FileUtils::getInstance()->fullPath(source.name);
            struct stat st {};
            // Only absolute paths are checked with stat. Anything else stays unsettled and has its
            // text compared on each use.
            if (!source.path.empty() && source.path[0] == '/' && ::stat(source.path.c_str(), &st) == 0) {
                source.size = st.st_size;
                source.mtime = st.st_mtim;
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                // The difference in whole seconds must exceed 2: a file written at second 97 and
                // checked at 100 counts as settled, one written at 98 does not.
                source.settled = std::chrono::duration_cast<std::chrono::seconds>(now).count() - st.st_mtim.tv_sec >
                                 kSettledSeconds;
            }
            entry->sources.push_back(std::move(source));
        }
        entry->classes = std::move(checker.classes);
        entry->notes = std::move(checker.notes);
        entry->rootClass = std::move(checker.rootClass);
        // Taken only now, when the file system work is done.
        std::lock_guard<std::mutex> lock(m_mutex);
        // A bound on what is kept: past it, start afresh rather than track use.
        if (m_entries.size() >= kMaxEntries && !m_entries.count(file)) m_entries.clear();
        // A new file arriving when 256 entries are kept finds the map just emptied; refreshing a
        // file already in it does not clear anything.
        m_entries[file] = entry;
        return entry;
    }

private:
    static constexpr size_t kMaxEntries = 256;
    static constexpr long kSettledSeconds = 2;

    // Goes from the cheapest proof to the dearest: the stamp, then path, size and time, then the
    // full text.
    static bool unchanged(const Source& source) {
        FileUtils* files = FileUtils::getInstance();
        if (source.stamp != 0) return files->contentStamp(source.name) == source.stamp;
        if (source.settled) {
            // The same name may by now resolve to another file, whose size and time would prove
            // nothing about the kept text.
            if (files->fullPath(source.name) != source.path) return false;
            struct stat st {};
            if (::stat(source.path.c_str(), &st) != 0) return false;
            // A mismatch is not yet a change: control falls through to the text comparison, so a
            // file rewritten with identical content still counts as unchanged.
            if (st.st_size == source.size && st.st_mtim.tv_sec == source.mtime.tv_sec &&
                st.st_mtim.tv_nsec == source.mtime.tv_nsec)
                return true;
        }
        std::string now;
        return files->getData(source.name, now) && now == source.text;
    }

    // Guards the map only; the entries themselves are constant.
    std::mutex m_mutex;
    // Keyed by the outermost file's name as the caller wrote it. Sub-files are tracked inside the
    // entry.
    std::unordered_map<std::string, std::shared_ptr<const Entry>> m_entries;
};

void logFailure(const Failure& failure) {
    log("LayoutReader: %s line %d: %s; nothing loaded", failure.file.c_str(), failure.line, failure.reason.c_str());
}

// Runs the second phase for both ways of reading. `build.rootClass` must be set beforehand if the
// root's class is to be replaced.
Node* buildChecked(const Element& root, Object* owner, LayoutReader* reader, LayoutBuild& build) {
    build.reader = reader;
    // classOf() compares against this address, so it must be the very element handed to build()
    // below.
    build.root = &root;
    build.owner = owner;
    LayoutBuild::FileContext ctx;
    // Holds the owner for the whole build, since binding and load callbacks run code that could
    // otherwise release it.
    Ref<Object> keepOwner(owner);
    Node* n = build.build(root, ctx, nullptr);
    if (!n) {
        logFailure(build.failure);
        return nullptr;
    }
    return n;
}

}  // namespace

// An empty root class means that the root keeps the class written in the file.
Node* LayoutReader::read(const std::string& file, Object* owner) { return readAs(file, std::string(), owner); }

Node* LayoutReader::readAs(const std::string& file, const std::string& rootClass, Object* owner) {
    // The replacing class is checked before the file is touched, because neither the Checker nor
    // the kept entry knows about it.
    if (!rootClass.empty() && !LoaderLibrary::shared()->loaderFor(rootClass)) {
        logFailure(Failure{file, 0, "unknown class " + rootClass + " for the root"});
        return nullptr;
    }
    std::shared_ptr<const CheckedTrees::Entry> entry = CheckedTrees::shared().find(file);
    if (entry) {
        // The kept tree may stem from a read that replaced the root's class and so skipped its
        // check. It is made up for here, and only when the root's own class will be used.
        if (rootClass.empty() && !entry->rootClass.empty() && !LoaderLibrary::shared()->loaderFor(entry->rootClass)) {
            logFailure(Failure{file, entry->root->line, "unknown class " + entry->rootClass});
            return nullptr;
        }
        for (const std::string& line : entry->notes) log("%s", line.c_str());
    } else {
        Checker checker;
        // With a replacing class, the file's own root class does not need a loader.
        checker.checkRootClass = rootClass.empty();
        auto root = checker.loadFile(file, 0);
        if (!root) {
            logFailure(checker.failure);
            return nullptr;
        }
        entry = CheckedTrees::shared().keep(file, std::move(root), checker);
    }
    // Lives on the stack, so a load listener may use the reader it receives during the callback
    // but must not store it.
    LayoutReader reader;
    reader.m_file = file;
    reader.m_owner = owner;
    LayoutBuild build;
    build.rootClass = rootClass;
    // `entry` keeps the tree alive during the build, even if a listener starts another read that
    // clears the kept entries.
    return buildChecked(*entry->root, owner, &reader, build);
}

// Builds from text already in memory. Nothing is kept or reused, so the text is checked on each
// call. `file` is used in messages and to detect a sub-file that includes it; sub-files themselves
// are still read by name.
Node* LayoutReader::readFromData(const std::string& xml, const std::string& file, Object* owner) {
    Checker checker;
    auto root = checker.loadText(xml, file, 0);
    if (!root) {
        logFailure(checker.failure);
        return nullptr;
    }
    LayoutReader reader;
    reader.m_file = file;
    reader.m_owner = owner;
    LayoutBuild build;
    return buildChecked(*root, owner, &reader, build);
}

// Sets or replaces the factory for a kind; an empty one removes it and brings the engine's own
// node back. The name is not checked: one that is not in kindNames() is stored but has no effect.
void LayoutReader::setKindFactory(const std::string& kind, KindFactory factory) {
    if (factory)
        kindFactories()[kind] = std::move(factory);
    else
        kindFactories().erase(kind);
}

void LayoutReader::resetKindFactories() { kindFactories().clear(); }

// Makes a bare node by kind name, using the same factories and fallback as a layout read but no
// class loader or attributes. Null for an unknown name and for "subFile", which has no node of its
// own.
Node* LayoutReader::createNodeOfKind(const std::string& kind) {
    auto it = kindNames().find(kind);
    if (it == kindNames().end() || it->second == kKindSubFile) return nullptr;
    return LayoutBuild::createOfKind(it->second);
}

}  // namespace engine
