#include "DesktopNotice.h"

#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeOut.h"
#include "engine/LabelSystem.h"
#include "engine/LayerColor.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"

engine::Node* DesktopNotice::Show(const std::string& text) {
    engine::Layer* overlay = engine::Director::shared().overlay();
    if (overlay == nullptr) return nullptr;
    overlay->removeChildByTag(kOverlayTag);

    const engine::Size win = engine::Director::shared().getWinSize();
    const float width = win.width - 40.0f;
    const float height = 40.0f;
    engine::RefPtr<engine::LayerColor> strip = engine::LayerColor::create(engine::Color4B(20, 20, 20, 220), width, height);
    engine::RefPtr<engine::LabelSystem> label = engine::LabelSystem::create(text, "Arial-BoldMT", 15.0f);
    if (!strip || !label) return nullptr;
    strip->setPosition((win.width - width) * 0.5f, 60.0f);
    strip->setCascadeOpacityEnabled(true);
    label->setPosition(width * 0.5f, height * 0.5f);
    strip->addChild(label);
    strip->runAction(engine::Sequence::create({engine::DelayTime::create(kDisplaySeconds),
                                               engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
    overlay->addChild(strip, kOverlayTag, kOverlayTag);
    return strip.get();
}
