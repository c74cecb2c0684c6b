// Account and settings: zone choice, the settings keys through the settings store, the remembered
// password in the protected store, the legacy key's migration and the log-to-file switch.
#include <gtest/gtest.h>

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "System/Player/User.h"
#include "engine/AudioPlayer.h"
#include "engine/CredentialStore.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "support/TempDir.h"

namespace {

// Exercises the account object together with the stores it reads and writes: which zone becomes
// current, which settings are applied and saved, and where the remembered password ends up. The
// user and the client are shared singletons that outlive a test, so the fixture clears them by
// hand. The settings and credential stores are destroyed instead, and the next getInstance()
// builds them anew. Persistence tests follow one path: write, restart(), then read back through
// new stores or straight from the file in the temporary directory.
S_GameZone zone(int id, const std::string& host, int state, const std::string& name = "z") {
    S_GameZone z;
    z.zoneId = id;
    z.zoneName = name;
    z.host = host;
    z.port = 7000 + id;
    z.state = state;
    return z;
}

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogRecorder::setEcho(false);
        // Stores left from an earlier test would still hold its values. The dir member is
        // constructed before SetUp runs, so stores created from here on find the new directory.
        engine::Settings::destroyInstance();
        engine::CredentialStore::destroyInstance();
        user = User::getInstance();
        ASSERT_NE(user, nullptr);
        user->reset();
        // reset() drops the current zone but keeps the zone list, so the list has to be emptied
        // separately.
        user->setGameZones({}, 0);
        user->accountName.clear();
        user->password.clear();
        AppConnect::client()->setLogToFile(false);
    }
    // The audio player is destroyed too, since applying settings changes its volumes and effects
    // switch.
    void TearDown() override {
        engine::Settings::destroyInstance();
        engine::CredentialStore::destroyInstance();
        engine::AudioPlayer::destroyInstance();
        AppConnect::client()->setLogToFile(false);
    }
    // A restart of the process as far as the stores go.
    void restart() {
        // Whatever is read after this must come from disk, not from memory. The User object is not
        // recreated, so tests that reload an account clear its fields themselves.
        engine::Settings::destroyInstance();
        engine::CredentialStore::destroyInstance();
        engine::AudioPlayer::destroyInstance();
    }
    // Holds the settings file for one test; Settings::filePath() begins with this path.
    support::TempDir dir;
    User* user = nullptr;
};

TEST_F(UserTest, ZoneChoice) {
    // In these rows state 5 means closed, while 0 and 1 count as open. A current zone that is
    // still listed with a host is kept; otherwise the last open entry is taken, and the first
    // entry if none is open.
    struct Case {
        const char* name;
        std::vector<S_GameZone> zones;
        int current;  // id of the zone current before the list, 0 for none
        int expected; // 0: no current zone
    } cases[] = {
        {"last open entry wins over the first", {zone(1, "a", 0), zone(2, "b", 5), zone(3, "c", 1)}, 0, 3},
        {"closed last entries are skipped", {zone(1, "a", 0), zone(2, "b", 1), zone(3, "c", 5)}, 0, 2},
        {"all closed takes the first", {zone(1, "a", 5), zone(2, "b", 5), zone(3, "c", 5)}, 0, 1},
        {"current zone still listed with a host stays", {zone(1, "a", 0), zone(4, "d", 0), zone(9, "x", 0)}, 4, 4},
        {"current zone listed without a host is replaced", {zone(4, "", 0), zone(5, "e", 0)}, 4, 5},
        {"current zone no longer listed is replaced", {zone(6, "f", 0), zone(7, "g", 5)}, 4, 6},
        {"empty list leaves none", {}, 0, 0},
    };
    for (const Case& c : cases) {
        user->reset();
        if (c.current) {
            // The host "old" marks the earlier value, so the check at the end of the loop can tell
            // whether the entry of the new list took its place.
            const S_GameZone z = zone(c.current, "old", 0);
            user->setLastGZone(&z);
        }
        // For the first row the list is zones 1, 2 and 3 with states 0, 5 and 1: searching from
        // the end, zone 3 is open and wins.
        user->setGameZones(c.zones, static_cast<int32_t>(c.zones.size()));
        EXPECT_EQ(user->zoneCount, static_cast<int32_t>(c.zones.size())) << c.name;
        EXPECT_EQ(user->zones().size(), c.zones.size()) << c.name;
        if (c.expected == 0) {
            EXPECT_EQ(user->currentZone(), nullptr) << c.name;
        } else {
            // A fatal assertion, because the lines below dereference the zone; it ends the whole
            // test, not just this row.
            ASSERT_NE(user->currentZone(), nullptr) << c.name;
            EXPECT_EQ(user->currentZone()->zoneId, c.expected) << c.name;
            EXPECT_EQ(user->currentZoneId, c.expected) << c.name;
            EXPECT_NE(user->currentZone()->host, "old") << c.name;  // the new list's entry
        }
    }
}

