/*
 * Splits each request in two: the call-back stays in a map on the owner's thread, and the rest
 * goes as a Job through a mutex-guarded queue to a worker. The worker's loop starts a transfer for
 * each job, lets curl move the data, and puts a Done with the same id into a second queue.
 * dispatch takes those out and uses the id to find the call-back. A cancelled request is one whose
 * id is no longer in the map, so late answers fall away by themselves.
 */
#include "engine/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr size_t kDefaultMaxBody = 16u * 1024u * 1024u;
constexpr double kDefaultMaxTransfer = 120.0;
constexpr long kMaxRedirects = 5;

// Global initialisation belongs to the process, not to one client, so call_once lets several
// clients be constructed while it still runs just once.
void initCurlOnce() {
    static std::once_flag s_once;
    std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasHttpScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Rounds up so that a tiny positive time stays positive: 0.0004 s becomes 1 ms, whereas 0 would
// mean curl's own default or no limit at all.
long toMillis(double seconds) { return static_cast<long>(std::ceil(seconds * 1000.0)); }

}  // namespace

struct CurlHttpClient::Impl {
    // One request as the worker sees it: no call-back (those stay on the owner's thread).
    struct Job {
        uint64_t id = 0;
        bool isGet = false;
        std::string url;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        double connectTimeout = 0.0;
        double readTimeout = 0.0;
    };
    struct Done {
        uint64_t id = 0;
        HttpAnswer answer;
    };
    // Everything curl points to during one request. It lives on the heap and must neither move nor
    // be freed before its easy handle is cleaned up, since curl holds pointers to the error
    // buffer, the body and this struct.
    struct Transfer {
        Job job;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string received;
        // Tells an abort by onBody apart from other write errors, which carry the same curl code.
        bool tooLarge = false;
        size_t maxBody = 0;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    Settings settings;

    // Owner's thread only.
    uint64_t nextId = 1;
    std::map<uint64_t, std::function<void(const HttpAnswer&)>> callbacks;

    // Shared with the worker, under mutex.
    std::mutex mutex;
    std::vector<Job> incoming;
    std::vector<Done> done;
    uint64_t cancelUpTo = 0;  // every job with an id <= this is dropped
    bool stopping = false;

    CURLM* multi = nullptr;   // created before the worker starts, freed after it ends
    std::thread worker;

    // The worker starts last, when the settings have their final values, because it reads them
    // without a lock. If the multi handle cannot be made, no worker exists and queue answers each
    // request with an error.
    explicit Impl(Settings s) : settings(std::move(s)) {
        if (settings.maxBodyBytes == 0) settings.maxBodyBytes = kDefaultMaxBody;
        if (settings.maxTransferSeconds <= 0.0) settings.maxTransferSeconds = kDefaultMaxTransfer;
        if (settings.userAgent.empty()) settings.userAgent = "Treeline/1.0";
        initCurlOnce();
        multi = curl_multi_init();
        if (multi) worker = std::thread([this] { run(); });
    }

    // The order is fixed: set the flag, wake the worker, join it, then free the multi handle it
    // was using. A wake-up sent while the worker is not polling makes its next poll return at
    // once, so it is not lost.
    ~Impl() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        if (multi) {
            curl_multi_wakeup(multi);
            worker.join();
            curl_multi_cleanup(multi);
        }
    }

