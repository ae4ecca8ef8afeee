#pragma once
// Sound effects and background music. File names are resource names
// ("Sound/hit.wav"). Volumes are 0.0 to 1.0.
//
//   preloadEffect(file)                         decode ahead of the first play
//   playEffect(file, loop, pitch, pan, gain)    start an effect; returns its id (0 when it could not play)
//   stopEffect(id)                              stop one effect (a looping one included)
//   pauseAllEffects / resumeAllEffects / stopAllEffects
//   setEffectsVolume(v) / effectsVolume()
//   playMusic(file, loop) / pauseMusic / resumeMusic / stopMusic(release)
//   isMusicPlaying()                            true while music plays (not paused, not stopped)
//   setMusicVolume(v) / musicVolume()
//   end()                                       release everything; called once at exit

#include <string>

namespace engine {

class AudioService {
public:
    virtual ~AudioService() = default;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;

    virtual void playMusic(const std::string& file, bool loop = true) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic(bool release = false) = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    virtual void end() = 0;
};

}  // namespace engine
