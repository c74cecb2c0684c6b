// What the generator finds in layouts and its table: names, sheets and the sizes they get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureList.h"
#include "support/TempDir.h"

using picturegen::PictureList;
using picturegen::S_PictureSize;

namespace {

// Wraps the elements under test in a one-layer document, so each case spells out only what matters
// to it. The layer's own size attribute must not reach any picture: an unsized sprite inside it
// still comes out at 64x64.
std::string layout(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\">\n<layer class=\"X\" size=\"960,640\">\n" +
           body + "\n</layer>\n</layout>\n";
}

// One row for both kinds of result, so that a single list can hold pictures and sheet frames side
// by side.
struct Expected {
    std::string sheet;  // "" for a single picture
    std::string name;
    int width;
    int height;
};

// Flattens a list into rows: single pictures first, then the frames sheet by sheet, in the order
// the containers iterate. Expected rows have to be written in that same order, because they are
// compared as one text and a swapped pair would fail.
std::vector<Expected> everything(const PictureList& list) {
    std::vector<Expected> out;
    for (const auto& [name, e] : list.pictures()) out.push_back({"", name, e.size.width, e.size.height});
    for (const auto& [sheet, s] : list.sheets())
        for (const auto& [name, e] : s.frames) out.push_back({sheet, name, e.size.width, e.size.height});
    return out;
}

std::string describe(const std::vector<Expected>& v) {
    std::string s;
    for (const auto& e : v)
        s += (e.sheet.empty() ? "" : e.sheet + ":") + e.name + " " + std::to_string(e.width) + "x" +
             std::to_string(e.height) + "; ";
    return s;
}

// The body holds bare elements; the test wraps them with layout() before they are read.
struct LayoutCase {
    const char* what;
    std::string body;
    std::vector<Expected> expected;  // pictures by name, then sheets by name and their frames by name
};

}  // namespace

TEST(PictureList, NamesAndSizesFromLayoutElements) {
    // Two cases are worth tracing. The size 120.5,40 becomes 121x40, since only the fractional
    // side is rounded up. In the repeated a.png case the unsized sprite does not fix the default:
    // the following 100,50 is taken, 200,200 comes too late, and the last unsized use changes
    // nothing.
    const LayoutCase cases[] = {
        {"sprite picture without a size gets the default", R"(<sprite picture="a.png" pos="1,1"/>)",
         {{"", "a.png", 64, 64}}},
        {"a sprite takes no size attribute", R"(<sprite picture="a.png" size="300,300"/>)", {{"", "a.png", 64, 64}}},
        {"nineSlice picture at its preferred size, decimals round up",
         R"(<nineSlice picture="board.png" size="120.5,40" insets="4,4,4,4"/>)", {{"", "board.png", 121, 40}}},
        {"button backgrounds of every state are pictures at the button's size",
         R"(<button background="b1.png" background-highlighted="b2.png" background-disabled="b3.png"
                    background-selected="b4.png" size="160,56" title="t"/>)",
         {{"", "b1.png", 160, 56}, {"", "b2.png", 160, 56}, {"", "b3.png", 160, 56}, {"", "b4.png", 160, 56}}},
        {"button backgrounds with a sheet are frames of it",
         R"(<button sheet="current03.plist" background="bt-selectone1.png" background-disabled="bt-selectone2.png"
                    size="100,40"/>)",
         {{"current03.plist", "bt-selectone1.png", 100, 40}, {"current03.plist", "bt-selectone2.png", 100, 40}}},
        {"sprite and nineSlice frames go into their sheets",
         R"(<sprite frame="icon-gold.png" sheet="current-icon.plist"/>
            <nineSlice frame="board.png" sheet="current02.plist" size="720,480"/>)",
         {{"current-icon.plist", "icon-gold.png", 64, 64}, {"current02.plist", "board.png", 720, 480}}},
        {"a frame wins over a picture on the same element", R"(<sprite frame="f.png" sheet="s.plist" picture="p.png"/>)",
         {{"s.plist", "f.png", 64, 64}}},
        {"nested children count; labels, sub-files and plain nodes name nothing",
         R"(<node size="10,10"><scrollView viewSize="600,300"><sprite picture="deep.png"/>
              <subFile file="option-item.ccbi"/></scrollView>
              <label text="x" font="Helvetica"/><bitmapLabel font="num_white.fnt" text="1"/></node>)",
         {{"", "deep.png", 64, 64}}},
        {"the first size given holds; a later use without one keeps it",
         R"(<sprite picture="a.png"/><nineSlice picture="a.png" size="100,50"/>
            <nineSlice picture="a.png" size="200,200"/><sprite picture="a.png"/>)",
         {{"", "a.png", 100, 50}}},
        {"names in sub-folders are kept", R"(<sprite picture="ui/a.png"/>)", {{"", "ui/a.png", 64, 64}}},
    };
    for (const LayoutCase& c : cases) {
        PictureList list;
        EXPECT_TRUE(list.addLayoutText(layout(c.body), "case.ccbi")) << c.what;
        // Called once all input has been added and before the results are read, as the table may
        // come after the layout it affects.
        list.finish();
        const std::vector<Expected> got = everything(list);
        EXPECT_EQ(describe(got), describe(c.expected)) << c.what;
        EXPECT_TRUE(list.errors().empty()) << c.what << ": " << (list.errors().empty() ? "" : list.errors()[0]);
    }
}

