// The demo update service's battle files: the sample stages' music under the resource base the
// update reply names.
#include <gtest/gtest.h>
#include <httplib.h>

#include "DemoBattleFiles.h"
#include "DemoServer.h"
#include "Process/UpdateReply.h"

namespace {

// The first test feeds `stageMusic` a small table and expects a set of file names: `0`, `0.0` and
// a name without `.mp3` are dropped, as are names containing a slash, and the repeated `bgm_1.mp3`
// appears once. The second starts a real server and follows the update reply to the files.
TEST(DemoBattleFiles, StageMusicTakesNamedSoundsOnly) {
    const std::string table =
        "<item><battle_sound>bgm_1.mp3</battle_sound><story_sound>story_1.mp3</story_sound></item>"
        "<item><battle_sound>0</battle_sound><story_sound>0.0</story_sound></item>"
        "<item><battle_sound>bgm</battle_sound><story_sound>../up.mp3</story_sound></item>"
        "<item><battle_sound>bgm_1.mp3</battle_sound><story_sound>a/b.mp3</story_sound></item>";
    EXPECT_EQ(demo::stageMusic(table), (std::set<std::string>{"bgm_1.mp3", "story_1.mp3"}));
}

TEST(DemoBattleFiles, TheResourceBaseServesTheSampleStagesMusic) {
    demo::S_DemoSettings s;
    // Port 0 lets the system pick a free port, so the real one must be read from `updatePort()`
    // after the start.
    s.gamePort = 0;
    s.updatePort = 0;
    demo::DemoServer server(s);
    ASSERT_TRUE(server.start());
    httplib::Client http("127.0.0.1", server.updatePort());
    auto check = http.Get("/update?version=1");
    ASSERT_TRUE(check);
    S_UpdateReply reply;
    ASSERT_TRUE(parseUpdateReply(check->body, reply));
    const std::string prefix = "http://127.0.0.1:" + std::to_string(server.updatePort());
    // `rfind` with position 0 is a starts-with test; what follows the prefix is the path requested
    // below.
    ASSERT_EQ(reply.resourceBase.rfind(prefix, 0), 0u);
    const std::string base = reply.resourceBase.substr(prefix.size());
    struct Case {
        const char* name;
        int status;
    };
    // `bgm_1xmp3` checks that the dot in a name is matched literally.
    for (const Case c : {Case{"bgm_1.mp3", 200}, Case{"bgm_2.mp3", 200}, Case{"story_1.mp3", 200},
                         Case{"bgm_1xmp3", 404}, Case{"sound_10008.mp3", 200}, Case{"other.mp3", 404}}) {
        auto res = http.Get(base + "/" + c.name);
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name;
        if (c.status == 200) {
            EXPECT_FALSE(res->body.empty());
        }
    }
    server.stop();
}

}  // namespace
