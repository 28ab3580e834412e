/*
 * Stands in for audio playback by appending each playback request to a list and tracking whether
 * music would be playing. The methods that touch this state take m_mutex and then call record,
 * which relies on the caller holding the lock. Volumes are stored but not recorded. Tests read the
 * list through calls() or effectsPlayed() and start afresh with clear().
 */
#include "engine/media/SoundEngine.h"

#include <algorithm>

namespace engine {

SoundEngine* SoundEngine::getInstance()
{
    static SoundEngine* engine = new SoundEngine();
    return engine;
}

void SoundEngine::record(const std::string& op, const std::string& file, bool loop, unsigned id)
{
    // Must not lock m_mutex itself: it is not recursive, and the callers already hold it.
    m_calls.push_back({op, file, loop, id});
}

unsigned SoundEngine::playEffect(const std::string& file, bool loop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Incremented before use, so the first effect gets id 1 and 0 stays the id of calls that
    // belong to no single effect.
    unsigned id = ++m_nextId;
    record("playEffect", file, loop, id);
    return id;
}

void SoundEngine::stopEffect(unsigned id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The id is recorded as given, with no check that such an effect was started.
    record("stopEffect", {}, false, id);
}

void SoundEngine::pauseEffect(unsigned id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("pauseEffect", {}, false, id);
}

void SoundEngine::resumeEffect(unsigned id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("resumeEffect", {}, false, id);
}

void SoundEngine::stopAllEffects()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("stopAllEffects");
}

void SoundEngine::pauseAllEffects()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("pauseAllEffects");
}

void SoundEngine::resumeAllEffects()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("resumeAllEffects");
}

void SoundEngine::preloadEffect(const std::string& file)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("preloadEffect", file);
}

void SoundEngine::unloadEffect(const std::string& file)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("unloadEffect", file);
}

void SoundEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_music keeps the file name after a pause, which is how resumeBackgroundMusic knows there is
    // a track.
    m_music = file;
    m_musicPlaying = true;
    record("playBackgroundMusic", file, loop);
}

void SoundEngine::stopBackgroundMusic()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicPlaying = false;
    record("stopBackgroundMusic");
}

void SoundEngine::pauseBackgroundMusic()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicPlaying = false;
    record("pauseBackgroundMusic");
}

void SoundEngine::resumeBackgroundMusic()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With no track ever started the flag stays false, yet the call is still recorded.
    if (!m_music.empty())
        m_musicPlaying = true;
    record("resumeBackgroundMusic");
}

bool SoundEngine::isBackgroundMusicPlaying() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicPlaying;
}

void SoundEngine::setEffectsVolume(float v)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Clamped to 0..1: 1.5 is stored as 1 and -0.2 as 0.
    m_effectsVolume = std::min(1.0f, std::max(0.0f, v));
}

void SoundEngine::setBackgroundMusicVolume(float v)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicVolume = std::min(1.0f, std::max(0.0f, v));
}

std::vector<SoundEngine::Call> SoundEngine::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy made under the lock, so the caller can go through it while other threads add
    // calls.
    return m_calls;
}

std::vector<std::string> SoundEngine::effectsPlayed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    // Preloads and music are left out; an effect played twice is listed twice.
    for (const Call& c : m_calls)
        if (c.op == "playEffect")
            out.push_back(c.file);
    return out;
}

void SoundEngine::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
    m_music.clear();
    m_musicPlaying = false;
    // Ids start again at 1, so ids from before a clear can match new ones. Volumes are not reset.
    m_nextId = 0;
}

} // namespace engine
