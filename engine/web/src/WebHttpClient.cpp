/*
 * Sends POST requests through emscripten_fetch and turns their results into queued answers. post()
 * files each started fetch in m_inFlight; the browser later calls onSuccess or onError, and both
 * lead to finished(), which moves the call-back and the answer to m_arrived. Callers hear of the
 * result only from dispatchAnswers(), even when the fetch could not be started.
 */
#include "engine/web/WebHttpClient.h"

#include <emscripten/fetch.h>

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::web {

namespace {

void onSuccess(emscripten_fetch_t* fetch) {
    static_cast<WebHttpClient*>(fetch->userData)->finished(fetch, true);
}
// An HTTP error is still an answer: a 404 arrives here and is passed on as succeeded with status
// 404.
void onError(emscripten_fetch_t* fetch) {
    // A status of 0 means no answer arrived (refused, offline, timed out).
    static_cast<WebHttpClient*>(fetch->userData)->finished(fetch, fetch->status != 0);
}

}  // namespace

WebHttpClient::~WebHttpClient() {
    cancelAll();
}

void WebHttpClient::post(HttpRequest request) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.userData = this;
    // Seconds to milliseconds: 5 to connect and 10 to read give 15000.
    attr.timeoutMSecs = static_cast<unsigned long>((request.connectTimeout + request.readTimeout) * 1000.0);

    auto entry = std::make_unique<_tInFlight>();
    entry->body = request.body;
    // Header names and values, then a null: kept in the entry while the fetch runs.
    std::vector<const char*> headers;
    bool hasType = false;
    for (const auto& [name, value] : request.headers) {
        headers.push_back(name.c_str());
        headers.push_back(value.c_str());
        if (strcasecmp(name.c_str(), "Content-Type") == 0) hasType = true;
    }
    // A form body is assumed unless the caller named a type, in whatever letter case.
    if (!hasType) {
        headers.push_back("Content-Type");
        headers.push_back("application/x-www-form-urlencoded");
    }
    headers.push_back(nullptr);
    attr.requestHeaders = headers.data();
    attr.requestData = entry->body.data();
    attr.requestDataSize = entry->body.size();
    entry->request = std::move(request);
    // The URL comes from the entry, since request has been moved from by now.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, entry->request.url.c_str());
    if (!fetch) {
        HttpAnswer answer;
        answer.error = "the browser refused the request";
        // Queued, not called here, so the caller's call-back never runs inside post().
        m_arrived.emplace_back(std::move(entry->request.onAnswer), std::move(answer));
        return;
    }
    // The browser calls back from its event loop, never inside emscripten_fetch.
    m_inFlight.emplace(fetch, std::move(entry));
}

void WebHttpClient::finished(emscripten_fetch_t* fetch, bool transportOk) {
    auto it = m_inFlight.find(fetch);
    // A fetch no longer in the map was cancelled: it is closed and no answer is queued.
    if (it == m_inFlight.end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    HttpAnswer answer;
    answer.succeeded = transportOk;
    answer.status = transportOk ? fetch->status : 0;
    // The body is copied out because closing the fetch below frees its data.
    if (fetch->data && fetch->numBytes > 0) answer.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (!transportOk) answer.error = fetch->statusText[0] ? fetch->statusText : "no answer";
    m_arrived.emplace_back(std::move(it->second->request.onAnswer), std::move(answer));
    m_inFlight.erase(it);
    emscripten_fetch_close(fetch);
}

void WebHttpClient::dispatchAnswers() {
    // Call-backs may post again; they are queued and wait for the next frame.
    std::deque<std::pair<std::function<void(const HttpAnswer&)>, HttpAnswer>> ready;
    // Swapping first keeps the loop valid when a call-back posts and m_arrived grows.
    ready.swap(m_arrived);
    for (auto& [callback, answer] : ready) {
        if (callback) callback(answer);
    }
}

void WebHttpClient::cancelAll() {
    // The map is emptied before the closes, so a call-back raised by one of them finds no entry.
    auto inFlight = std::move(m_inFlight);
    m_inFlight.clear();
    for (auto& [fetch, entry] : inFlight) emscripten_fetch_close(fetch);
    m_arrived.clear();
}

}  // namespace engine::web
