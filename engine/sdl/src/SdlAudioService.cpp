/*
 * Plays sound effects and one piece of music through SDL_mixer. Effects are decoded once into a
 * cache and started on a free mixer channel, and the caller gets an id that later calls turn back
 * into a channel. Music is read from a buffer this object holds for as long as the track is
 * loaded. If no real device opens, the same code runs on SDL's dummy driver; if that fails too,
 * m_open stays false and the playing calls do nothing.
 */
#include "engine/sdl/SdlAudioService.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/services/Services.h"

namespace engine::sdl {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 64;

// Maps 0..1 to SDL_mixer's 0..MIX_MAX_VOLUME (128), so 0.5 gives 64; values outside the range are
// clamped first.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// With no file service installed, the name is used as a plain path, without fullPath().
bool readResource(const std::string& name, std::vector<unsigned char>& out) {
    FileService* files = services().files;
    if (!files) {
        StdFileService plain("", "");
        return plain.readFile(name, out);
    }
    return files->readFile(files->fullPath(name), out);
}

}  // namespace

SdlAudioService::SdlAudioService() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        m_subsystem = true;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        m_open = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (!m_open) logWarning("audio: cannot open the sound device (%s); playing silently", Mix_GetError());
    } else {
        logWarning("audio: no sound system (%s); playing silently", SDL_GetError());
    }
    if (!m_open) {
        // Without a device the game still runs the same way: SDL's dummy driver
        // consumes the sound at the real rate, so effects end and music plays on.
        if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        m_subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (m_subsystem) {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            m_open = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
            m_dummy = m_open;
        }
        if (!m_open) {
            logWarning("audio: the silent device failed too: %s", Mix_GetError());
            return;
        }
    }
    Mix_AllocateChannels(kFirstChannels);
    m_channels.assign(kFirstChannels, Channel_t{});
}

SdlAudioService::~SdlAudioService() { end(); }

// Returns the cached chunk, or loads it on first use. A file that failed goes into m_unplayable,
// so it is neither read nor logged again until end() clears the set.
Mix_Chunk* SdlAudioService::chunk(const std::string& file) {
    auto it = m_chunks.find(file);
    if (it != m_chunks.end()) return it->second;
    if (m_unplayable.count(file)) return nullptr;  // reported once
    std::vector<unsigned char> data;
    if (!readResource(file, data) || data.empty()) {
        logWarning("audio: cannot read %s", file.c_str());
        m_unplayable.insert(file);
        return nullptr;
    }
    // Decoding copies the samples into the chunk, so data may go at return; the final 1 makes the
    // mixer close the RWops.
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
    if (!c) {
        logWarning("audio: cannot decode %s: %s", file.c_str(), Mix_GetError());
        m_unplayable.insert(file);
        return nullptr;
    }
    m_chunks.emplace(file, c);
    return c;
}

void SdlAudioService::preloadEffect(const std::string& file) {
    if (m_open) chunk(file);
}

// Returns 0 when nothing was started, and otherwise an id for the other effect calls. The pitch is
// ignored.
unsigned SdlAudioService::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    if (!m_open) return 0;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // All channels are busy: double them, 16 to 32 to 64, and try once more. At 64 the effect is
    // dropped.
    if (channel < 0 && static_cast<int>(m_channels.size()) < kMaxChannels) {
        int more = std::min(kMaxChannels, static_cast<int>(m_channels.size()) * 2);
        Mix_AllocateChannels(more);
        m_channels.resize(static_cast<size_t>(more));
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(m_channels.size())) return 0;
    Channel_t& ch = m_channels[static_cast<size_t>(channel)];
    // Overwriting the slot's id retires the effect that used this channel before. Zero means no
    // effect, so the counter skips it when it wraps.
    ch.id = m_nextId++;
    if (m_nextId == 0) m_nextId = 1;
    ch.gain = std::clamp(gain, 0.0f, 1.0f);
    applyChannelVolume(channel);
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: a pan of 0.5 gives left 128 and right 255, and 0 leaves
    // both at 255.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return ch.id;
}

