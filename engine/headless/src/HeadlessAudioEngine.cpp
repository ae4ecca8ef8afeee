/*
 * Keeps a record of audio calls instead of making sound. playEffect gives out the ids, and a
 * looping id stays in m_looping until a stop call or end() takes it out. Music is one slot
 * described by flags, which playMusic sets afresh each time.
 */
#include "engine/HeadlessAudioEngine.h"

#include <algorithm>

namespace engine {

void HeadlessAudioEngine::preloadEffect(const std::string& file) {
    m_preloaded.push_back(file);
}

unsigned HeadlessAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                         float gain) {
    unsigned id = m_nextId++;
    m_effects.push_back({id, file, loop, pitch, pan, gain});
    if (loop) m_looping.insert(id);
    return id;
}

void HeadlessAudioEngine::stopEffect(unsigned id) {
    // Recorded before the erase and without a check, so unknown, one-shot and repeated ids are
    // listed too.
    m_stopped.push_back(id);
    m_looping.erase(id);
}

void HeadlessAudioEngine::stopAllEffects() {
    m_looping.clear();
}

void HeadlessAudioEngine::playMusic(const std::string& file, bool loop) {
    m_music = file;
    m_musicLoop = loop;
    m_musicPlaying = true;
    m_musicPaused = false;
    m_musicReleased = false;
}

void HeadlessAudioEngine::pauseMusic() {
    if (m_musicPlaying) m_musicPaused = true;
}

void HeadlessAudioEngine::resumeMusic() {
    m_musicPaused = false;
}

void HeadlessAudioEngine::stopMusic(bool release) {
    m_musicPlaying = false;
    m_musicPaused = false;
    if (release) m_musicReleased = true;
}

void HeadlessAudioEngine::end() {
    m_ended = true;
    m_looping.clear();
    m_musicPlaying = false;
}

int HeadlessAudioEngine::countEffect(const std::string& file) const {
    return static_cast<int>(std::count_if(m_effects.begin(), m_effects.end(),
                                          [&file](const _tEffect& e) { return e.file == file; }));
}

void HeadlessAudioEngine::clearRecord() {
    // Only the lists are emptied; m_nextId and m_looping stay, so later ids don't restart at 1 and
    // running loops still count as playing.
    m_effects.clear();
    m_preloaded.clear();
    m_stopped.clear();
}

}  // namespace engine
