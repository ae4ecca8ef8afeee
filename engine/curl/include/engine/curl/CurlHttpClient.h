#pragma once
// HTTP client over libcurl, which it opens at its first request (a program that
// sends none never loads it; without the library every request answers "HTTP client
// unavailable"). All network work happens on one worker thread that
// drives a curl multi handle; answers wait in a queue until the owner's thread
// calls dispatchAnswers(). Construct, use and destroy it on one thread (the main one).
//
//   CurlHttpClient(settings)   settings with zero fields take the defaults; the worker starts with
//                              the first request
//   post(request)              queue a POST of request.body to request.url
//   get(request)               queue a GET of request.url (redirects followed, at most 5)
//   dispatchAnswers()          run, on the calling thread, the call-back of every answer that arrived
//   cancelAll()                abort everything queued or in flight; none of their call-backs runs
//   pending()                  requests whose call-back has not run and was not cancelled
//   ~CurlHttpClient()          cancels what is in flight and joins the worker without waiting for the network
//
// Time-outs: request.connectTimeout bounds the connection set-up (DNS, TCP, TLS);
// request.readTimeout bounds any stretch with no byte moving in either direction
// (libcurl measures it in whole seconds, so it is rounded up); Settings::maxTransferSeconds
// bounds a whole request. A value <= 0 leaves that bound to the next one.
// HTTPS peers are verified against the system certificate store (or Settings::caFile).
// Only http:// and https:// URLs are accepted.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/services/HttpClient.h"

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    struct Settings {
        size_t maxBodyBytes = 0;          // answer body cap in bytes; 0 = 16 MiB
        double maxTransferSeconds = 0.0;  // cap on one whole request; 0 = 120 s
        std::string userAgent;            // "" = "Treeline/1.0"
        std::string caFile;               // PEM bundle to trust instead of the system store; "" = system
    };

    CurlHttpClient();
    explicit CurlHttpClient(Settings settings);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void post(HttpRequest request) override;
    void get(HttpRequest request);
    void dispatchAnswers() override;
    void cancelAll() override;
    int pending() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
