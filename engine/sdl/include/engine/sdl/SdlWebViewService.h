#pragma once
// Web views of the desktop (see SdlWebView): pages of HTML and CSS fetched with an
// HTTP client of their own, laid out with litehtml and drawn inside the game window
// through a draw list of their own, over the game's. No script of a page runs.
// Main thread only.
//
//   SdlWebViewService(settings, fonts, textures)   fonts and textures outlive the service
//   create() / destroy(view)          as in WebViewService; views start hidden
//   update()                          once a frame: deliver page and image answers
//   handleEvent(event, window)        true when a click, touch or wheel step fell on a shown view (the
//                                     game must not see it)
//   buildDrawList(w, h)               what the shown views draw over a w x h pixel frame, in creation order
//   drawList()                        the list buildDrawList made
//   views()                           number of live views
//   frameSize(w, h)                   the frame size of the last buildDrawList (0 x 0 before)
//   setCovered(b) / covered()         something of the game stands over the views (a dialog): they are
//                                     not drawn and take no input, a press on one is forgotten; their
//                                     own shown or hidden state is untouched
//
// Layout runs when a page has loaded and when a view's rectangle changes size,
// never otherwise: a frame only places the recorded quads.
//
// Input on a shown view: a press and release without dragging is a click; a click on
// a link hands the link's absolute URL to Settings::openLink (or, without one, to the
// installed services().browser). When the view allows scrolling, dragging more than
// kDragPixels moves the page with the pointer and the wheel moves it kWheelPixels a
// step; setScrollEnabled(false) stops both (presses and wheel steps are still the
// view's, not the game's).

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/curl/CurlHttpClient.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SdlWebView.h"
#include "engine/services/WebViewService.h"

namespace engine::sdl {

class SdlTextureLoader;
class SdlWindow;
class SystemFonts;

class SdlWebViewService : public WebViewService {
public:
    static constexpr int kDragPixels = 8;
    static constexpr int kWheelPixels = 48;

    struct Settings {
        size_t maxBytes = 4u << 20;       // a page or an image larger than this fails the load
        double timeoutSeconds = 15.0;     // a page or an image not complete after this fails the load
        double connectSeconds = 10.0;     // connection set-up, within timeoutSeconds
        std::function<void(const std::string& url)> openLink;  // null: services().browser->open
    };

    SdlWebViewService(Settings settings, SystemFonts& fonts, SdlTextureLoader& textures);
    ~SdlWebViewService() override;

    WebView* create() override;
    void destroy(WebView* view) override;
    void update();
    bool handleEvent(const SDL_Event& event, const SdlWindow& window);
    const DrawList& buildDrawList(int frameWidth, int frameHeight);
    const DrawList& drawList() const { return m_list; }
    size_t views() const { return m_views.size(); }
    void frameSize(int& width, int& height) const {
        width = m_frameWidth;
        height = m_frameHeight;
    }
    const Settings& settings() const { return m_settings; }
    void setCovered(bool covered);
    bool covered() const { return m_covered; }

private:
    friend class SdlWebView;
    void fetch(uint64_t viewId, uint64_t generation, const std::string& url, bool isPage);
    std::unique_ptr<HtmlPage> makePage();
    void laidOut(SdlWebView& view);
    SdlWebView* viewAt(int x, int y);
    SdlWebView* find(uint64_t id);
    void pointer(bool down, bool up, bool motion, int x, int y);
    void openLink(const std::string& url);

    Settings m_settings;
    SystemFonts& m_fonts;
    SdlTextureLoader& m_textures;
    std::map<uint64_t, std::unique_ptr<SdlWebView>> m_views;   // by id: creation order
    uint64_t m_nextId = 1;
    uint64_t m_pressed = 0;       // view under a press not yet released
    int m_pressX = 0, m_pressY = 0, m_pressScroll = 0;
    bool m_dragging = false;
    bool m_covered = false;
    int m_frameWidth = 0, m_frameHeight = 0;
    DrawList m_list;
    CurlHttpClient m_http;        // declared after the views: dropped (with its call-backs) first
};

}  // namespace engine::sdl
