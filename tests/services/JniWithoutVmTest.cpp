// Without a Java VM every lookup fails and every call is skipped with an empty result.
#include <gtest/gtest.h>

#include "engine/Jni.h"
#include "engine/Log.h"

namespace jni = engine::jni;

// The handles from failed lookups are passed on to the calls on purpose: a call has to notice the
// empty handle and return its type's zero value, namely an empty string, 0, false, 0.0f or an
// empty object.
TEST(JniWithoutVm, EveryLookupFailsAndCallsAreSkipped) {
    engine::LogRecorder::setEcho(false);
    // An ASSERT, because the expectations below hold only while no VM is registered.
    ASSERT_EQ(jni::javaVM(), nullptr);
    EXPECT_EQ(jni::env(), nullptr);
    auto sd = jni::staticMethod("tavel/qorvin/vanu/JniGetSDDirectory", "getSdDirectory", "()Ljava/lang/String;");
    EXPECT_FALSE(sd);
    EXPECT_EQ(jni::callString(sd, nullptr), "");
    auto net = jni::method("tavel/qorvin/vanu/TavelAndroid", "checkNetworkState", "()I");
    EXPECT_EQ(jni::callInt(net, nullptr), 0);
    EXPECT_FALSE(jni::callBoolean(jni::method("tavel/qorvin/vanu/TavelAndroid", "initPayEnv", "()Z"), nullptr));
    EXPECT_EQ(jni::callFloat(jni::staticMethod("tavel/qorvin/vanu/FileUtils", "getUnZipProcess", "()F"), nullptr), 0.0f);
    EXPECT_FALSE(jni::callObject(jni::staticMethod("tavel/qorvin/vanu/TavelAndroid", "getActivity", "()Ljava/lang/Object;"), nullptr));
    // A void call has no result to compare, so the check is that the test gets past this
    // statement.
    jni::callVoid(jni::method("tavel/qorvin/vanu/TavelAndroid", "openUrl", "(Ljava/lang/String;)V"), nullptr,
                  std::string("http://example.invalid/"));
    EXPECT_FALSE(jni::registerNatives("tavel/qorvin/vanu/TavelAndroid", nullptr, 0));
}

TEST(JniStrings, Utf8AndUtf16RoundTripKeepsFourByteCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},                      // é
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},  // 中文
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},        // 😀 (a surrogate pair)
        {"a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z"},
        {std::string("x\0y", 3), std::u16string(u"x\0y", 3)},  // NUL stays (modified UTF-8 would change it)
    };
    for (const auto& c : cases) {
        // Both directions are compared with literals rather than chained, so an error mirrored in
        // the two converters can't cancel itself out.
        EXPECT_EQ(jni::utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(jni::utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

// The decoder emits one U+FFFD per rejected byte, not one per broken sequence: ED A0 80 gives
// three. Valid neighbours survive, as a and z do around the stray 80.
TEST(JniStrings, InvalidInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\x80z", u"a\uFFFDz"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // an encoded surrogate
        {"\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},    // cut short
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(jni::utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(jni::utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
    // The literals are split because a hex escape swallows each hex digit that follows, and a is
    // one.
    EXPECT_EQ(jni::utf16ToUtf8(u"\xDC00" u"a"), "\xEF\xBF\xBD" "a");
}