    // Registers the call-back before the job or its refusal becomes visible to dispatch. Request
    // fields are moved out; the worker never sees the call-back.
    void queue(HttpRequest request, bool isGet) {
        uint64_t id = nextId++;
        Job job;
        job.id = id;
        job.isGet = isGet;
        job.url = std::move(request.url);
        job.body = std::move(request.body);
        job.headers = std::move(request.headers);
        job.connectTimeout = request.connectTimeout;
        job.readTimeout = request.readTimeout;
        callbacks.emplace(id, std::move(request.onAnswer));

        // A request that cannot be sent still answers, at the usual point of the frame.
        const char* refusal = nullptr;
        if (!multi) refusal = "HTTP client unavailable";
        else if (!hasHttpScheme(job.url)) refusal = "only http and https URLs are allowed";
        std::lock_guard<std::mutex> lock(mutex);
        if (refusal) {
            Done d;
            d.id = id;
            // The refusal goes through the done queue instead of calling back from here, so a
            // caller is not re-entered from within its own post or get.
            d.answer.error = refusal;
            done.push_back(std::move(d));
            return;
        }
        incoming.push_back(std::move(job));
        curl_multi_wakeup(multi);
    }

    // Takes all arrived answers out under the lock and runs the call-backs without it, since one
    // that posts or cancels locks the same mutex and would deadlock. A refusal queued by such a
    // call-back waits for the next dispatch.
    void dispatch() {
        std::vector<Done> arrived;
        {
            std::lock_guard<std::mutex> lock(mutex);
            arrived.swap(done);
        }
        for (Done& d : arrived) {
            // A call-back may post or cancel; look each one up as it comes.
            auto it = callbacks.find(d.id);
            if (it == callbacks.end()) continue;  // cancelled
            // Moved out and erased before the call, so the function stays alive and the map is
            // consistent even if the call-back cancels everything, which clears the map.
            auto fn = std::move(it->second);
            callbacks.erase(it);
            if (fn) fn(d.answer);
        }
    }

    void cancel() {
        callbacks.clear();
        std::lock_guard<std::mutex> lock(mutex);
        incoming.clear();
        done.clear();
        // The last id handed out: after requests 1 to 7, nextId is 8 and this becomes 7, so a
        // request queued right afterwards gets 8 and is unaffected. The worker then drops its
        // running transfers up to that id.
        cancelUpTo = nextId - 1;
        if (multi) curl_multi_wakeup(multi);
    }

