/*
 * Tracks the state a music and effects player would have, without producing sound, and journals
 * calls through record. Music is stopped, playing or paused, held in m_musicPlaying and
 * m_musicPaused, which are never both true. Play requests are journaled before the file check, so
 * one for a missing file still shows up in calls(). The volume setters clamp first and record
 * afterwards, so the entry carries the stored value.
 */
#include "engine/AudioPlayer.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {
AudioPlayer* g_instance = nullptr;
// NaN fails both comparisons and also v == v, so it ends as 0; 1.5 becomes 1 and -0.2 becomes 0.
float clampVolume(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : (v == v ? v : 0.0f)); }
}  // namespace

AudioPlayer* AudioPlayer::getInstance() {
    if (!g_instance) g_instance = new AudioPlayer();
    return g_instance;
}

// Pointers from an earlier getInstance dangle after this; the next getInstance builds a new player
// with default volumes and an empty journal.
void AudioPlayer::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void AudioPlayer::record(const char* call, const std::string& path, bool loop, float volume) {
    // The journal serves tests; a long host run keeps only the newer half once it is full.
    constexpr size_t kMaxCalls = 100000;
    // At 100000 entries the oldest 50000 are dropped in one go, so the costly shift happens
    // rarely; positions in calls() change when it does.
    if (m_calls.size() >= kMaxCalls) m_calls.erase(m_calls.begin(), m_calls.begin() + kMaxCalls / 2);
    m_calls.push_back(AudioCall{call, path, loop, volume});
}

void AudioPlayer::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path, false, m_musicVolume);
}

void AudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path, loop, m_musicVolume);
    // A missing file returns before any state changes, so music already playing keeps its path and
    // flags.
    if (!FileUtils::getInstance()->isFileExist(path)) {
        log("AudioPlayer: no music file %s", path.c_str());
        return;
    }
    m_music = path;
    m_musicLoop = loop;
    m_musicPlaying = true;
    m_musicPaused = false;
}

void AudioPlayer::stopBackgroundMusic() {
    // Recorded before the clear so that the entry still names the track being stopped.
    record("stopBackgroundMusic", m_music, m_musicLoop, m_musicVolume);
    m_music.clear();
    m_musicPlaying = false;
    m_musicPaused = false;
}

void AudioPlayer::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", m_music, m_musicLoop, m_musicVolume);
    // Pausing stopped music sets no flag, so a later resume cannot start it.
    if (m_musicPlaying) {
        m_musicPlaying = false;
        m_musicPaused = true;
    }
}

void AudioPlayer::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", m_music, m_musicLoop, m_musicVolume);
    if (m_musicPaused) {
        m_musicPaused = false;
        m_musicPlaying = true;
    }
}

void AudioPlayer::rewindBackgroundMusic() { record("rewindBackgroundMusic", m_music, m_musicLoop, m_musicVolume); }

bool AudioPlayer::isBackgroundMusicPlaying() const { return m_musicPlaying; }
std::string AudioPlayer::currentMusic() const { return m_music; }

void AudioPlayer::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    record("setBackgroundMusicVolume", "", false, m_musicVolume);
}

void AudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    record("setEffectsVolume", "", false, m_effectsVolume);
}

unsigned AudioPlayer::playEffect(const std::string& path, bool loop) {
    record("playEffect", path, loop, m_effectsVolume);
    if (!FileUtils::getInstance()->isFileExist(path)) {
        log("AudioPlayer: no effect file %s", path.c_str());
        return 0;
    }
    unsigned id = m_nextEffectId++;
    // 0 means failure to the caller, so a counter that wraps round to 0 moves on to 1.
    if (m_nextEffectId == 0) m_nextEffectId = 1;
    return id;
}

void AudioPlayer::stopEffect(unsigned id) {
    record("stopEffect", std::to_string(id), false, m_effectsVolume);
}

void AudioPlayer::stopAllEffects() {
    record("stopAllEffects", "", false, m_effectsVolume);
}

void AudioPlayer::preloadEffect(const std::string& path) { record("preloadEffect", path, false, m_effectsVolume); }
void AudioPlayer::unloadEffect(const std::string& path) { record("unloadEffect", path, false, m_effectsVolume); }

void AudioPlayer::endMusic() {
    // Looped music has no natural end and keeps its state. For unlooped music m_music stays set,
    // so currentMusic still names the finished track.
    if (!m_musicLoop) {
        m_musicPlaying = false;
        m_musicPaused = false;
    }
}

}  // namespace engine