TEST(PictureList, TableSizesReplaceLayoutSizesInEitherOrder) {
    const std::string l = layout(R"(<nineSlice picture="a.png" size="100,50"/>
                                     <nineSlice frame="f.png" sheet="s.plist" size="100,50"/>)");
    // Both kinds of table line are covered, with sizes that differ from the layout's 100x50 so
    // that the winner is visible. The text after # must not be counted as extra fields.
    const std::string t = "picture a.png 30 20\nframe s.plist f.png 7 9   # trailing comment\n";
    for (bool tableFirst : {true, false}) {
        PictureList list;
        if (tableFirst) {
            ASSERT_TRUE(list.addTableText(t, "table"));
        }
        ASSERT_TRUE(list.addLayoutText(l, "a.ccbi"));
        if (!tableFirst) {
            ASSERT_TRUE(list.addTableText(t, "table"));
        }
        list.finish();
        EXPECT_EQ(describe(everything(list)), describe({{"", "a.png", 30, 20}, {"s.plist", "f.png", 7, 9}}))
            << (tableFirst ? "table first" : "layout first");
    }
}

TEST(PictureList, MalformedTableLinesAreReportedWithTheirLine) {
    // Each entry breaks one rule: too few or too many fields, a zero, negative, non-numeric or too
    // large side, an unknown first word, or a name that climbs out of the folder. A fraction such
    // as 1.5 is refused here, although layout sizes round fractions up.
    const char* bad[] = {
        "picture a.png 10",          "picture a.png 10 10 10", "picture a.png 0 10",  "picture a.png -1 10",
        "picture a.png 10 x",        "picture a.png 4097 10",  "frame s.plist f.png 10",
        "image a.png 10 10",         "picture a.png 1.5 10",   "picture ../a.png 10 10",
    };
    for (const char* line : bad) {
        PictureList list;
        // The bad line is the fourth: the comment, the blank line and the good entry come before
        // it. The reported number is right only if skipped lines are counted too.
        const std::string text = "# comment\n\npicture good.png 2 2\n" + std::string(line) + "\n";
        EXPECT_FALSE(list.addTableText(text, "code-pictures.txt")) << line;
        ASSERT_EQ(list.errors().size(), 1u) << line;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the source name and line number.
        EXPECT_EQ(list.errors()[0].rfind("code-pictures.txt:4: ", 0), 0u) << list.errors()[0];
        // A bad line makes the call return false but does not discard the entries read before it.
        EXPECT_EQ(list.pictures().count("good.png"), 1u) << line;
    }
}

TEST(PictureList, NamesThatWouldLeaveTheOutputFolderAreRefused) {
    // Covers parent steps at the start and in the middle, an absolute path, an empty or "." path
    // part, a trailing slash and the empty name.
    const char* names[] = {"../x.png", "/etc/x.png", "a//b.png", "./a.png", "a/../../b.png", "dir/", ""};
    for (const char* n : names) {
        EXPECT_FALSE(picturegen::isSafeName(n)) << n;
        PictureList list;
        EXPECT_FALSE(list.addLayoutText(layout(std::string("<sprite picture=\"") + n + "\"/>"), "a.ccbi")) << n;
        if (*n) {  // an empty sheet is no sheet at all
            EXPECT_FALSE(list.addLayoutText(layout(std::string("<sprite frame=\"f.png\" sheet=\"") + n + "\"/>"),
                                            "a.ccbi"))
                << n;
        }
        // The same list took both the picture and the sheet attempt, so these two checks show that
        // a refused name leaves no entry behind, not even a sheet for the harmless f.png.
        EXPECT_TRUE(list.pictures().empty()) << n;
        EXPECT_TRUE(list.sheets().empty()) << n;
    }
    EXPECT_TRUE(picturegen::isSafeName("ui/a.png"));
    // Two dots inside a longer name are allowed; it is ".." as a whole path part that is refused.
    EXPECT_TRUE(picturegen::isSafeName("a..b.png"));
}

