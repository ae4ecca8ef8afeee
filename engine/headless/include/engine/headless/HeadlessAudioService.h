#pragma once
// A silent audio engine that records what it was asked, so tests can check sounds.
// One-shot effects end at once; looping effects play until stopped. Ids count up from 1.
//
//   effects()                     every playEffect call, in order (id, file, loop, pitch, pan, gain)
//   preloaded()                   files preloaded, in order
//   stopped()                     ids passed to stopEffect, in order
//   isEffectPlaying(id)           a looping effect not stopped
//   effectsPaused() / musicFile() / musicLooping() / musicPaused() / ended()
//   countEffect(file)             how many times file was played
//   clearRecord()                 forget the calls so far (state stays)

#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioService.h"

namespace engine {

class HeadlessAudioService : public AudioService {
public:
    struct _tEffect {
        unsigned id = 0;
        std::string file;
        bool loop = false;
        float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
    };

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override { m_effectsPaused = true; }
    void resumeAllEffects() override { m_effectsPaused = false; }
    void stopAllEffects() override;
    void setEffectsVolume(float v) override { m_effectsVolume = v; }
    float effectsVolume() const override { return m_effectsVolume; }
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool release) override;
    bool isMusicPlaying() const override { return m_musicPlaying && !m_musicPaused; }
    void setMusicVolume(float v) override { m_musicVolume = v; }
    float musicVolume() const override { return m_musicVolume; }
    void end() override;

    const std::vector<_tEffect>& effects() const { return m_effects; }
    const std::vector<std::string>& preloaded() const { return m_preloaded; }
    const std::vector<unsigned>& stopped() const { return m_stopped; }
    bool isEffectPlaying(unsigned id) const { return m_looping.count(id) != 0; }
    bool effectsPaused() const { return m_effectsPaused; }
    const std::string& musicFile() const { return m_music; }
    bool musicLooping() const { return m_musicLoop; }
    bool musicPaused() const { return m_musicPaused; }
    bool musicReleased() const { return m_musicReleased; }
    bool ended() const { return m_ended; }
    int countEffect(const std::string& file) const;
    void clearRecord();

private:
    std::vector<_tEffect> m_effects;
    std::vector<std::string> m_preloaded;
    std::vector<unsigned> m_stopped;
    std::set<unsigned> m_looping;
    unsigned m_nextId = 1;
    bool m_effectsPaused = false;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    std::string m_music;
    bool m_musicLoop = false;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    bool m_musicReleased = false;
    bool m_ended = false;
};

}  // namespace engine
