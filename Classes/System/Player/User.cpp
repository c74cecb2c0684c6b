/*
 * Keeps one shared account object with its sound and log settings, its game zones and the
 * remembered login. Settings go through setGameSet, which updates memory, the audio player and the
 * log switch together and writes to the store on request. The zone setters keep copies, with
 * currentZoneId following each newly chosen zone. The account name lives in the plain settings and
 * the password in the credential store, and an older plain password is moved across before the
 * login is read.
 */
#include "System/Player/User.h"

#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "engine/AudioPlayer.h"
#include "engine/CredentialStore.h"
#include "engine/Log.h"
#include "engine/Settings.h"

User* User::getInstance() {
    static User* instance = nullptr;
    if (!instance) {
        instance = new User();
        // A failed init discards the object and returns null, and the next call tries again.
        if (!instance->init()) {
            delete instance;
            instance = nullptr;
        }
    }
    return instance;
}

User::~User() = default;

bool User::init() {
    // Has to come before any use of the settings, since gameSet() and setGameSet dereference the
    // optional without a check.
    m_gameSet.emplace();  // every field zero
    // A password an older installation left in the plain settings leaves them at the first start.
    migrateLegacyPassword();
    return true;
}

void User::setGameSet(bool musicOn, bool effectsOn, bool announceOn, bool join, int musicVolume, int effectVolume,
                      bool save) {
    S_GameSet& set = *m_gameSet;
    set.musicOn = musicOn;
    set.effectOn = effectsOn;
    set.annouceOn = announceOn;
    set.join = join;
    set.musicVoice = musicVolume;
    set.effeectVoice = effectVolume;

    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    audio->setEffectsOn(effectsOn);
    // Volumes are percentages here and fractions in the player: 80 becomes 0.8.
    audio->setBackgroundMusicVolume(static_cast<float>(musicVolume) / 100.0f);
    audio->setEffectsVolume(static_cast<float>(effectVolume) / 100.0f);

    if (save) {
        engine::Settings* store = engine::Settings::getInstance();
        // This marker makes applyStoredGameSet read the stored values on later starts instead of
        // the defaults.
        store->setBool(kKeySetted, true);
        store->setBool(kKeyMusicOn, musicOn);
        store->setBool(kKeyEffectOn, effectsOn);
        store->setBool(kKeyAnnouceOn, announceOn);
        store->setBool(kKeyJoin, join);
        store->setInt(kKeyMusicVoice, musicVolume);
        store->setInt(kKeyEffeectVoice, effectVolume);
        store->flush();
    }
    AppConnect::session()->setLogToFile(join);
}

void User::applyStoredGameSet() {
    engine::Settings* store = engine::Settings::getInstance();
    if (store->getBool(kKeySetted, false)) {
        // Not saved again, as the values have just come from the store.
        setGameSet(store->getBool(kKeyMusicOn, true), store->getBool(kKeyEffectOn, true),
                   store->getBool(kKeyAnnouceOn, true), store->getBool(kKeyJoin, false),
                   store->getInt(kKeyMusicVoice, 0), store->getInt(kKeyEffeectVoice, 0), false);
    } else {
        // Saving the defaults also sets the marker, so this branch is normally taken once.
        setGameSet(true, true, true, false, 80, 80, true);
    }
}

void User::setGameZones(const std::vector<S_GameZone>& zones, int32_t count) {
    m_zones = zones;
    zoneCount = count;
    std::optional<S_GameZone> chosen;
    if (m_currentZone) {
        for (const S_GameZone& z : m_zones)
            if (z.zoneId == m_currentZone->zoneId) {
                // Takes the entry from the new list, so changed host or state data replaces the
                // old copy. A closed zone is kept, but one without a host falls through to the
                // search below.
                if (!z.host.empty()) chosen = z;
                break;
            }
    }
    if (!chosen && !m_zones.empty()) {
        // Searches from the end: with zones 1 and 2 open and 3 closed, zone 2 is chosen.
        for (auto it = m_zones.rbegin(); it != m_zones.rend(); ++it)
            if (it->state != S_GameZone::kStateClosed) {
                chosen = *it;
                break;
            }
        if (!chosen) chosen = m_zones.front();
    }
    // An empty list clears the current zone, while currentZoneId keeps its last number.
    m_currentZone = chosen;
    if (m_currentZone) currentZoneId = m_currentZone->zoneId;
}

void User::setLastGZone(const S_GameZone* zone) {
    if (!zone) return;
    m_lastZone = *zone;
    m_currentZone = *zone;
    currentZoneId = zone->zoneId;
}

void User::setCurrentZone(const S_GameZone* zone) {
    if (!zone) return;
    m_currentZone = *zone;
    currentZoneId = zone->zoneId;
}

// The last zone and currentZoneId stay; the next setGameZones then chooses without a preference.
void User::reset() { m_currentZone.reset(); }

void User::migrateLegacyPassword() {
    engine::Settings* store = engine::Settings::getInstance();
    const std::string legacy = store->getString(kLegacyKeyPassword, "");
    const std::string account = store->getString(kKeyAccount, "");
    // An empty result can mean a missing entry or a stored empty string. Reading again with
    // another default tells them apart, since only a missing entry returns that default.
    if (legacy.empty() && store->getString(kLegacyKeyPassword, "\x01") == "\x01") return;  // no entry
    if (!legacy.empty() && !account.empty()) {
        if (!engine::CredentialStore::getInstance()->set(account, legacy)) {
            engine::log("User: the remembered password could not be moved to the protected store");
            return;  // kept until it can be moved
        }
    }
    // Also reached when the password is empty or no account name exists to file it under; the
    // entry is then simply dropped.
    store->remove(kLegacyKeyPassword);
    store->flush();
}

void User::loadRememberedAccount() {
    // Runs first so that a password just moved is found by the read below.
    migrateLegacyPassword();
    accountName = engine::Settings::getInstance()->getString(kKeyAccount, "");
    password = accountName.empty() ? std::string() : engine::CredentialStore::getInstance()->get(accountName);
}

bool User::saveRememberedAccount() {
    engine::Settings* store = engine::Settings::getInstance();
    store->setString(kKeyAccount, accountName);
    // Removed before the new password is stored, so a later migration cannot overwrite it with the
    // old one.
    store->remove(kLegacyKeyPassword);
    bool stored = store->flush();
    // The store call stands left of the && so that it runs even when the flush has failed. Without
    // an account name the flush alone decides the result.
    if (!accountName.empty()) stored = engine::CredentialStore::getInstance()->set(accountName, password) && stored;
    return stored;
}
