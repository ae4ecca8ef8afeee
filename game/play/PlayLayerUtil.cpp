/*
 * Gives the play screens stateless helpers for layout, tagged nodes, hit tests, sound, frame
 * animations, atlases and side scenery. The functions that add and return a node hand back a
 * borrowed pointer: the parent's reference keeps the node alive, and null means nothing was added.
 * Sound and message calls go to the engine's services and do nothing when the service is absent.
 */
#include "PlayLayerUtil.h"

#include <algorithm>

#include "ApplicationConfig.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/animation/Timing.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/ColorLayer.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneryStrip.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Services.h"
#include "engine/text/SystemText.h"

namespace PlayLayerUtil {

namespace {

const char* const kScoreFont = "Image/font/score.fnt";

std::string TextureOf(const std::string& plist) {
    const std::string ext = ".plist";
    // "a.plist" becomes "a.png". A name without that ending, or one that is nothing but the
    // ending, just gets ".png" added.
    if (plist.size() > ext.size() && plist.compare(plist.size() - ext.size(), ext.size(), ext) == 0)
        return plist.substr(0, plist.size() - ext.size()) + ".png";
    return plist + ".png";
}

}  // namespace

float LayoutY(float y) { return y + ApplicationConfig::getInstance()->m_offset_y; }

// Turns a distance down from the top of a 640-unit layout into an upward y: 100 gives 540 plus the
// layout offset.
float TopY(float y) { return 640.0f + ApplicationConfig::getInstance()->m_offset_y - y; }

engine::Size WinSize() { return engine::SceneRunner::shared().getDesignSize(); }

engine::Sprite* AddTopSprite(engine::Node* parent, const std::string& frame, int tag, float x, float y,
                             float scale, bool visible) {
    engine::IntrusivePtr<engine::Sprite> sprite = engine::Sprite::fromFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(x, TopY(y));
    sprite->setScale(scale);
    sprite->setVisible(visible);
    // The tag is also the z-order, so a higher tag draws in front. The parent must not be null,
    // and the returned pointer holds only while the sprite stays its child.
    parent->addChild(sprite, tag, tag);
    return sprite.get();
}

engine::BitmapText* AddScoreText(engine::Node* parent, const std::string& text, int tag, float x, float y,
                                 float scale) {
    engine::IntrusivePtr<engine::BitmapText> label = engine::BitmapText::create(text, kScoreFont);
    if (!label) return nullptr;
    label->setColor(engine::Color(0, 0, 0));
    label->setPosition(x, TopY(y));
    label->setScale(scale);
    parent->addChild(label, tag, tag);
    return label.get();
}

// Japanese for "The record could not be saved".
const char* const kSaveFailedText = "記録を保存できませんでした";

engine::Node* AddSaveFailedNotice(engine::Node* parent, int tag, float y) {
    if (!parent) return nullptr;
    // The result panel's look: a cream plate in an orange frame, dark brown text.
    constexpr float kWidth = 250.0f, kHeight = 30.0f, kFrame = 3.0f;
    engine::IntrusivePtr<engine::ColorLayer> frame =
        engine::ColorLayer::create(engine::Color(243, 146, 48), kWidth, kHeight);
    // The plate is inset by the frame's thickness on each side: 250 by 30 becomes 244 by 24.
    engine::IntrusivePtr<engine::ColorLayer> plate = engine::ColorLayer::create(
        engine::Color(255, 249, 232), kWidth - 2.0f * kFrame, kHeight - 2.0f * kFrame);
    // Both layers are checked before anything is attached, so a failure leaves the parent
    // unchanged. A text that cannot be created is tolerated, and the empty plate is still shown.
    if (!frame || !plate) return nullptr;
    // The position is the frame's lower left corner, so half its size comes off: x is 160 - 125 =
    // 35, which centres the plate on 160.
    frame->setPosition(160.0f - kWidth * 0.5f, TopY(y) - kHeight * 0.5f);
    plate->setPosition(kFrame, kFrame);
    frame->addChild(plate);
    if (engine::IntrusivePtr<engine::SystemText> text =
            engine::SystemText::create(kSaveFailedText, "Arial-BoldMT", 14.0f)) {
        text->setColor(engine::Color(92, 58, 30));
        text->setPosition(kWidth * 0.5f, kHeight * 0.5f);
        frame->addChild(text);
    }
    parent->addChild(frame, tag, tag);
    return frame.get();
}

bool HitChild(const engine::Node* parent, int tag, const engine::Touch* touch) {
    if (!parent || !touch) return false;
    const engine::Node* child = parent->getChildByTag(tag);
    if (!child) return false;
    // The child's box is in its parent's coordinates, so the parent and not the child converts the
    // touch. Visibility is not looked at, so a hidden child can still be hit.
    return child->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
}

unsigned PlayEffect(const std::string& file, bool loop) {
    engine::AudioService* audio = engine::services().audio;
    // The id is what StopEffect() takes; it is 0 when there is no audio service.
    return audio ? audio->playEffect(file, loop, 1.0f, 0.0f, 1.0f) : 0;
}

void StopEffect(unsigned id) {
    if (engine::AudioService* audio = engine::services().audio) audio->stopEffect(id);
}

void PauseAllEffects() {
    if (engine::AudioService* audio = engine::services().audio) audio->pauseAllEffects();
}

void ResumeAllEffects() {
    if (engine::AudioService* audio = engine::services().audio) audio->resumeAllEffects();
}

void StopAllEffects() {
    if (engine::AudioService* audio = engine::services().audio) audio->stopAllEffects();
}

void PreloadEffect(const std::string& file) {
    if (engine::AudioService* audio = engine::services().audio) audio->preloadEffect(file);
}

void StopMusic() {
    if (engine::AudioService* audio = engine::services().audio) audio->stopMusic(false);
}

void ShowMessage(const std::string& title, const std::string& text) {
    if (engine::MessageBox* box = engine::services().messageBox) box->show(title, text);
}

engine::IntrusivePtr<engine::Action> FrameAnimation(const std::string& pattern, int count, float delay,
                                              bool reverse) {
    engine::IntrusivePtr<engine::FrameAnimation> animation =
        engine::FrameAnimation::fromPattern(pattern, delay, count, reverse);
    // Null when no animation could be made; Forever() passes that on, so callers have to check
    // before running the action.
    if (!animation) return nullptr;
    return engine::PlayFrames::create(animation);
}

engine::IntrusivePtr<engine::Action> Forever(const std::string& pattern, int count, float delay, bool reverse) {
    engine::IntrusivePtr<engine::Action> once = FrameAnimation(pattern, count, delay, reverse);
    if (!once) return nullptr;
    return engine::Loop::create(once);
}

void AddAtlas(const std::string& plist) {
    engine::SpriteFrameStore::shared().addAtlas(plist, TextureOf(plist));
}

void RemoveAtlas(const std::string& plist) {
    engine::SpriteFrameStore::shared().removeAtlas(plist);
    // The frames and the texture sit in separate stores, so both are removed; TextureOf() gives
    // the same path that AddAtlas() loaded.
    engine::TextureStore::shared().remove(TextureOf(plist));
}

// Adds the pictures that continue a backdrop beyond the left and right edges of the design area.
// If one picture cannot be loaded the other side is still added, and the result is false.
bool AddBackdropSides(engine::Node* layer, const std::string& backdrop, float bottom, float top, float scale, int z) {
    if (!layer) return false;
    bool all = true;
    // bottom and top are layout heights, so 0 and 480 put the centre at 240 plus the layout
    // offset.
    const float centre = LayoutY((bottom + top) * 0.5f);
    const float width = WinSize().width;
    for (const char* side : {"_l.png", "_r.png"}) {
        // The letter after the underscore tells the sides apart.
        const bool left = side[1] == 'l';
        engine::IntrusivePtr<engine::Sprite> picture = engine::Sprite::create("Image/wide/" + backdrop + side);
        if (!picture) {
            all = false;
            continue;
        }
        // Each reaches one unit into the design area, under the backdrop's own pictures.
        picture->setAnchorPoint(engine::Vec2(left ? 1.0f : 0.0f, 0.5f));
        picture->setPosition(left ? 1.0f : width - 1.0f, centre);
        // Has to come before the period is measured, because the bounding box includes the scale.
        picture->setScale(scale);
        // Wider than 32 : 9 the picture goes on turned over, then as it is, and so on outward:
        // each copy meets the next at the same column, so there is no seam. The copies
        // overlap by half a unit, so that no column between them is left uncovered.
        const float period = std::max(1.0f, picture->getBoundingBox().size.width - 0.5f);
        // A scaled picture 200 units wide repeats every 199.5 units. The lower bound of 1 keeps
        // the period positive for a very narrow picture.
        engine::IntrusivePtr<engine::SceneryStrip> strip = engine::SceneryStrip::create(picture, period);
        if (!strip) continue;
        strip->setMirrored(true);
        if (left) {
            // Copies run only outward from the picture, towards lower numbers on the left and
            // higher ones on the right, so none is laid across the design area. The million is
            // simply far more than a screen needs.
            strip->setCopies(-1000000, 0);
        } else {
            strip->setCopies(0, 1000000);
        }
        layer->addChild(strip, z);
    }
    return all;
}

}  // namespace PlayLayerUtil
