/*
 * Plays effects and one music track through the Web Audio API. The C++ methods clamp volumes, turn
 * a file name into a full path and call the JavaScript functions, which share one state object,
 * Module.treelineAudio. A sound runs through its own gain, an optional panner and then the group
 * gain for effects or music, so a group volume reaches sounds already playing. Playing asks decode
 * for the buffer and starts the source from its call-back, which runs at once for a cached path
 * and later otherwise. The constructor builds the state and end() drops it, so end() has to come
 * last.
 */
#include "engine/web/WebAudioService.h"

#include <emscripten.h>

#include "engine/services/Services.h"

// The page side: one AudioContext, decoded buffers by path, playing effects by id
// (with their start time so that a pause can resume where it stopped), one music.
EM_JS(void, treeline_audio_init, (), {
    if (Module.treelineAudio) return;
    const Ctx = window.AudioContext || window.webkitAudioContext;
    const a = {ctx: null, buffers: new Map(), decoding: new Map(), effects: new Map(), music: null,
               effectsGain: null, musicGain: null, effectsVolume: 1, musicVolume: 1, paused: false};
    if (Ctx) {
        // Without an AudioContext ctx stays null, and playing, pausing and volume changes return
        // early: the game runs silent.
        a.ctx = new Ctx();
        a.effectsGain = a.ctx.createGain();
        a.effectsGain.connect(a.ctx.destination);
        a.musicGain = a.ctx.createGain();
        a.musicGain.connect(a.ctx.destination);
    }
    a.decode = function(path, done) {
        if (!a.ctx) return;
        if (a.buffers.has(path)) { if (done) done(a.buffers.get(path)); return; }
        // A path already being decoded is not decoded again; the caller joins the list of those
        // waiting for it.
        if (a.decoding.has(path)) { if (done) a.decoding.get(path).push(done); return; }
        let bytes;
        try { bytes = FS.readFile(path); } catch (e) { console.warn("sound: no file " + path); return; }
        const waiting = done ? [done] : [];
        // The map holds this same array, so callers added while decoding runs are served by the
        // loop below.
        a.decoding.set(path, waiting);
        // decodeAudioData detaches the buffer it is given, so it gets a copy cut to exactly the
        // file's bytes.
        a.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength),
            function(buffer) {
                a.buffers.set(path, buffer);
                a.decoding.delete(path);
                for (const w of waiting) w(buffer);
            },
            function() { console.warn("sound: cannot decode " + path); a.decoding.delete(path); });
    };
    a.start = function(e, offset) {
        // A source node can be started only once, so each start and each resume builds a new one
        // from the kept buffer.
        const src = a.ctx.createBufferSource();
        src.buffer = e.buffer;
        src.loop = e.loop;
        src.playbackRate.value = e.pitch;
        let node = src;
        const gain = a.ctx.createGain();
        gain.gain.value = e.gain;
        node.connect(gain);
        node = gain;
        if (a.ctx.createStereoPanner && e.pan !== 0) {
            const panner = a.ctx.createStereoPanner();
            panner.pan.value = e.pan;
            node.connect(panner);
            node = panner;
        }
        node.connect(e.music ? a.musicGain : a.effectsGain);
        e.source = src;
        // Back-dated by the offset, so that the clock minus startedAt is the time played: resumed
        // at offset 3 with the clock at 20, startedAt is 17, and a pause at 22 stores 5.
        e.startedAt = a.ctx.currentTime - offset;
        // The browser also fires onended after stop(). The source check lets only a natural end
        // mark the sound done, because a.stop clears e.source first.
        src.onended = function() { if (e.source === src && !e.loop) { e.source = null; e.done = true; if (!e.music) a.effects.delete(e.id); } };
        // The remainder keeps a looped sound inside its buffer: 10 seconds played of a 4 second
        // loop restarts at 2.
        src.start(0, offset % e.buffer.duration);
    };
    a.stop = function(e) {
        if (e.source) { const s = e.source; e.source = null; try { s.stop(); } catch (x) {} }
    };
    Module.treelineAudio = a;
});

// Browsers may hold an AudioContext suspended until the player acts, so this has to run from a
// touch or key event.
EM_JS(void, treeline_audio_unlock, (), {
    const a = Module.treelineAudio;
    if (a && a.ctx && a.ctx.state !== "running") a.ctx.resume();
});

EM_JS(void, treeline_audio_preload, (const char* path), {
    Module.treelineAudio.decode(UTF8ToString(path), null);
});

// The entry is registered before its buffer is ready, so a stop or pause during decoding can find
// it and leave its mark for the call-back.
EM_JS(void, treeline_audio_play, (unsigned id, const char* path, int loop, float pitch, float pan, float gain, int music), {
    const a = Module.treelineAudio;
    if (!a.ctx) return;
    const e = {id: id, loop: !!loop, pitch: pitch, pan: pan, gain: gain, music: !!music, source: null,
               buffer: null, done: false, paused: false, stopped: false, offset: 0};
    if (music) { if (a.music) a.stop(a.music); a.music = e; } else a.effects.set(id, e);
    a.decode(UTF8ToString(path), function(buffer) {
        // Stopped while its file was still decoding: it must not start now.
        if (e.stopped) return;
        e.buffer = buffer;
        // Effects obey the group's pause flag, so one played during a pause waits for the resume;
        // music has only its own flag.
        if ((music ? e.paused : a.paused)) { e.offset = 0; e.paused = true; return; }
        a.start(e, 0);
    });
});

