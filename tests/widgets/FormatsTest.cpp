// Text formats: geometry strings, property lists, the SAX reader, bitmap fonts and UTF-8.
#include <gtest/gtest.h>

#include <vector>

#include "support/WidgetFixtures.h"
#include "engine/BitmapFont.h"
#include "engine/GeometryText.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/SaxParser.h"
#include "engine/Utf8.h"
#include "engine/Value.h"

using namespace engine;

// Feeds short literal texts to the geometry, property list, SAX, bitmap font and UTF-8 readers and
// checks the exact values, the order of events, or the refusal. Tables hold the accepted and
// rejected spellings side by side. Parsed lists and fonts are autoreleased objects, so the tests
// that run without a WidgetEnv drain the pool as their last step and must not use the results
// after it.
TEST(GeometryText, ParsesAndRejects) {
    struct Case {
        const char* text;
        bool ok;
        Point p;
    };
    // Spaces are allowed around braces and numbers, and so is one leading plus, but not "+-1".
    // "inf" and "nan" are refused although the C library's number functions accept them, and so is
    // anything after the closing brace.
    const Case points[] = {
        {"{1,2}", true, {1, 2}},          {" { 1.5 , -2.25 } ", true, {1.5f, -2.25f}}, {"{+3,4}", true, {3, 4}},
        {"{1,2", false, {}},              {"1,2", false, {}},                        {"{1;2}", false, {}},
        {"{a,2}", false, {}},             {"{1,2}x", false, {}},                     {"{+-1,2}", false, {}},
        {"{inf,2}", false, {}},           {"{nan,1}", false, {}},                    {"", false, {}},
        {"{1,2,3}", false, {}},
    };
    for (const auto& c : points) {
        Point p;
        EXPECT_EQ(parsePoint(c.text, p), c.ok) << c.text;
        // parsePoint reports failure through its result, while pointFromString gives the zero
        // point, which a caller cannot tell from a valid "{0,0}".
        Point got = pointFromString(c.text);
        EXPECT_EQ(got, c.ok ? c.p : kPointZero) << c.text;
    }
    EXPECT_EQ(sizeFromString("{48, 32}"), Size(48, 32));
    // One number is not half a size: the whole result is zero, not (48, 0).
    EXPECT_EQ(sizeFromString("{48}"), kSizeZero);
    EXPECT_EQ(rectFromString("{{0,10},{48,32.5}}"), Rect(0, 10, 48, 32.5f));
    EXPECT_EQ(rectFromString(" { {1, 2} , {3, 4} } "), Rect(1, 2, 3, 4));
    EXPECT_EQ(rectFromString("{{1,2},{3,4}"), kRectZero);
    EXPECT_EQ(rectFromString("{1,2,3,4}"), kRectZero);
}

