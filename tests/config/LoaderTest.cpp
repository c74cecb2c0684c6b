/*
 * Checks the layer that turns XML files into rows, from number and text conversion up to the load
 * and retry of a whole table. Most conversions run through one list of cases, where a small probe
 * row is read by loadConfigRows and compared field by field. The other tests call CLoadXml,
 * xmlconv, replace_all and isPlainFileName directly, for input that a table row can't easily
 * express, such as null pointers or an embedded zero byte.
 */
#include <cmath>
#include <limits>

#include "Config/HeroTables.h"
#include "Config/LoadXml.h"
#include "ConfigTestSupport.h"

namespace {

// The initial values differ from what the loader gives for a missing element, which is 0 or an
// empty string. A field the loader failed to write would therefore show as -1 or "unset".
struct ProbeRow {
    int32_t n = -1;
    float f = -1;
    std::string s = "unset";
    int32_t fromFloat = -1;
};

// Ties each element name to the member it fills. "fi" is read as a float and then cut to an
// integer, so it takes other paths than "n".
const ConfigRowSpec<ProbeRow> kProbeRow = {
    I("n", &ProbeRow::n),
    F("f", &ProbeRow::f),
    S("s", &ProbeRow::s),
    FI("fi", &ProbeRow::fromFloat),
};

struct LoaderCase {
    const char* title;
    std::vector<std::vector<std::string>> groups;  // rows per group element
    std::vector<ProbeRow> expected;
};

class LoaderCases : public ConfigTest, public ::testing::WithParamInterface<LoaderCase> {};

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Expected rows list n, f, s and fromFloat in that order, and elements a row leaves out appear as
// 0 or "". For example, "<n>7.8</n>" gives {7, 0, "", 0}.
const LoaderCase kLoaderCases[] = {
    {"two group elements, first group's rows first",
     {{"<n>1</n>", "<n>2</n>"}, {"<n>3</n>"}},
     {{1, 0, "", 0}, {2, 0, "", 0}, {3, 0, "", 0}}},
    {"line break marker", {{"<s>上阵[n]武将</s>"}}, {{0, 0, "上阵\n武将", 0}}},
    {"two markers in a row", {{"<s>a[n][n]b</s>"}}, {{0, 0, "a\n\nb", 0}}},
    {"marker at the end", {{"<s>ab[n]</s>"}}, {{0, 0, "ab\n", 0}}},
    {"integer with a fraction", {{"<n>7.8</n>"}}, {{7, 0, "", 0}}},
    {"integer with trailing letters", {{"<n>12abc</n>"}}, {{12, 0, "", 0}}},
    {"integer without digits", {{"<n>abc</n>"}}, {{0, 0, "", 0}}},
    {"integer with spaces and sign", {{"<n>  -42</n>"}}, {{-42, 0, "", 0}}},
    {"integer limits", {{"<n>2147483647</n>", "<n>-2147483648</n>"}}, {{kMax, 0, "", 0}, {kMin, 0, "", 0}}},
    {"integer above the range saturates", {{"<n>99999999999999999999</n>"}}, {{kMax, 0, "", 0}}},
    {"integer below the range saturates", {{"<n>-2147483649</n>"}}, {{kMin, 0, "", 0}}},
    {"float", {{"<f>0.25</f>"}}, {{0, 0.25f, "", 0}}},
    {"float in exponent notation", {{"<f>1.5e2</f>"}}, {{0, 150.0f, "", 0}}},
    {"float to integer drops the fraction", {{"<fi>-3.5</fi>", "<fi>12.7</fi>"}}, {{0, 0, "", -3}, {0, 0, "", 12}}},
    {"float to integer of NaN is 0", {{"<fi>nan</fi>"}}, {{0, 0, "", 0}}},
    {"float to integer saturates", {{"<fi>1e30</fi>", "<fi>-1e30</fi>"}}, {{0, 0, "", kMax}, {0, 0, "", kMin}}},
    {"missing elements take defaults and the row is stored", {{"<other>5</other>"}}, {{0, 0, "", 0}}},
    {"empty elements take defaults", {{"<n></n><f/><s></s>"}}, {{0, 0, "", 0}}},
    {"white space is condensed", {{"<s>  two   words \n here </s>"}}, {{0, 0, "two words here", 0}}},
    {"only the first element of a name counts, order does not matter",
     {{"<s>x</s><n>4</n><n>5</n>"}},
     {{4, 0, "x", 0}}},
    {"entities are decoded", {{"<s>a &amp; b &lt;c&gt;</s>"}}, {{0, 0, "a & b <c>", 0}}},
};

TEST_P(LoaderCases, ReadsRows) {
    const LoaderCase& c = GetParam();
    writeFile("probe_c.xml", tableXml("probe", c.groups));
    CLoadXml loader;
    std::vector<ProbeRow> rows;
    // The loader takes the bare file name and finds it in the writable directory. It hands over
    // one row at a time, and the callback keeps a copy of each.
    ASSERT_TRUE(loadConfigRows(loader, "probe_c.xml", "probe", kProbeRow, [&](ProbeRow& r) { rows.push_back(r); }));
    // Stops the test on a wrong row count, as the loop below indexes both lists.
    ASSERT_EQ(rows.size(), c.expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].n, c.expected[i].n) << i;
        EXPECT_FLOAT_EQ(rows[i].f, c.expected[i].f) << i;
        EXPECT_EQ(rows[i].s, c.expected[i].s) << i;
        EXPECT_EQ(rows[i].fromFloat, c.expected[i].fromFloat) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Loader, LoaderCases, ::testing::ValuesIn(kLoaderCases),
                         [](const ::testing::TestParamInfo<LoaderCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the titles with their spaces can't be used. The number is
                             // the position in the list, from 0.
                             return "case" + std::to_string(info.index);
                         });

