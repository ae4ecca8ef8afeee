/*
 * Builds a text strip, gives it a timed action that ends in its own removal, and hangs it in the
 * overlay under a fixed tag. That tag is the only record of the notice, and the next Show uses it
 * to find and remove the old one.
 */
#include "DesktopNotice.h"

#include "engine/animation/Appearance.h"
#include "engine/animation/Timing.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/text/SystemText.h"

engine::Node* DesktopNotice::Show(const std::string& text) {
    engine::Layer* overlay = engine::SceneRunner::shared().overlay();
    if (overlay == nullptr) return nullptr;
    // Done before the new strip is built, so if building fails the old notice is gone as well.
    overlay->removeChildByTag(kOverlayTag);

    const engine::Size win = engine::SceneRunner::shared().getDesignSize();
    const float width = win.width - 40.0f;
    const float height = 40.0f;
    engine::IntrusivePtr<engine::ColorLayer> strip = engine::ColorLayer::create(engine::Color(20, 20, 20, 220), width, height);
    engine::IntrusivePtr<engine::SystemText> label = engine::SystemText::create(text, "Arial-BoldMT", 15.0f);
    if (!strip || !label) return nullptr;
    // Leaves 20 units at each side: a 320-wide design gives a 280-wide strip at x = 20.
    strip->setPosition((win.width - width) * 0.5f, 60.0f);
    // Lets the fade reach the label, which would otherwise stay opaque while the strip fades.
    strip->setCascadeOpacityEnabled(true);
    label->setPosition(width * 0.5f, height * 0.5f);
    strip->addChild(label);
    // The steps run one after another: 1.6 s of waiting and 0.4 s of fading, so the strip is
    // removed after about 2 s.
    strip->runAction(engine::Sequence::create({engine::Wait::create(kDisplaySeconds),
                                               engine::Fade::toTransparent(kFadeSeconds), engine::RemoveFromParent::create()}));
    overlay->addChild(strip, kOverlayTag, kOverlayTag);
    // The pointer does not own the strip and must not be used after the strip has removed itself,
    // unless the caller holds a reference.
    return strip.get();
}
