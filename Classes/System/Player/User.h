#pragma once
// The account that logs in to the login server, its zones and the user's sound and log settings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One game zone (game server) of the login server's list.
struct S_GameZone {
    static constexpr int32_t kStateClosed = 5;
    int32_t zoneId = 0;
    std::string zoneText;  // kept, not shown
    std::string zoneName;  // an empty name marks an unusable record
    std::string host;
    int32_t port = 0;
    int32_t state = 0;     // 5 = closed
};

// The user settings.
struct S_GameSet {
    uint8_t musicOn = 0;
    uint8_t effectOn = 0;
    uint8_t annouceOn = 0;
    uint8_t join = 0;  // log opt-in
    int32_t musicVoice = 0;   // 0 .. 100
    int32_t effeectVoice = 0; // 0 .. 100
};

class User {
public:
    // Settings-store keys.
    static constexpr const char* kKeySetted = "setted";
    static constexpr const char* kKeyMusicOn = "musicOn";
    static constexpr const char* kKeyEffectOn = "effectOn";
    static constexpr const char* kKeyAnnouceOn = "annouceOn";
    static constexpr const char* kKeyJoin = "join";
    static constexpr const char* kKeyMusicVoice = "musicVoice";
    static constexpr const char* kKeyEffeectVoice = "effeectVoice";
    static constexpr const char* kKeyAccount = "account";
    static constexpr const char* kLegacyKeyPassword = "password";

    static User* getInstance();
    virtual ~User();

    // Stores the six values, applies them to the audio player, with save writes "setted" and the six
    // keys and flushes, and copies join into the log-to-file switch.
    void setGameSet(bool musicOn, bool effectsOn, bool announceOn, bool join, int musicVolume, int effectVolume,
                    bool save);
    // The stored settings ("setted" stored), or the defaults on, on, on, off, 80, 80 and stored.
    void applyStoredGameSet();
    // Takes the list and chooses the current zone: the current one if still listed with a host, else
    // the last open one, else the first.
    void setGameZones(const std::vector<S_GameZone>& zones, int32_t count);
    // A given zone becomes the last and the current one; none changes nothing.
    void setLastGZone(const S_GameZone* zone);
    // A given zone becomes the current one (the last zone stays); none changes nothing.
    void setCurrentZone(const S_GameZone* zone);
    // Forgets the current zone.
    void reset();

    // The remembered account name ("account" setting) and password (protected credential store,
    // under the account name). A legacy "password" setting is moved into the protected store once and
    // deleted from the settings.
    void loadRememberedAccount();
    // Stores the account name under "account" and the password in the protected store; flushes.
    bool saveRememberedAccount();

    const S_GameSet& gameSet() const { return *m_gameSet; }
    const S_GameZone* lastZone() const { return m_lastZone ? &*m_lastZone : nullptr; }
    const S_GameZone* currentZone() const { return m_currentZone ? &*m_currentZone : nullptr; }
    const std::vector<S_GameZone>& zones() const { return m_zones; }

    int32_t accountId = 0;
    std::string accountName;
    std::string password;
    int32_t zoneCount = 0;
    int32_t currentZoneId = 0;

private:
    User() = default;
    bool init();
    void migrateLegacyPassword();

    std::optional<S_GameZone> m_lastZone;
    std::optional<S_GameZone> m_currentZone;
    std::vector<S_GameZone> m_zones;
    std::optional<S_GameSet> m_gameSet;
};
