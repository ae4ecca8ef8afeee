#pragma once
// The HTTP client of the browser build: each POST is a fetch of the page's own
// browser (emscripten_fetch), so requests to the page's origin need no CORS.
// Answers arrive in the browser's event loop and are held until
// dispatchAnswers(), which the scene runner calls once a frame; a cancelled
// request never calls back. The connect and read time-outs become one overall
// time-out of their sum.
//
//   post(request) / dispatchAnswers() / cancelAll() / pending()

#include <deque>
#include <map>
#include <memory>

#include "engine/services/HttpClient.h"

struct emscripten_fetch_t;

namespace engine::web {

class WebHttpClient : public HttpClient {
public:
    WebHttpClient() = default;
    ~WebHttpClient() override;
    void post(HttpRequest request) override;
    void dispatchAnswers() override;
    void cancelAll() override;
    int pending() const override { return static_cast<int>(m_inFlight.size() + m_arrived.size()); }

    // Called by the fetch call-backs.
    void finished(emscripten_fetch_t* fetch, bool transportOk);

private:
    struct _tInFlight {
        HttpRequest request;
        std::string body;  // kept alive while the browser sends it
    };
    std::map<emscripten_fetch_t*, std::unique_ptr<_tInFlight>> m_inFlight;
    std::deque<std::pair<std::function<void(const HttpAnswer&)>, HttpAnswer>> m_arrived;
};

}  // namespace engine::web
