#pragma once
// Asynchronous HTTP client. Requests are sent elsewhere (a worker thread, the
// browser); answers are handed back only from dispatchAnswers(), which the
// SceneRunner calls once per frame on the main thread, right after input.
//
//   post(request)          queue a POST; request.onAnswer runs later on the main thread
//   dispatchAnswers()      run the call-backs of every answer that has arrived
//   cancelAll()            drop every request in flight; their call-backs never run
//   pending()              requests queued or in flight whose answer has not been dispatched

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpAnswer {
    bool succeeded = false;   // a complete HTTP answer arrived (any status)
    long status = 0;          // HTTP status code, 0 when none arrived
    std::string body;
    std::string error;        // transport error text when !succeeded
};

struct HttpRequest {
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    double connectTimeout = 10.0;  // seconds
    double readTimeout = 20.0;     // seconds
    std::string tag;               // free text for logs
    std::function<void(const HttpAnswer&)> onAnswer;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void post(HttpRequest request) = 0;
    virtual void dispatchAnswers() = 0;
    virtual void cancelAll() = 0;
    virtual int pending() const = 0;
};

}  // namespace engine