TEST(PropertyList, ReadsEveryKindInOrder) {
    LogRecorder::setEcho(false);
    const char* xml =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>b</key><string> two words </string>"
        "<key>a</key><integer>42</integer>"
        "<key>r</key><real>1.5</real>"
        "<key>t</key><true/><key>f</key><false/>"
        "<key>d</key><date>2024-01-01</date>"
        "<key>list</key><array><string>x</string><dict><key>k</key><string>v</string></dict></array>"
        "<key>b</key><string>replaced</string>"
        "<key>e</key><string/>"
        "</dict></plist>";
    auto* d = dynamic_cast<Dictionary*>(PropertyList::parse(xml));
    ASSERT_NE(d, nullptr);
    std::vector<std::string> keys = d->allKeys();
    // The key b occurs twice in the text. It keeps its first place in the order but takes the
    // later value, "replaced".
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "r", "t", "f", "d", "list", "e"}));
    EXPECT_EQ(d->stringForKey("b")->getString(), "replaced");
    // Scalars of every kind here are stored as strings and converted when asked: the integer and
    // real through intValue and floatValue, the booleans as "true" and "false", the date as
    // written.
    EXPECT_EQ(d->stringForKey("a")->intValue(), 42);
    EXPECT_FLOAT_EQ(d->stringForKey("r")->floatValue(), 1.5f);
    EXPECT_EQ(d->stringForKey("t")->getString(), "true");
    EXPECT_EQ(d->stringForKey("f")->getString(), "false");
    EXPECT_EQ(d->stringForKey("d")->getString(), "2024-01-01");
    EXPECT_EQ(d->stringForKey("e")->getString(), "");
    auto* list = dynamic_cast<Array*>(d->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(dynamic_cast<String*>(list->objectAtIndex(0))->getString(), "x");
    EXPECT_EQ(dynamic_cast<Dictionary*>(list->objectAtIndex(1))->stringForKey("k")->getString(), "v");
    // Whitespace inside strings is kept.
    d = dynamic_cast<Dictionary*>(PropertyList::parse("<plist><dict><key>s</key><string>  a  </string></dict></plist>"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->stringForKey("s")->getString(), "  a  ");
    AutoreleasePool::drainAll();
}

TEST(PropertyList, MalformedGivesNull) {
    LogRecorder::setEcho(false);
    // Each entry breaks one rule, among them a key without a value, a value without a key, two
    // keys in a row, an unknown element, a scalar or second root, and an element inside a string.
    const char* bad[] = {
        "",
        "not xml",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>x</string></dict></plist>",
        "<plist><dict><key>a</key><key>b</key><string/></dict></plist>",
        "<plist><dict><key>a</key><bogus/></dict></plist>",
        "<plist><string>root scalar</string></plist>",
        "<plist><dict/><dict/></plist>",
        "<plist><dict><key>a</key><string><b/></string></dict></plist>",
        "<plist><dict>",
    };
    for (const char* x : bad) {
        // Cleared for each input, so the count of one line below belongs to this parse alone. The
        // file name passed in is there to appear in that line.
        LogRecorder::clear();
        EXPECT_EQ(PropertyList::parse(x, "bad.plist"), nullptr) << x;
        ASSERT_EQ(LogRecorder::logLines().size(), 1u) << x;
        EXPECT_NE(LogRecorder::logLines()[0].find("bad.plist"), std::string::npos);
    }
    AutoreleasePool::drainAll();
}

TEST(PropertyList, FilesThroughTheValueClasses) {
    support::WidgetEnv env;
    env.writeFile("AcRes.plist", "<plist><dict><key>k</key><string>v</string></dict></plist>");
    env.writeFile("list.plist", "<plist><array><integer>1</integer></array></plist>");
    Dictionary* d = Dictionary::createWithContentsOfFile("AcRes.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->stringForKey("k")->getString(), "v");
    // The root has to match the class asked for: this file holds a dict, so reading it as an Array
    // gives null, just as a missing file does.
    EXPECT_EQ(Array::createWithContentsOfFile("AcRes.plist"), nullptr);
    ASSERT_NE(Array::createWithContentsOfFile("list.plist"), nullptr);
    EXPECT_EQ(Dictionary::createWithContentsOfFile("missing.plist"), nullptr);
}

namespace {

struct Recorder : SaxDelegate {
    std::vector<std::string> events;
    void startElement(const std::string& name, const SaxAttributes& attributes) override {
        std::string e = "<" + name;
        for (const auto& [k, v] : attributes) e += " " + k + "=" + v;
        events.push_back(e + ">");
    }
    void endElement(const std::string& name) override { events.push_back("</" + name + ">"); }
    void textHandler(const std::string& text) override { events.push_back("[" + text + "]"); }
};

}  // namespace

TEST(SaxParser, OneTextCallPerRunInOrder) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><a x=\"1\">\n  <b>one &amp; two &#x4E2D;</b>"
        "<c><![CDATA[<raw>]]> tail</c><?pi data?><d/>x<!-- split -->y</a>";
    Recorder r;
    ASSERT_TRUE(SaxParser::parseData(xml.data(), xml.size(), &r));
    // Entities, character references and CDATA join the text around them: &#x4E2D; becomes part of
    // "one & two 中", and "<raw>" merges with " tail". A comment does split a run, so x and y
    // arrive separately. Whitespace between elements is reported too, while the declaration and
    // the processing instruction give no event.
    std::vector<std::string> expected = {"<a x=1>", "[\n  ]", "<b>", "[one & two 中]", "</b>", "<c>", "[<raw> tail]",
                                         "</c>",    "<d>",     "</d>", "[x]",           "[y]",  "</a>"};
    EXPECT_EQ(r.events, expected);
}

TEST(SaxParser, MalformedIsFalseAfterEarlierEvents) {
    const std::string xml = "<a><b>text</b><c></a>";
    Recorder r;
    EXPECT_FALSE(SaxParser::parseData(xml.data(), xml.size(), &r));
    // The error shows up at </a>, while c is still open. By then the delegate has received <a>,
    // <b>, the text and </b>, so a caller has to discard partial results itself.
    ASSERT_GE(r.events.size(), 4u);
    EXPECT_EQ(r.events[0], "<a>");
    EXPECT_EQ(r.events[3], "</b>");
    Recorder none;
    EXPECT_FALSE(SaxParser::parse("no-such-file.xml", &none));
    EXPECT_TRUE(none.events.empty());
}

TEST(SaxParser, RefusesEntityExpansionBombs) {
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\">";
    std::string prev = "a";
    // Each new entity repeats the previous one ten times. Starting from 10 characters, nine rounds
    // would make j expand to 10^10 characters, so the parser has to refuse instead of building the
    // text.
    for (char n : std::string("bcdefghij")) {
        xml += std::string("<!ENTITY ") + n + " \"";
        for (int i = 0; i < 10; ++i) xml += "&" + prev + ";";
        xml += "\">";
        prev = std::string(1, n);
    }
    xml += "]><a>&j;</a>";
    Recorder r;
    EXPECT_FALSE(SaxParser::parseData(xml.data(), xml.size(), &r));
}

TEST(BitmapFont, ReadsTheUsedKeys) {
    LogRecorder::setEcho(false);
    BitmapFont* f = BitmapFont::parse(
        "info face=\"x y\" size=20\ncommon lineHeight=24 base=20 scaleW=64\r\npage id=0 file=\"num.png\"\n"
        "char id=48 x=1 y=2 width=10 height=20 xoffset=-1 yoffset=3 xadvance=11 page=0\n"
        "char id=20013 x=0 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=21 page=0\n"
        "kerning first=48 second=49 amount=-1\n",
        "fonts/num.fnt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lineHeight(), 24);
    EXPECT_EQ(f->base(), 20);
    ASSERT_EQ(f->pages().count(0), 1u);
    EXPECT_EQ(f->pages().at(0), "fonts/num.png");
    const BitmapGlyph* g = f->glyph('0');
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rect, Rect(1, 2, 10, 20));
    EXPECT_EQ(g->xOffset, -1);
    EXPECT_EQ(g->xAdvance, 11);
    EXPECT_EQ(f->measure("00"), Size(22, 24));
    // The first line is 11 + 21 = 32 wide and the second 11, so the width is 32; two lines of 24
    // make 48. Code point 20013 in the font is 中.
    EXPECT_EQ(f->measure("0x中\n0"), Size(32, 48));  // "x" has no glyph and is skipped
    EXPECT_EQ(BitmapFont::parse("char id=48 xadvance=3\n", "bad.fnt"), nullptr);
    AutoreleasePool::drainAll();
}

// Numbers beyond the int range neither wrap onto another page nor convert out of range.
TEST(BitmapFont, PageNumbersOutsideTheIntRangeAreIgnored) {
    LogRecorder::setEcho(false);
    // 4294967296 is 2^32 and would become page 0 if cut to 32 bits, overwriting num.png. Glyphs
    // with an unusable page number stay on page 0, while page 1 is kept for '2' although no page
    // line declares it.
    BitmapFont* f = BitmapFont::parse(
        "common lineHeight=24 base=20\npage id=0 file=\"num.png\"\npage id=4294967296 file=\"wrap.png\"\n"
        "page id=-4294967297 file=\"wrap2.png\"\n"
        "char id=48 xadvance=11 page=99999999999\nchar id=49 xadvance=11 page=-99999999999\nchar id=50 page=1\n",
        "num.fnt");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pages().size(), 1u);
    EXPECT_EQ(f->pages().at(0), "num.png");
    struct Case {
        uint32_t codePoint;
        int page;
    };
    for (const Case& c : {Case{'0', 0}, Case{'1', 0}, Case{'2', 1}}) {
        const BitmapGlyph* g = f->glyph(c.codePoint);
        ASSERT_NE(g, nullptr) << c.codePoint;
        EXPECT_EQ(g->page, c.page) << c.codePoint;
    }
    AutoreleasePool::drainAll();
}

