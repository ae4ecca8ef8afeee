/*
 * Turns audio calls into lists and flags that can be read back. playEffect appends to the record
 * and hands out the id that stopEffect later takes; m_looping holds just the looping ids still
 * running. Music has a single slot, so a new playMusic replaces the old track and clears its
 * paused and released flags.
 */
#include "engine/headless/HeadlessAudioService.h"

#include <algorithm>

namespace engine {

void HeadlessAudioService::preloadEffect(const std::string& file) {
    m_preloaded.push_back(file);
}

unsigned HeadlessAudioService::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                         float gain) {
    unsigned id = m_nextId++;
    m_effects.push_back({id, file, loop, pitch, pan, gain});
    if (loop) m_looping.insert(id);
    return id;
}

void HeadlessAudioService::stopEffect(unsigned id) {
    m_stopped.push_back(id);
    m_looping.erase(id);
}

void HeadlessAudioService::stopAllEffects() {
    // Nothing is added to m_stopped here; that list holds only ids passed to stopEffect.
    m_looping.clear();
}

void HeadlessAudioService::playMusic(const std::string& file, bool loop) {
    m_music = file;
    m_musicLoop = loop;
    m_musicPlaying = true;
    m_musicPaused = false;
    m_musicReleased = false;
}

void HeadlessAudioService::pauseMusic() {
    // Without playing music a pause is ignored, so the paused flag can't be set ahead of
    // playMusic.
    if (m_musicPlaying) m_musicPaused = true;
}

void HeadlessAudioService::resumeMusic() {
    m_musicPaused = false;
}

void HeadlessAudioService::stopMusic(bool release) {
    m_musicPlaying = false;
    m_musicPaused = false;
    if (release) m_musicReleased = true;
}

void HeadlessAudioService::end() {
    m_ended = true;
    m_looping.clear();
    m_musicPlaying = false;
}

int HeadlessAudioService::countEffect(const std::string& file) const {
    return static_cast<int>(std::count_if(m_effects.begin(), m_effects.end(),
                                          [&file](const _tEffect& e) { return e.file == file; }));
}

void HeadlessAudioService::clearRecord() {
    m_effects.clear();
    m_preloaded.clear();
    m_stopped.clear();
}

}  // namespace engine