TEST_F(UserTest, LastZoneAndReset) {
    const S_GameZone z = zone(8, "h", 0);
    user->setLastGZone(&z);
    ASSERT_NE(user->lastZone(), nullptr);
    EXPECT_EQ(user->lastZone()->zoneId, 8);
    EXPECT_EQ(user->currentZone()->zoneId, 8);
    EXPECT_EQ(user->currentZoneId, 8);
    // A null zone is ignored and the current one stays.
    user->setLastGZone(nullptr);
    EXPECT_EQ(user->currentZone()->zoneId, 8);
    // Zone 8 is current and listed with a host, so it stays current until reset().
    user->setGameZones({zone(1, "a", 0), zone(8, "h", 0)}, 2);
    user->reset();
    EXPECT_EQ(user->currentZone(), nullptr);
    EXPECT_EQ(user->zones().size(), 2u);
    // The id survives reset() although no zone is current, so currentZoneId alone does not prove
    // that there is one.
    EXPECT_EQ(user->currentZoneId, 8);
}

TEST_F(UserTest, FirstStartAppliesAndStoresTheDefaults) {
    // With no "setted" key in the store the defaults are applied and also written.
    user->applyStoredGameSet();
    const S_GameSet& s = user->gameSet();
    EXPECT_EQ(s.musicOn, 1);
    EXPECT_EQ(s.effectOn, 1);
    EXPECT_EQ(s.annouceOn, 1);
    EXPECT_EQ(s.join, 0);
    EXPECT_EQ(s.musicVoice, 80);
    EXPECT_EQ(s.effeectVoice, 80);
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    // Volumes are stored as percentages and handed to the player as fractions: 80 becomes 0.8.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.8f);
    EXPECT_TRUE(audio->isEffectsOn());

    restart();
    engine::Settings* store = engine::Settings::getInstance();
    // Each fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_TRUE(store->getBool("setted", false));
    EXPECT_TRUE(store->getBool("musicOn", false));
    EXPECT_TRUE(store->getBool("effectOn", false));
    EXPECT_TRUE(store->getBool("annouceOn", false));
    EXPECT_FALSE(store->getBool("join", true));
    EXPECT_EQ(store->getInt("musicVoice", 0), 80);
    EXPECT_EQ(store->getInt("effeectVoice", 0), 80);
}

TEST_F(UserTest, StoredSettingsRoundTripAndAreNotRewritten) {
    // In order: music, effects, announcements, join, the two volumes, and whether to save.
    user->setGameSet(false, false, true, true, 30, 40, true);
    EXPECT_TRUE(AppConnect::client()->logToFile);
    restart();
    // Switched off by hand so that finding it on later proves the stored "join" value turned it
    // on.
    AppConnect::client()->setLogToFile(false);
    const std::string file = engine::Settings::filePath();
    // filePath() includes the temporary directory while dir.read() takes a path inside it, hence
    // the cut.
    const std::string before = dir.read(file.substr(dir.path().size()));
    user->applyStoredGameSet();
    const S_GameSet& s = user->gameSet();
    EXPECT_EQ(s.musicOn, 0);
    EXPECT_EQ(s.effectOn, 0);
    EXPECT_EQ(s.annouceOn, 1);
    EXPECT_EQ(s.join, 1);
    EXPECT_EQ(s.musicVoice, 30);
    EXPECT_EQ(s.effeectVoice, 40);
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.4f);
    EXPECT_FALSE(audio->isEffectsOn());
    EXPECT_TRUE(AppConnect::client()->logToFile);  // "join" sets the log-to-file switch
    // Applying a stored set must leave the file byte for byte as it was.
    EXPECT_EQ(dir.read(file.substr(dir.path().size())), before);
}