TEST_F(ConfigTest, OtherGroupsAndRowNamesAreIgnored) {
    // The 9 sits in another group and the 8 in a row element not called "item", so only the 1 may
    // come through.
    writeFile("probe_c.xml",
              "<root><other><item><n>9</n></item></other><probe><row><n>8</n></row><item><n>1</n></item></probe></root>");
    CLoadXml loader;
    std::vector<int32_t> seen;
    ASSERT_TRUE(loadConfigRows(loader, "probe_c.xml", "probe", kProbeRow, [&](ProbeRow& r) { seen.push_back(r.n); }));
    EXPECT_EQ(seen, std::vector<int32_t>{1});
}

TEST_F(ConfigTest, MissingOrBrokenFileLogsAndFails) {
    CLoadXml loader;
    // load_xml takes the full path, unlike loadConfigRows, and the log line repeats that path.
    EXPECT_EQ(loader.load_xml(writable() + "absent_c.xml"), nullptr);
    EXPECT_EQ(logLinesWith("load " + writable() + "absent_c.xml fail !!!!"), 1);

    // The item is still open when the probe closes, so the parser rejects the file although it can
    // be read.
    writeFile("broken_c.xml", "<config><probe><item><n>1</n></probe>");
    EXPECT_EQ(loader.load_xml(writable() + "broken_c.xml"), nullptr);
    EXPECT_EQ(logLinesWith("load " + writable() + "broken_c.xml fail !!!!"), 1);

    // An empty file has no root element and counts as a failed load too.
    writeFile("empty_c.xml", "");
    EXPECT_EQ(loader.load_xml(writable() + "empty_c.xml"), nullptr);
}

TEST_F(ConfigTest, GettersWithNullRowOrNameGiveDefaults) {
    writeFile("probe_c.xml", "<r><item a=\"7.9\" b=\"x[n]y\"><n>3</n></item></r>");
    CLoadXml loader;
    tinyxml2::XMLElement* root = loader.load_xml(writable() + "probe_c.xml");
    ASSERT_NE(root, nullptr);
    // The element points into the loaded document, so all reads are done before clear_element at
    // the end.
    const tinyxml2::XMLElement* item = root->FirstChildElement("item");
    EXPECT_EQ(CLoadXml::get_node_value_int(nullptr, "n"), 0);
    EXPECT_EQ(CLoadXml::get_node_value_int(item, nullptr), 0);
    EXPECT_EQ(CLoadXml::get_node_value_float(nullptr, "n"), 0.0f);
    EXPECT_EQ(CLoadXml::get_node_value_string(item, nullptr), "");
    EXPECT_EQ(CLoadXml::get_node_value_int(item, "n"), 3);
    // Attributes follow the same conversions as elements: "7.9" is cut to 7, and "[n]" becomes a
    // line break.
    EXPECT_EQ(CLoadXml::get_attribute_value_int(item, "a"), 7);
    EXPECT_FLOAT_EQ(CLoadXml::get_attribute_value_float(item, "a"), 7.9f);
    EXPECT_EQ(CLoadXml::get_attribute_value_string(item, "b"), "x\ny");
    EXPECT_EQ(CLoadXml::get_attribute_value_string(item, "absent"), "");
    loader.clear_element();
}

