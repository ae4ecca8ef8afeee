#pragma once
// Sound in the browser through Web Audio. Files are read from the page's file
// system (the preloaded resources) and decoded by the browser on first use; an
// effect asked for before its decoding ends starts when it ends. Browsers start
// sound only after the player's first touch or key: the context is created at
// once and resumed by unlock(), which the runner calls on the first input.
// Effects and music have a gain node each, under the two volumes.
//
//   unlock()                            resume the sound context (first user gesture)
//   the AudioService operations         as on the desktop (ids start at 1, 0 = could not play)

#include <string>

#include "engine/services/AudioService.h"

namespace engine::web {

class WebAudioService : public AudioService {
public:
    WebAudioService();
    ~WebAudioService() override;

    void unlock();

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return m_effectsVolume; }

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool release) override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return m_musicVolume; }

    void end() override;

private:
    std::string path(const std::string& file) const;

    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    unsigned m_nextId = 1;
};

}  // namespace engine::web
