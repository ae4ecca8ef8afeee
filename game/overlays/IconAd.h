#pragma once
// The icon-ad web view as the play overlays use it. Forwards to htmlIcon when the
// build has the house-ad web views (TREELINE_HAVE_HTML_ICON); without them the icon
// page never loads, so the overlays keep their icon strips hidden.
//
//   IconAd::Load(url)          start loading the icon page
//   IconAd::IsLoadSuccess()    the last load succeeded
//   IconAd::IsVisible()        the web view is shown
//   IconAd::SetVisible(b)      show or hide the web view
//   IconAd::SlideInStrip(strip, delay)   a result screen's icon strip, once the page has loaded: after
//                              delay seconds strip shows and slides to (160, TopY(558.5)) in 0.1 s,
//                              then the web view shows; nothing when the page has not loaded or for null

#include "engine/scene/Node.h"

namespace IconAd {

void Load(const char* url);
bool IsLoadSuccess();
bool IsVisible();
void SetVisible(bool visible);
void SlideInStrip(engine::Node* strip, float delay);

}  // namespace IconAd