TEST(Utf8, LeadLengthsAndCounts) {
    struct Case {
        std::string text;
        size_t chars;
    };
    // A stray byte counts as one character, and a cut sequence counts byte by byte, so "\xE4\xB8"
    // gives 2.
    const Case cases[] = {{"ab", 2}, {"é", 1}, {"中文", 2}, {"\xF0\x9F\x98\x80", 1}, {"\xFF", 1}, {"\xE4\xB8", 2}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(utf8Length(c.text), c.chars) << c.text;
    struct Decode {
        const char* what;
        std::string text;
        std::vector<uint32_t> codePoints;
    };
    // Bad input gives one U+FFFD per byte, so three overlong bytes give three. The surrogate row
    // splits its literal because a hex escape would otherwise take the following 'a' as another
    // digit.
    const Decode decodes[] = {
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {0xE9, 0x4E2D, 0x1F600}},
        {"overlong three bytes", "\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80" "a", {0xFFFD, 0xFFFD, 0xFFFD, 'a'}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"largest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"cut at the end", "a\xE4\xB8", {'a', 0xFFFD, 0xFFFD}},
    };
    for (const auto& d : decodes) {
        std::vector<uint32_t> got;
        // The loop has no increment: decodeUtf8 moves i itself, and it has to move on by at least
        // one byte for bad input too, or this would not end.
        for (size_t i = 0; i < d.text.size();) got.push_back(decodeUtf8(d.text, i));
        EXPECT_EQ(got, d.codePoints) << d.what;
    }
    EXPECT_EQ(utf8LeadLength('a'), 1u);
    EXPECT_EQ(utf8LeadLength(0xC3), 2u);
    EXPECT_EQ(utf8LeadLength(0xE4), 3u);
    EXPECT_EQ(utf8LeadLength(0xF0), 4u);
    // A continuation byte in lead position gets length 1, so a scan can step past it.
    EXPECT_EQ(utf8LeadLength(0x80), 1u);
}