TEST_F(UserTest, KeysMissingFromAStoredSetReadTheirDefaults) {
    // Only the marker is present, so this counts as a stored set and the first-start defaults are
    // not used.
    engine::Settings::getInstance()->setBool("setted", true);
    user->applyStoredGameSet();
    const S_GameSet& s = user->gameSet();
    EXPECT_EQ(s.musicOn, 1);
    EXPECT_EQ(s.effectOn, 1);
    EXPECT_EQ(s.annouceOn, 1);
    EXPECT_EQ(s.join, 0);
    // A missing volume reads as 0 here, not as the 80 of a first start, while the missing switches
    // still read as on.
    EXPECT_EQ(s.musicVoice, 0);
    EXPECT_EQ(s.effeectVoice, 0);
    EXPECT_EQ(engine::Settings::getInstance()->getString("account", "-"), "-");
}

TEST_F(UserTest, JoinSwitchFollowsEverySet) {
    // The last argument is false, so the switch changes at once but nothing is saved.
    user->setGameSet(true, true, true, true, 1, 2, false);
    EXPECT_TRUE(AppConnect::client()->logToFile);
    user->setGameSet(true, true, true, false, 1, 2, false);
    EXPECT_FALSE(AppConnect::client()->logToFile);
    // Without save nothing reaches the store.
    restart();
    EXPECT_FALSE(engine::Settings::getInstance()->getBool("setted", false));
}

TEST_F(UserTest, PasswordLivesOnlyInTheProtectedStore) {
    user->accountName = "hero01";
    user->password = "s3cret!";
    // The name goes to the settings file and the password to the credential store, filed under the
    // account name.
    ASSERT_TRUE(user->saveRememberedAccount());
    restart();
    const std::string settingsFile = engine::Settings::filePath().substr(dir.path().size());
    // The raw file text is searched, which would also find the password under some other key.
    EXPECT_EQ(dir.read(settingsFile).find("s3cret!"), std::string::npos);
    EXPECT_NE(dir.read(settingsFile).find("hero01"), std::string::npos);
    EXPECT_EQ(engine::Settings::getInstance()->getString("password", "none"), "none");

    // The user object lived through restart(), so without clearing it the load could pass on old
    // values.
    user->accountName.clear();
    user->password.clear();
    user->loadRememberedAccount();
    EXPECT_EQ(user->accountName, "hero01");
    EXPECT_EQ(user->password, "s3cret!");
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("hero01"), "s3cret!");
}

TEST_F(UserTest, LegacyPasswordIsMovedOutOfTheSettingsFile) {
    engine::Settings* store = engine::Settings::getInstance();
    store->setString("account", "old_user");
    store->setString("password", "legacy-pw");
    // Puts the old layout on disk before the restart, so that the load meets it as a file from an
    // earlier run.
    ASSERT_TRUE(store->flush());
    restart();

    // The load itself performs the move; no separate call is needed.
    user->loadRememberedAccount();
    EXPECT_EQ(user->accountName, "old_user");
    EXPECT_EQ(user->password, "legacy-pw");

    // The second restart shows that both halves of the move reached disk: the key is gone from the
    // settings and the password is in the credential store.
    restart();
    const std::string settingsFile = engine::Settings::filePath().substr(dir.path().size());
    EXPECT_EQ(dir.read(settingsFile).find("legacy-pw"), std::string::npos);
    EXPECT_EQ(engine::Settings::getInstance()->getString("password", "none"), "none");
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("old_user"), "legacy-pw");
}

TEST_F(UserTest, LegacyPasswordWithoutAnAccountIsDropped) {
    engine::Settings* store = engine::Settings::getInstance();
    store->setString("password", "orphan");
    ASSERT_TRUE(store->flush());
    restart();
    // The credential store files passwords by account name. With no name there is no key to use,
    // so the password is neither kept in memory nor left in the settings.
    user->loadRememberedAccount();
    EXPECT_TRUE(user->password.empty());
    restart();
    EXPECT_EQ(engine::Settings::getInstance()->getString("password", "none"), "none");
}

}  // namespace
