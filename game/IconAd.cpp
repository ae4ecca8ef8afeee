/*
 * Forwards the four calls to the htmlIcon singleton when TREELINE_HAVE_HTML_ICON is defined, and
 * otherwise supplies stubs with the same signatures, so callers need no #ifdef.
 */
#include "IconAd.h"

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

}  // namespace IconAd