    // ---- worker thread ----

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        if (t->received.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // aborts the transfer with CURLE_WRITE_ERROR
        }
        t->received.append(data, n);
        return n;
    }

    // Sets up one transfer and hands it to the multi handle. Returns null on failure with
    // everything already freed, and run then answers with an error.
    Transfer* start(Job job) {
        auto* t = new Transfer;
        t->job = std::move(job);
        t->maxBody = settings.maxBodyBytes;
        CURL* e = curl_easy_init();
        if (!e) {
            delete t;
            return nullptr;
        }
        t->easy = e;
        const Job& j = t->job;
        curl_easy_setopt(e, CURLOPT_PRIVATE, t);
        curl_easy_setopt(e, CURLOPT_URL, j.url.c_str());
        // Keeps curl from using signals for time-outs, which is not suitable in a process with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_USERAGENT, settings.userAgent.c_str());
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
        // Ends the transfer early when the server announces too large a size; onBody counts what
        // really arrives, which also covers answers without an announced size.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        // The peer check covers the certificate chain, this one that the certificate was issued
        // for the host being contacted; both are needed.
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str());

        if (j.isGet) {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        } else {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // curl does not copy this data, so job.body must stay unchanged until finish. The
            // explicit size lets the body contain zero bytes. Redirects are not followed for a
            // POST; their status is delivered as the answer.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, j.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(j.body.size()));
        }

        // A header name with nothing after the colon removes that header. Without this, curl may
        // send "Expect: 100-continue" with a larger POST and wait for a reply before the body.
        t->headers = curl_slist_append(t->headers, "Expect:");
        for (const auto& [name, value] : j.headers) {
            std::string line = name + ": " + value;
            // A failed append returns null and leaves the old list as it was, so the old pointer
            // is kept; overwriting it would leak the list.
            if (curl_slist* grown = curl_slist_append(t->headers, line.c_str())) t->headers = grown;
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

        double total = settings.maxTransferSeconds;
        if (j.connectTimeout > 0.0) {
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMillis(j.connectTimeout));
        }
        if (j.readTimeout > 0.0) {
            // Aborts when the rate stays below 1 byte per second for the given time. Rounding up
            // matters for short values: 0.2 s becomes 1, while 0 would switch the check off.
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(j.readTimeout)));
        }
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, toMillis(total));

        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            finish(t, false);
            return nullptr;
        }
        return t;
    }

    // Frees a transfer; attached says whether it is in the multi handle.
    void finish(Transfer* t, bool attached) {
        if (attached) curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        delete t;
    }

    // Builds the answer and moves the body out of t, so it must run before finish. Success means
    // that the transfer completed: a 404 also counts, with its status and body. On failure the
    // partial body is not passed on, and the status is 0 if no response came.
    Done answerOf(Transfer* t, CURLcode code) {
        Done d;
        d.id = t->job.id;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        d.answer.status = status;
        if (code == CURLE_OK) {
            d.answer.succeeded = true;
            d.answer.body = std::move(t->received);
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            d.answer.error = "answer body larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
        } else if (t->errorText[0] != '\0') {
            d.answer.error = t->errorText;
        } else {
            d.answer.error = curl_easy_strerror(code);
        }
        return d;
    }

    // The worker's loop: take over new jobs, drop cancelled ones, let curl work, collect finished
    // transfers, sleep. The mutex is held only to exchange the queues, so the owner's thread never
    // waits for network work.
    void run() {
        std::map<uint64_t, Transfer*> active;
        for (;;) {
            std::vector<Job> fresh;
            uint64_t dropUpTo = 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                fresh.swap(incoming);
                dropUpTo = cancelUpTo;
            }
            // The map is ordered by id, so the cancelled transfers are all at its front: with 3, 5
            // and 8 active and a limit of 5, the loop frees two and stops at 8.
            for (auto it = active.begin(); it != active.end() && it->first <= dropUpTo;) {
                finish(it->second, true);
                it = active.erase(it);
            }
            std::vector<Done> finished;
            for (Job& job : fresh) {
                if (job.id <= dropUpTo) continue;
                uint64_t id = job.id;
                if (Transfer* t = start(std::move(job))) {
                    active.emplace(id, t);
                } else {
                    Done d;
                    d.id = id;
                    d.answer.error = "could not start the transfer";
                    finished.push_back(std::move(d));
                }
            }

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                if (!t) continue;
                // Reads the result before finish, because removing the handle from the multi
                // handle also invalidates msg. The erase needs t as well, so finish comes last.
                finished.push_back(answerOf(t, msg->data.result));
                active.erase(t->job.id);
                finish(t, true);
            }
            if (!finished.empty()) {
                std::lock_guard<std::mutex> lock(mutex);
                for (Done& d : finished) {
                    // Reads cancelUpTo again under the lock, as a cancel may have come in since
                    // the start of this round.
                    if (d.id > cancelUpTo) done.push_back(std::move(d));
                }
            }
            // Sleeps until a socket is ready, a curl timer is due or the owner wakes us.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Reached when stopping is set: transfers still running are freed without an answer, while
        // the multi handle still exists.
        for (auto& [id, t] : active) finish(t, true);
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Settings{}) {}

CurlHttpClient::CurlHttpClient(Settings settings) : m_impl(std::make_unique<Impl>(std::move(settings))) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::post(HttpRequest request) { m_impl->queue(std::move(request), false); }

void CurlHttpClient::get(HttpRequest request) { m_impl->queue(std::move(request), true); }

void CurlHttpClient::dispatchAnswers() { m_impl->dispatch(); }

void CurlHttpClient::cancelAll() { m_impl->cancel(); }

// Reads the map without a lock, which holds only on the owner's thread. Answers that have arrived
// but are not yet dispatched still count.
int CurlHttpClient::pending() const { return static_cast<int>(m_impl->callbacks.size()); }

}  // namespace engine