TEST_F(ConfigTest, FloatConversionNarrowsWithoutUndefinedBehaviour) {
    // 1e300 fits a double but not a float, so narrowing gives infinity with the sign kept.
    EXPECT_TRUE(std::isinf(xmlconv::toFloat("1e300")));
    EXPECT_TRUE(std::isinf(xmlconv::toFloat("-1e300")));
    EXPECT_TRUE(std::isnan(xmlconv::toFloat("nan")));
    EXPECT_EQ(xmlconv::toFloat("3.4028235e38"), std::numeric_limits<float>::max());
    // Values outside the target type are clamped to its nearest limit: -5 becomes 0 and 70000
    // becomes 65535. A plain cast would be undefined there.
    EXPECT_EQ(xmlconv::truncate<uint16_t>(-5.0f), 0);
    EXPECT_EQ(xmlconv::truncate<uint16_t>(70000.0f), 65535);
    EXPECT_EQ(xmlconv::truncate<int32_t>(std::numeric_limits<float>::infinity()), kMax);
}

TEST_F(ConfigTest, ReplaceAll) {
    struct Case {
        const char* source;
        const char* pattern;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"a.png.png", ".png", ".plist", "a.plist.plist"},
        {"aaa", "aa", "b", "ba"},  // left to right, never overlapping
        {"[n][n]", "[n]", "\n", "\n\n"},
        {"xyz", "q", "r", "xyz"},
        {"ab", "b", "bb", "abb"},  // replacement text is not scanned again
        {"", "a", "b", ""},
        {"abc", "", "x", "abc"},  // an empty pattern leaves the source as it is
    };
    // In "aaa" the first two letters become "b" and the search goes on behind them, so the last
    // "a" stays and the result is "ba".
    for (const Case& c : cases) EXPECT_EQ(replace_all(c.source, c.pattern, c.replacement), c.expected) << c.source;
}

TEST_F(ConfigTest, ReloadDataWritesItsTwoLines) {
    CLoadXml loader;
    // No such file was written, and both lines are still logged.
    loader.reload_data("hero_c.xml");
    EXPECT_EQ(logLinesWith("now reload data "), 1);
    EXPECT_EQ(logLinesWith("complete reload data "), 1);
}

TEST_F(ConfigTest, MissingFileMakesGetInstanceNullAndRetry) {
    EXPECT_EQ(ConfigHeros::getInstance(), nullptr);
    EXPECT_EQ(logLinesWith("load " + writable() + "hero_c.xml fail !!!!"), 1);
    EXPECT_EQ(ConfigHeros::getInstance(), nullptr);
    // A failed load is not remembered, so each call reads the file again and logs again. That is
    // what lets the call after writeTable succeed.
    EXPECT_EQ(logLinesWith("hero_c.xml fail"), 2);  // tried again

    writeTable("hero_c.xml", "hero", {el("id", 10001) + el("name", "赵云")});
    ConfigHeros* heroes = ConfigHeros::getInstance();
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(heroes->getHeroName(10001), "赵云");
    // Once loaded, the same object is returned.
    EXPECT_EQ(ConfigHeros::getInstance(), heroes);
}

TEST_F(ConfigTest, PlainFileNames) {
    for (const char* ok : {"a.plist", "35Actor_10001.plist", "battle_story_3_c.xml", "x"})
        EXPECT_TRUE(isPlainFileName(ok)) << ok;
    // The length of 3 keeps the zero byte inside the last name; built from a plain C string it
    // would end at "a", which is an accepted name. "a..b" is refused even without a separator,
    // while single dots inside a name are fine.
    for (const std::string& bad : {std::string(""), std::string("../a.plist"), std::string("a/b.plist"),
                                  std::string("a\\b"), std::string(".hidden"), std::string("a..b"),
                                  std::string("/etc/passwd"), std::string("a\0b", 3)})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

}  // namespace
