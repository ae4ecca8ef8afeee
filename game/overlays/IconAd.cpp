/*
 * Gives callers one set of functions with or without the icon web view, and slides in the strip
 * that goes with it.
 */
#include "IconAd.h"

#include "PlayLayerUtil.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"

#ifdef TREELINE_HAVE_HTML_ICON
#include "htmlIcon.h"
#endif

namespace IconAd {

#ifdef TREELINE_HAVE_HTML_ICON
void Load(const char* url) { htmlIcon::getInstance()->load(url); }
bool IsLoadSuccess() { return htmlIcon::getInstance()->isLoadSuccess(); }
bool IsVisible() { return htmlIcon::getInstance()->isVisible(); }
void SetVisible(bool visible) { htmlIcon::getInstance()->setVisible(visible); }
#else
void Load(const char*) {}
bool IsLoadSuccess() { return false; }
bool IsVisible() { return false; }
void SetVisible(bool) {}
#endif

void SlideInStrip(engine::Node* strip, float delay) {
    if (!IsLoadSuccess() || !strip) return;
    // The web view comes last, so it does not appear before the strip is in place: with a delay of
    // 0.2 s it shows about 0.3 s after the call.
    strip->runAction(engine::Sequence::create(
        {engine::Wait::create(delay), engine::Visibility::show(),
         engine::Move::toPoint(0.1f, engine::Vec2(160.0f, PlayLayerUtil::TopY(558.5f))),
         engine::Call::create([] { SetVisible(true); })}));
}

}  // namespace IconAd
