#pragma once
// Background music and sound effects without a sound device: nothing is decoded, every call is
// recorded (call, path, loop, volume) so that tests and the host can observe it. Main thread only.
#include <string>
#include <vector>

namespace engine {

struct AudioCall {
    std::string call;   // the operation's name, e.g. "playBackgroundMusic"
    std::string path;   // "" for operations without a file
    bool loop = false;
    float volume = 0;   // the volume in effect after the call
};

class AudioPlayer {
public:
    static AudioPlayer* getInstance();
    static void destroyInstance();

    void preloadBackgroundMusic(const std::string& path);
    // Plays when the file exists (replacing the current music), else stays silent.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    std::string currentMusic() const;  // the last music played ("" after stop)

    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);          // clamped to 0..1

    // Returns the effect's id, 0 when the file does not exist. Ignores the effects-on switch.
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

    // The effects-on switch: stored for the system, which reads it before playing a click.
    void setEffectsOn(bool on) { m_effectsOn = on; }
    bool isEffectsOn() const { return m_effectsOn; }

    // Tests: unlooped music ends (there is no device to end it).
    void endMusic();
    const std::vector<AudioCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    AudioPlayer() = default;
    void record(const char* call, const std::string& path, bool loop, float volume);

    std::string m_music;
    bool m_musicLoop = false;
    bool m_musicPlaying = false;  // false while stopped or paused
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    bool m_effectsOn = true;
    unsigned m_nextEffectId = 1;
    std::vector<AudioCall> m_calls;
};

}  // namespace engine
