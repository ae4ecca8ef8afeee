#pragma once
// Sound effects and music over SDL_mixer. Resource names are resolved and read
// through the installed FileService (services().files); WAV, OGG and MP3 are decoded.
// Without an audio device the engine falls back to SDL's dummy driver, which plays
// in silence at the real rate, so the game behaves the same; only when even that
// fails does playEffect return 0. Every call is safe in every state.
//
//   SdlAudioService()               open the default device (44.1 kHz stereo)
//   available()                    true when a device (perhaps the silent one) is open
//   silent()                       true when playing on the dummy driver after the device failed
//   preloadEffect / playEffect / stopEffect / pause, resume, stopAllEffects / volumes
//   playMusic / pauseMusic / resumeMusic / stopMusic / isMusicPlaying   as in AudioService
//   isEffectPlaying(id)            true while the effect with that id sounds (paused counts)
//   end()                          stop and free everything and close the device; later calls do nothing
//
// Effects ids are never reused; the id of an effect that has ended simply matches
// nothing. Pitch is not supported by the mixer and is ignored; pan is -1 (left) to 1 (right).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioService.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

class SdlAudioService : public AudioService {
public:
    SdlAudioService();
    ~SdlAudioService() override;
    SdlAudioService(const SdlAudioService&) = delete;
    SdlAudioService& operator=(const SdlAudioService&) = delete;

    bool available() const { return m_open; }
    bool silent() const { return m_dummy; }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return m_effectsVolume; }
    bool isEffectPlaying(unsigned id) const;

    void playMusic(const std::string& file, bool loop = true) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool release = false) override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return m_musicVolume; }

    void end() override;

private:
    struct Channel_t {
        unsigned id = 0;     // effect that last started on this channel
        float gain = 1.0f;
    };
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(unsigned id) const;  // -1 when the effect no longer sounds
    void applyChannelVolume(int channel);

    bool m_open = false;
    bool m_subsystem = false;
    bool m_dummy = false;   // the device failed; the dummy driver plays
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::set<std::string> m_unplayable;      // missing or undecodable: not retried
    std::vector<Channel_t> m_channels;
    unsigned m_nextId = 1;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;

    Mix_Music* m_music = nullptr;
    std::string m_musicFile;
    std::vector<unsigned char> m_musicData;  // the stream the music decodes from
};

}  // namespace engine::sdl
