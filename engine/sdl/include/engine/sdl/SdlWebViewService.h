#pragma once
// Web views of the desktop (see SdlWebView): they load pages with an HTTP client of
// their own and are drawn as panels over the game. Main thread only.
//
//   SdlWebViewService(http, opener)   http settings of the page fetches; opener starts the browser
//   create() / destroy(view)          as in WebViewService; views start hidden
//   update()                          once a frame: deliver page answers, collect ended browsers
//   handleEvent(event, window)        true when a click or touch fell on a shown view (the game
//                                     must not see it); a press and release on one view opens its page
//   draw(renderer, fonts, w, h)       panels of the shown views over a w x h pixel frame, in creation order
//   releaseTextures()                 free the panels' textures; call before the renderer is destroyed
//   views()                           number of live views
//   opener()

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/WebViewService.h"
#include "engine/curl/CurlHttpClient.h"
#include "engine/sdl/BrowserOpener.h"
#include "engine/sdl/SdlWebView.h"

namespace engine::sdl {

class SdlWindow;
class SystemFonts;

class SdlWebViewService : public WebViewService {
public:
    explicit SdlWebViewService(CurlHttpClient::Settings http = {}, BrowserOpener opener = BrowserOpener());
    ~SdlWebViewService() override;

    WebView* create() override;
    void destroy(WebView* view) override;
    void update();
    bool handleEvent(const SDL_Event& event, const SdlWindow& window);
    void draw(SDL_Renderer* renderer, SystemFonts& fonts, int frameWidth, int frameHeight);
    void releaseTextures();
    size_t views() const { return m_views.size(); }
    BrowserOpener& opener() { return m_opener; }

private:
    friend class SdlWebView;
    struct Panel_t {
        std::unique_ptr<SdlWebView> view;
        SDL_Texture* text = nullptr;     // title drawn white, tinted when drawn
        std::string textOf;              // what text shows
        int textHeight = 0;              // the font size it was made at
    };
    void fetch(SdlWebView& view, uint64_t generation);
    SdlWebView* viewAt(int x, int y, const SdlWindow& window);

    std::map<uint64_t, Panel_t> m_views;   // by id: creation order
    uint64_t m_nextId = 1;
    uint64_t m_pressed = 0;                // view under a press not yet released
    SDL_Renderer* m_textureRenderer = nullptr;   // the renderer the panel textures belong to
    CurlHttpClient m_http;                 // declared after the views: dropped (with its call-backs) first
    BrowserOpener m_opener;
};

}  // namespace engine::sdl