int SdlAudioService::channelOf(unsigned id) const {
    if (!m_open || id == 0) return -1;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        // A finished effect leaves its id in the slot, so the mixer is asked too. A paused channel
        // still counts as playing.
        if (m_channels[i].id == id) return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    }
    return -1;
}

// Effects volume and the effect's own gain multiply: 0.5 and 0.5 give 0.25, which is 32 for the
// mixer.
void SdlAudioService::applyChannelVolume(int channel) {
    Mix_Volume(channel, mixVolume(m_effectsVolume * m_channels[static_cast<size_t>(channel)].gain));
}

bool SdlAudioService::isEffectPlaying(unsigned id) const { return channelOf(id) >= 0; }

void SdlAudioService::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioService::pauseAllEffects() {
    if (m_open) Mix_Pause(-1);
}

void SdlAudioService::resumeAllEffects() {
    if (m_open) Mix_Resume(-1);
}

void SdlAudioService::stopAllEffects() {
    if (m_open) Mix_HaltChannel(-1);
}

void SdlAudioService::setEffectsVolume(float volume) {
    // Kept even without a device; with one, the loop below also changes effects already playing.
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!m_open) return;
    for (size_t i = 0; i < m_channels.size(); ++i) applyChannelVolume(static_cast<int>(i));
}

void SdlAudioService::playMusic(const std::string& file, bool loop) {
    if (!m_open) return;
    // The track already loaded is started again without reading the file. For another one the old
    // music is released first, so a failed load leaves silence, and the next call tries again.
    if (!m_music || file != m_musicFile) {
        stopMusic(true);
        if (!readResource(file, m_musicData) || m_musicData.empty()) {
            logWarning("audio: cannot read %s", file.c_str());
            return;
        }
        // The music is decoded while it plays, so m_musicData must stay unchanged until
        // Mix_FreeMusic.
        m_music = Mix_LoadMUS_RW(SDL_RWFromConstMem(m_musicData.data(), static_cast<int>(m_musicData.size())), 1);
        if (!m_music) {
            logWarning("audio: cannot decode %s: %s", file.c_str(), Mix_GetError());
            m_musicData.clear();
            return;
        }
        m_musicFile = file;
    }
    Mix_VolumeMusic(mixVolume(m_musicVolume));
    // Mix_PlayMusic counts plays, while Mix_PlayChannel counts repeats: once is 1 here but 0 for
    // an effect.
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) logWarning("audio: cannot play %s: %s", file.c_str(), Mix_GetError());
}

void SdlAudioService::pauseMusic() {
    if (m_open && m_music) Mix_PauseMusic();
}

void SdlAudioService::resumeMusic() {
    if (m_open && m_music) Mix_ResumeMusic();
}

// Without release the track stays loaded, so playMusic() can start it again at once.
void SdlAudioService::stopMusic(bool release) {
    if (!m_open) return;
    Mix_HaltMusic();
    if (release && m_music) {
        Mix_FreeMusic(m_music);
        m_music = nullptr;
        m_musicFile.clear();
        m_musicData.clear();
        m_musicData.shrink_to_fit();
    }
}

bool SdlAudioService::isMusicPlaying() const {
    // Mix_PlayingMusic stays true during a pause, hence the second test.
    return m_open && m_music && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioService::setMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_open) Mix_VolumeMusic(mixVolume(m_musicVolume));
}

// Can be called more than once, as the destructor also does, because the flags are cleared.
// Channels are halted before their chunks are freed, and chunks and music go before the device
// closes.
void SdlAudioService::end() {
    if (m_open) {
        Mix_HaltChannel(-1);
        stopMusic(true);
        for (auto& [name, c] : m_chunks) Mix_FreeChunk(c);
        m_chunks.clear();
        m_unplayable.clear();
        m_channels.clear();
        Mix_CloseAudio();
        Mix_Quit();
        m_open = false;
    }
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
        m_dummy = false;
    }
}

}  // namespace engine::sdl
