#pragma once
// Web views of the desktop (see SdlWebView): they load pages with an HTTP client of
// their own and are drawn as panels over the game. Main thread only.
//
//   SdlWebViewService(http, browser)  http settings of the page fetches; browser opens clicked pages
//                                     (not owned; null = the installed services().browser at the click)
//   create() / destroy(view)          as in WebViewService; views start hidden
//   update()                          once a frame: deliver page answers
//   handleEvent(event, window)        true when a click or touch fell on a shown view (the game
//                                     must not see it); a press and release on one view opens its page
//   draw(renderer, fonts, w, h)       panels of the shown views over a w x h pixel frame, in creation order
//   releaseTextures()                 free the panels' textures; call before the renderer is destroyed
//   views()                           number of live views

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/curl/CurlHttpClient.h"
#include "engine/sdl/SdlWebView.h"
#include "engine/services/Browser.h"
#include "engine/services/WebViewService.h"

namespace engine::sdl {

class SdlWindow;
class SystemFonts;

class SdlWebViewService : public WebViewService {
public:
    explicit SdlWebViewService(CurlHttpClient::Settings http = {}, Browser* browser = nullptr);
    ~SdlWebViewService() override;

    WebView* create() override;
    void destroy(WebView* view) override;
    void update();
    bool handleEvent(const SDL_Event& event, const SdlWindow& window);
    void draw(SDL_Renderer* renderer, SystemFonts& fonts, int frameWidth, int frameHeight);
    void releaseTextures();
    size_t views() const { return m_views.size(); }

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
    Browser* m_browser;                    // not owned; null: the installed one
};

}  // namespace engine::sdl