TEST(PictureList, LayoutsAreFoundByTheirRootWhateverTheirName) {
    support::TempDir dir;
    const std::string res = dir.path() + "res/";
    dir.write("res/a.ccbi", layout(R"(<sprite picture="from-a.png"/>)"));
    dir.write("res/option-item", layout(R"(<sprite picture="from-option-item.png"/>)"));
    dir.write("res/ui/deep.ccbi", layout(R"(<sprite picture="from-deep.png"/>)"));
    // Well-formed XML with a picture attribute, but its root is not layout, so the name must not
    // be collected.
    dir.write("res/tables/hero_c.xml", "<root><hero picture=\"not-a-layout.png\"/></root>");
    dir.write("res/sheet.plist", "<plist version=\"1.0\"><dict/></plist>");
    // The length is given explicitly because the bytes end in two zeros; without it the string
    // would stop at the first zero, after 8 bytes.
    dir.write("res/junk.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    dir.write("res/pingbi.txt", "word\n");

    PictureList list;
    // True although the folder also holds a table, a plist, a binary file and plain text: files
    // that are not layouts are passed over, not reported as errors.
    EXPECT_TRUE(list.addLayoutsIn(res));
    EXPECT_EQ(describe(everything(list)),
              describe({{"", "from-a.png", 64, 64}, {"", "from-deep.png", 64, 64}, {"", "from-option-item.png", 64, 64}}));

    // A broken layout fails the scan and is named; the others still count.
    dir.write("res/broken.ccbi", "<?xml version=\"1.0\"?>\n<layout version=\"1\"><layer><sprite picture=\"x.png\">");
    // A fresh list, so the counts below come from this second scan alone.
    PictureList again;
    EXPECT_FALSE(again.addLayoutsIn(res));
    ASSERT_EQ(again.errors().size(), 1u);
    EXPECT_NE(again.errors()[0].find("broken.ccbi"), std::string::npos) << again.errors()[0];
    // The three intact layouts give one picture each; x.png from the broken one is not among them.
    EXPECT_EQ(again.pictures().size(), 3u);
}

TEST(PictureList, FramesWithoutASheetResolveOnlyThroughAListedSheet) {
    PictureList list;
    // A frame that names no sheet is not an error when the layout is read. Whether it resolves is
    // known only later, since the table line that lists held.png is added afterwards.
    ASSERT_TRUE(list.addLayoutText(layout(R"(<sprite frame="held.png"/><sprite frame="lost.png"/>)"), "a.ccbi"));
    ASSERT_TRUE(list.addTableText("frame main-ui.plist held.png 40 40\n", "table"));
    list.finish();
    ASSERT_EQ(list.unresolvedFrames().size(), 1u);
    EXPECT_NE(list.unresolvedFrames()[0].find("lost.png"), std::string::npos);
    // The entry also names the layout that used the frame, so the place to correct can be found.
    EXPECT_NE(list.unresolvedFrames()[0].find("a.ccbi:"), std::string::npos);
    // Nothing is invented for them: no sheet without a name.
    EXPECT_EQ(describe(everything(list)), describe({{"main-ui.plist", "held.png", 40, 40}}));
}

TEST(PictureList, RealArtInTheResourcesIsLeftAlone) {
    support::TempDir dir;
    // The contents are not a real image or sheet: a file of the same name is enough for the entry
    // to be dropped.
    dir.write("res/real.png", "art");
    dir.write("res/real-sheet.plist", "<plist/>");
    PictureList list;
    ASSERT_TRUE(list.addTableText("picture real.png 8 8\npicture made.png 8 8\nframe real-sheet.plist f.png 8 8\n"
                                  "frame made.plist g.png 8 8\n",
                                  "table"));
    // The two dropped are real.png and the real-sheet.plist entry, whose frame f.png goes with it
    // even though the file on disk lists no frames.
    EXPECT_EQ(list.dropNamesPresentIn(dir.path() + "res"), 2u);
    EXPECT_EQ(describe(everything(list)), describe({{"", "made.png", 8, 8}, {"made.plist", "g.png", 8, 8}}));
}

TEST(PictureList, LayoutSizeText) {
    // The size matters only where ok is true. Note the lower edge: 0.2 rounds up to 1 and is
    // accepted, while 0 is refused.
    struct Case {
        const char* text;
        bool ok;
        S_PictureSize size;
    } cases[] = {
        {"160,56", true, {160, 56}}, {" 10 , 20 ", true, {10, 20}}, {"0.2,1", true, {1, 1}},
        {"0,10", false, {}},        {"-5,10", false, {}},          {"10", false, {}},
        {"10,x", false, {}},        {"5000,10", false, {}},        {"nan,5", false, {}},
    };
    for (const Case& c : cases) {
        S_PictureSize s;
        EXPECT_EQ(picturegen::parseLayoutSize(c.text, s), c.ok) << c.text;
        // After a refusal the test makes no claim about what s holds.
        if (c.ok) {
            EXPECT_EQ(s, c.size) << c.text;
        }
    }
}