// An id that is unknown or has already finished is ignored.
EM_JS(void, treeline_audio_stop_effect, (unsigned id), {
    const a = Module.treelineAudio;
    const e = a.effects.get(id);
    if (!e) return;
    e.stopped = true;
    a.stop(e);
    a.effects.delete(id);
});

EM_JS(void, treeline_audio_pause, (int music), {
    const a = Module.treelineAudio;
    if (!a.ctx) return;
    const list = music ? (a.music ? [a.music] : []) : Array.from(a.effects.values());
    if (!music) a.paused = true;
    for (const e of list) {
        if (e.paused) continue;
        e.paused = true;
        // The offset is taken before the source is stopped, for resume to start from.
        if (e.source && e.buffer) { e.offset = a.ctx.currentTime - e.startedAt; a.stop(e); }
    }
});

EM_JS(void, treeline_audio_resume, (int music), {
    const a = Module.treelineAudio;
    if (!a.ctx) return;
    const list = music ? (a.music ? [a.music] : []) : Array.from(a.effects.values());
    if (!music) a.paused = false;
    for (const e of list) {
        if (!e.paused) continue;
        e.paused = false;
        // An entry still decoding has no buffer yet; with its pause flag cleared, the decode
        // call-back starts it.
        if (e.buffer && !e.done && !e.stopped) a.start(e, e.offset);
    }
});

EM_JS(void, treeline_audio_stop_all, (int music), {
    const a = Module.treelineAudio;
    if (music) { if (a.music) { a.music.stopped = true; a.stop(a.music); a.music = null; } return; }
    for (const e of a.effects.values()) { e.stopped = true; a.stop(e); }
    a.effects.clear();
});

// Music that is still decoding already counts as playing.
EM_JS(int, treeline_audio_music_playing, (), {
    const a = Module.treelineAudio;
    return a.music && !a.music.paused && !a.music.stopped && !a.music.done ? 1 : 0;
});

EM_JS(void, treeline_audio_volume, (int music, float volume), {
    const a = Module.treelineAudio;
    if (!a.ctx) return;
    (music ? a.musicGain : a.effectsGain).gain.value = volume;
});

// Clearing the state makes a second call do nothing, as when end() is called and the destructor
// follows.
EM_JS(void, treeline_audio_end, (), {
    const a = Module.treelineAudio;
    if (!a) return;
    for (const e of a.effects.values()) a.stop(e);
    if (a.music) a.stop(a.music);
    if (a.ctx) a.ctx.close();
    Module.treelineAudio = null;
});

namespace engine::web {

namespace {
float clamp01(float v) {
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}
}  // namespace

WebAudioService::WebAudioService() {
    treeline_audio_init();
}

WebAudioService::~WebAudioService() {
    end();
}

// The page reads sounds from the in-memory file system by full path; with no file service the name
// is used unchanged.
std::string WebAudioService::path(const std::string& file) const {
    FileService* files = services().files;
    return files ? files->fullPath(file) : file;
}

void WebAudioService::unlock() {
    treeline_audio_unlock();
}

void WebAudioService::preloadEffect(const std::string& file) {
    treeline_audio_preload(path(file).c_str());
}

unsigned WebAudioService::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = m_nextId++;
    // Id 0 is skipped when the counter wraps; playMusic passes 0, as music is not looked up by id.
    if (m_nextId == 0) m_nextId = 1;
    treeline_audio_play(id, path(file).c_str(), loop ? 1 : 0, pitch > 0.0f ? pitch : 1.0f, pan, clamp01(gain), 0);
    return id;
}

void WebAudioService::stopEffect(unsigned id) {
    treeline_audio_stop_effect(id);
}
void WebAudioService::pauseAllEffects() {
    treeline_audio_pause(0);
}
void WebAudioService::resumeAllEffects() {
    treeline_audio_resume(0);
}
void WebAudioService::stopAllEffects() {
    treeline_audio_stop_all(0);
}
void WebAudioService::setEffectsVolume(float volume) {
    m_effectsVolume = clamp01(volume);
    treeline_audio_volume(0, m_effectsVolume);
}

void WebAudioService::playMusic(const std::string& file, bool loop) {
    treeline_audio_play(0, path(file).c_str(), loop ? 1 : 0, 1.0f, 0.0f, 1.0f, 1);
}
void WebAudioService::pauseMusic() {
    treeline_audio_pause(1);
}
void WebAudioService::resumeMusic() {
    treeline_audio_resume(1);
}
// The argument is ignored: the music stops at once and its entry is dropped.
void WebAudioService::stopMusic(bool) {
    treeline_audio_stop_all(1);
}
bool WebAudioService::isMusicPlaying() const {
    return treeline_audio_music_playing() != 0;
}
void WebAudioService::setMusicVolume(float volume) {
    m_musicVolume = clamp01(volume);
    treeline_audio_volume(1, m_musicVolume);
}

void WebAudioService::end() {
    treeline_audio_end();
}

}  // namespace engine::web
