#pragma once
// The icon-ad web view as the play overlays use it. Forwards to htmlIcon when the
// build has the house-ad web views (TREELINE_HAVE_HTML_ICON); without them the icon
// page never loads, so the overlays keep their icon strips hidden.
//
//   IconAd::Load(url)          start loading the icon page
//   IconAd::IsLoadSuccess()    the last load succeeded
//   IconAd::IsVisible()        the web view is shown
//   IconAd::SetVisible(b)      show or hide the web view

namespace IconAd {

void Load(const char* url);
bool IsLoadSuccess();
bool IsVisible();
void SetVisible(bool visible);

}  // namespace IconAd
