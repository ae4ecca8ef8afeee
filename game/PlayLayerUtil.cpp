/*
 * Free functions that wrap the engine's layout, hit-test, sound, message, animation and atlas
 * calls. They keep no state here and look up configuration, services and caches at call time. With
 * a null audio or message service the sound and message calls do nothing. An atlas is added and
 * removed by its plist name, from which the texture name is derived.
 */
#include "PlayLayerUtil.h"

#include "ApplicationConfig.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/RepeatForever.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace PlayLayerUtil {

namespace {

std::string TextureOf(const std::string& plist) {
    const std::string ext = ".plist";
    // The strict size test leaves a bare ".plist" whole; "a/b.plist" gives "a/b.png", and a name
    // without the ending just gains ".png".
    if (plist.size() > ext.size() && plist.compare(plist.size() - ext.size(), ext.size(), ext) == 0)
        return plist.substr(0, plist.size() - ext.size()) + ".png";
    return plist + ".png";
}

}  // namespace

float LayoutY(float y) { return y + ApplicationConfig::getInstance()->m_offset_y; }

// Measures y downward from the top of a 640-unit screen shifted by the offset: with offset 20, y
// 100 gives 560.
float TopY(float y) { return 640.0f + ApplicationConfig::getInstance()->m_offset_y - y; }

engine::Size WinSize() { return engine::Director::shared().getWinSize(); }

bool HitChild(const engine::Node* parent, int tag, const engine::Touch* touch) {
    if (!parent || !touch) return false;
    const engine::Node* child = parent->getChildByTag(tag);
    if (!child) return false;
    // The touch is converted to the parent's space, the one the child's box is compared in.
    // Visibility is not tested, so a hidden child can still be hit.
    return child->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
}

unsigned PlayEffect(const std::string& file, bool loop) {
    engine::AudioEngine* audio = engine::services().audio;
    // Returns 0 when there is no audio service.
    return audio ? audio->playEffect(file, loop, 1.0f, 0.0f, 1.0f) : 0;
}

void StopEffect(unsigned id) {
    if (engine::AudioEngine* audio = engine::services().audio) audio->stopEffect(id);
}

void PauseAllEffects() {
    if (engine::AudioEngine* audio = engine::services().audio) audio->pauseAllEffects();
}

void ResumeAllEffects() {
    if (engine::AudioEngine* audio = engine::services().audio) audio->resumeAllEffects();
}

void StopAllEffects() {
    if (engine::AudioEngine* audio = engine::services().audio) audio->stopAllEffects();
}

void PreloadEffect(const std::string& file) {
    if (engine::AudioEngine* audio = engine::services().audio) audio->preloadEffect(file);
}

void StopMusic() {
    if (engine::AudioEngine* audio = engine::services().audio) audio->stopMusic(false);
}

void ShowMessage(const std::string& title, const std::string& text) {
    if (engine::MessageBox* box = engine::services().messageBox) box->show(title, text);
}

engine::RefPtr<engine::Action> FrameAnimation(const std::string& pattern, int count, float delay,
                                              bool reverse) {
    engine::RefPtr<engine::Animation> animation =
        engine::Animation::createWithPattern(pattern, delay, count, reverse);
    // A null animation is passed on as a null action, which Forever also returns, so callers must
    // check.
    if (!animation) return nullptr;
    return engine::Animate::create(animation);
}

engine::RefPtr<engine::Action> Forever(const std::string& pattern, int count, float delay, bool reverse) {
    engine::RefPtr<engine::Action> once = FrameAnimation(pattern, count, delay, reverse);
    if (!once) return nullptr;
    return engine::RepeatForever::create(once);
}

void AddAtlas(const std::string& plist) {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(plist, TextureOf(plist));
}

void RemoveAtlas(const std::string& plist) {
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(plist);
    // Must derive the same key as AddAtlas, or the texture stays cached after its frames are gone.
    engine::TextureCache::shared().removeTextureForKey(TextureOf(plist));
}

}  // namespace PlayLayerUtil
