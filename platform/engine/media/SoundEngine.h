#pragma once
// Background music and effects, headless: every call is recorded in order so tests can
// check what was played (e.g. "the button sound first").

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class SoundEngine
{
public:
    struct Call
    {
        std::string op; // "playEffect", "playBackgroundMusic", "pauseBackgroundMusic", ...
        std::string file;
        bool loop = false;
        unsigned id = 0;
    };

    static SoundEngine* getInstance();

    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& getBackgroundMusic() const { return m_music; }

    void setEffectsVolume(float v);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setBackgroundMusicVolume(float v);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    std::vector<Call> calls() const;
    // Files of the playEffect calls, in order.
    std::vector<std::string> effectsPlayed() const;
    void clear();

private:
    SoundEngine() = default;
    void record(const std::string& op, const std::string& file = {}, bool loop = false, unsigned id = 0);
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::string m_music;
    bool m_musicPlaying = false;
    unsigned m_nextId = 0;
    float m_effectsVolume = 1;
    float m_musicVolume = 1;
};

} // namespace engine
