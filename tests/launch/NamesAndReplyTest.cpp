// Outside names and addresses, and the update reply's fields.
#include <gtest/gtest.h>

#include "Platform/SafeNames.h"
#include "Process/UpdateReply.h"

// The check judges the text of the name, not the place it resolves to: "a/.." is refused although
// it would end up inside the start directory. Empty and "." components, backslashes, colons and
// line breaks are refused as well, since other systems could read them as separators or drives.
TEST(SafeNames, RelativePaths) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"a.png", true},          {"dir/a.png", true},     {"a/b/c.xml", true},   {"", false},
        {"/etc/passwd", false},   {"../a", false},         {"a/../../b", false},  {"a/..", false},
        {"a\\b", false},          {"C:/x", false},         {"c:x", false},        {"a//b", false},
        {"./a", false},           {"a\nb", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlainRelativePath(c.name), c.ok) << c.name;
}

// The scheme must be http or https in either case, followed by a host. The port rows sit on both
// sides of the limits: 0 and 65536 fail, 65535 passes, and a colon with no digits or with a letter
// among them fails. User names before the host, spaces and backslashes are refused too.
TEST(SafeNames, WebAddresses) {
    struct Case {
        const char* address;
        bool ok;
    } cases[] = {
        {"http://127.0.0.1:8080/update", true}, {"https://res.example.com/a/b.zip", true},
        {"HTTP://host", true},                  {"http://host?x=1", true},
        {"http://[::1]:80/x", true},            {"ftp://host/x", false},
        {"file:///etc/passwd", false},          {"http://", false},
        {"http://host:0/", false},              {"http://host:65536/", false},
        {"http://host:65535/", true},           {"http://host:/", false},
        {"http://ho st/", false},               {"http://user@host/", false},
        {"http://host\\x", false},              {"javascript:alert(1)", false},
        {"http://-host/", false},               {"http://host:8o/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSafeWebAddress(c.address), c.ok) << c.address;
}

TEST(UpdateReply, FieldsWithPackages) {
    S_UpdateReply r;
    // Counted from 0, field 6 holds the number of package fields that follow, not the number of
    // packages: 4 means two pairs of address and size. The resource number, login host, login port
    // and registration address come after the pairs, and the closing line break does not become
    // part of the last field.
    ASSERT_TRUE(parseUpdateReply("1.0.1,0,http://store/x,http://res/b,http://pay/n,http://log/u,4,"
                                 "http://res/p1.zip,120,http://res/p2.zip,-5,80,10.0.0.2,7001,http://reg/r\r\n",
                                 r));
    EXPECT_EQ(r.newestVersion, "1.0.1");
    EXPECT_FALSE(r.forced);
    EXPECT_EQ(r.resourceBase, "http://res/b");
    EXPECT_EQ(r.logAddress, "http://log/u");
    ASSERT_EQ(r.packageCount, 2);
    EXPECT_EQ(r.packages[0].address, "http://res/p1.zip");
    EXPECT_EQ(r.packages[0].sizeKb, 120);
    EXPECT_EQ(r.packages[1].sizeKb, 0);  // a negative size counts as 0
    EXPECT_EQ(r.newResourceNumber, 80);
    EXPECT_EQ(r.loginHost, "10.0.0.2");
    EXPECT_EQ(r.loginPort, 7001);
    EXPECT_EQ(r.registAddress, "http://reg/r");
}

// The package count is half of field 6, rounded down, with negative values taken as none: 5 gives
// 2, 1 gives 0 and -3 gives 0.
TEST(UpdateReply, PackageCountRules) {
    struct Case {
        const char* field6;
        const char* packages;
        int count;
    } cases[] = {{"5", "a,1,b,2,", 2}, {"-3", "", 0}, {"0", "", 0}, {"1", "", 0}, {"2", "a,7,", 1}};
    for (const Case& c : cases) {
        // The value 77 follows the packages directly, so reading it back proves that exactly two
        // fields per package were consumed. For "5" that is four fields; taking five would swallow
        // the 77.
        std::string body = std::string("1,0,,,,,") + c.field6 + "," + c.packages + "77,h,1,";
        S_UpdateReply r;
        ASSERT_TRUE(parseUpdateReply(body, r)) << body;
        EXPECT_EQ(r.packageCount, c.count) << body;
        EXPECT_EQ(r.newResourceNumber, 77) << body;
        EXPECT_EQ(r.registAddress, "") << body;  // the text after the last comma, even when empty
    }
}

// A reply needs eleven fields plus two for each announced package. With four package fields
// announced and two present, the later fields no longer line up and the reply is refused as a
// whole.
TEST(UpdateReply, MalformedRepliesFail) {
    const char* bodies[] = {
        "",                                   // empty
        "\r\n",                               // only line breaks
        "1,0,,,,,0,77,h,1",                   // 10 fields
        "1,0,,,,,4,a,1,77,h,1,",              // 2 packages announced, 1 given
        "1,0,,,,,x,77,h,1,",                  // non-numeric count
        "1,0,,,,,2,a,1k,77,h,1,",             // non-numeric size
        "1,0,,,,,0,seven,h,1,",               // non-numeric resource number
        "1,0,,,,,0,77,h,port,",               // non-numeric port
        "1,0,,,,,0,77,h,70000,",              // port out of range
        "1,0,,,,,99999999999,77,h,1,",        // count overflows
        "1,0,,,,,100000,77,h,1,",             // far too many packages
    };
    for (const char* body : bodies) {
        S_UpdateReply r;
        // The marker shows that a failed parse leaves the caller's struct as it was. Several of
        // these bodies go wrong only in a late field, so the parser must not store the version
        // before the rest is accepted.
        r.newestVersion = "untouched";
        EXPECT_FALSE(parseUpdateReply(body, r)) << body;
        EXPECT_EQ(r.newestVersion, "untouched") << body;
    }
}
