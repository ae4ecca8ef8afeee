#include "IconAd.h"

#if __has_include("htmlIcon.h")
#include "htmlIcon.h"
#define TREELINE_HAS_HTML_ICON 1
#endif

namespace IconAd {

#ifdef TREELINE_HAS_HTML_ICON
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
