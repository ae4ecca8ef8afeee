/*
 * Runs HTTP requests through libcurl on one worker thread and hands the answers back on the
 * owner's thread. queue() stores the call-back under a new id and passes a Job without it to the
 * worker; run() turns jobs into transfers, drives them and puts each result in done; dispatch()
 * matches results to call-backs by id. The mutex guards only the exchange between the threads, not
 * the network work or the call-backs. Ids grow steadily, so a cancellation is a single number.
 */
#include "engine/curl/CurlHttpClient.h"

// The library is opened at the first request (a program that sends none never loads
// it): its functions are reached through the table below, not linked.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr size_t kDefaultMaxBody = 16u * 1024u * 1024u;
constexpr double kDefaultMaxTransfer = 120.0;
// A long because easy_setopt is variadic and reads this option as a long; an int would not be
// converted.
constexpr long kMaxRedirects = 5;

// decltype does not evaluate its operand, so each pointer takes its exact type from the curl
// header without creating a link-time reference to the function.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// libcurl's functions, loaded once; null when the library or one of them is missing.
const CurlLibrary* curlLibrary() {
    // The static's initialiser runs once, even with several threads calling, and its result is
    // final: a failed load is not tried again in this process.
    static const CurlLibrary* s_library = [] () -> const CurlLibrary* {
        // The handle is never closed on success, because the pointers in the table stay in use
        // until the process ends.
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        static CurlLibrary library;
        bool complete = true;
        auto load = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
            // One missing function makes the whole table unusable, so callers need to test only
            // the returned pointer, not each entry.
            complete = complete && fn != nullptr;
        };
        load(library.global_init, "curl_global_init");
        load(library.easy_init, "curl_easy_init");
        load(library.easy_setopt, "curl_easy_setopt");
        load(library.easy_cleanup, "curl_easy_cleanup");
        load(library.easy_getinfo, "curl_easy_getinfo");
        load(library.easy_strerror, "curl_easy_strerror");
        load(library.multi_init, "curl_multi_init");
        load(library.multi_cleanup, "curl_multi_cleanup");
        load(library.multi_wakeup, "curl_multi_wakeup");
        load(library.multi_add_handle, "curl_multi_add_handle");
        load(library.multi_remove_handle, "curl_multi_remove_handle");
        load(library.multi_perform, "curl_multi_perform");
        load(library.multi_info_read, "curl_multi_info_read");
        load(library.multi_poll, "curl_multi_poll");
        load(library.slist_append, "curl_slist_append");
        load(library.slist_free_all, "curl_slist_free_all");
        if (!complete) return nullptr;
        // libcurl wants this before its other functions; inside the static's initialiser it runs
        // once, before the table is handed out.
        library.global_init(CURL_GLOBAL_DEFAULT);
        return &library;
    }();
    return s_library;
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

// Rounds up so that a tiny positive limit stays a limit: 0.0004 s becomes 1 ms, not 0, which
// libcurl does not treat as an immediate time-out.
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
    // One running request, owned by the worker and released by finish(). libcurl holds pointers to
    // it and into it (body, error text), so it lives on the heap and must not move while its easy
    // handle exists.
    struct Transfer {
        Job job;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string received;
        bool tooLarge = false;
        size_t maxBody = 0;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // Completed by the constructor and not changed afterwards, which lets the worker read it
    // without the mutex.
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

    // Made at the first request (owner's thread): the library, the multi handle (before the
    // worker starts, freed after it ends) and the worker.
    bool started = false;
    const CurlLibrary* lib = nullptr;
    CURLM* multi = nullptr;
    std::thread worker;

    explicit Impl(Settings s) : settings(std::move(s)) {
        if (settings.maxBodyBytes == 0) settings.maxBodyBytes = kDefaultMaxBody;
        if (settings.maxTransferSeconds <= 0.0) settings.maxTransferSeconds = kDefaultMaxTransfer;
        if (settings.userAgent.empty()) settings.userAgent = "Treeline/1.0";
    }

    bool startWorker() {
        if (!started) {
            // Set before the attempt, so a failure is not retried and later requests are refused
            // at once.
            started = true;
            lib = curlLibrary();
            if (lib) multi = lib->multi_init();
            // Started last: the thread uses lib and multi without a lock, so both must be set
            // before it exists.
            if (multi) worker = std::thread([this] { run(); });
        }
        return multi != nullptr;
    }

    ~Impl() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        if (multi) {
            // Interrupts multi_poll, and a wake-up sent just before the worker starts to poll is
            // not lost. The join must come before multi_cleanup, as the worker uses the handle
            // until run() returns.
            lib->multi_wakeup(multi);
            worker.join();
            lib->multi_cleanup(multi);
        }
    }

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
        // Registered before the worker can see the job, and for refused requests too, so every
        // answer finds its call-back unless it was cancelled.
        callbacks.emplace(id, std::move(request.onAnswer));

        // A request that cannot be sent still answers, at the usual point of the frame.
        const char* refusal = nullptr;
        if (!startWorker()) refusal = "HTTP client unavailable";
        else if (!hasHttpScheme(job.url)) refusal = "only http and https URLs are allowed";
        std::lock_guard<std::mutex> lock(mutex);
        if (refusal) {
            // Goes through done like a network answer, so the call-back runs from dispatch() and
            // not inside the call that made the request.
            Done d;
            d.id = id;
            d.answer.error = refusal;
            done.push_back(std::move(d));
            return;
        }
        incoming.push_back(std::move(job));
        lib->multi_wakeup(multi);
    }

    void dispatch() {
        std::vector<Done> arrived;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Takes the whole batch and releases the mutex before any call-back runs; a call-back
            // that posts or cancels locks it again and would otherwise deadlock. A refusal queued
            // by such a call-back waits for the next dispatch.
            arrived.swap(done);
        }
        for (Done& d : arrived) {
            // A call-back may post or cancel; look each one up as it comes.
            auto it = callbacks.find(d.id);
            if (it == callbacks.end()) continue;  // cancelled
            // Moved out and erased before the call, because the call-back may clear the map
            // through cancel(). While it runs, pending() no longer counts this request.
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
        // Covers every id given out so far: after ids 1 to 5, nextId is 6 and the mark becomes 5,
        // so a request made next, with id 6, is unaffected.
        cancelUpTo = nextId - 1;
        if (multi) lib->multi_wakeup(multi);
    }

    // ---- worker thread ----

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // Tested before appending, so received never grows beyond the cap; a body of exactly
        // maxBody bytes is accepted.
        if (t->received.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // aborts the transfer with CURLE_WRITE_ERROR
        }
        t->received.append(data, n);
        return n;
    }

    // Builds the easy handle for one job and adds it to the multi handle. Null means that
    // everything made here has already been freed, and run() then reports the failure under the
    // job's id.
    Transfer* start(Job job) {
        auto* t = new Transfer;
        t->job = std::move(job);
        t->maxBody = settings.maxBodyBytes;
        CURL* e = lib->easy_init();
        if (!e) {
            delete t;
            return nullptr;
        }
        t->easy = e;
        const Job& j = t->job;
        // Lets run() get back from a finished easy handle to its Transfer.
        lib->easy_setopt(e, CURLOPT_PRIVATE, t);
        lib->easy_setopt(e, CURLOPT_URL, j.url.c_str());
        // Keeps libcurl from using signals for time-outs, which is unsuitable in a program with
        // several threads.
        lib->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        lib->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        lib->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        lib->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        lib->easy_setopt(e, CURLOPT_USERAGENT, settings.userAgent.c_str());
        lib->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        lib->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        lib->easy_setopt(e, CURLOPT_WRITEDATA, t);
        // Stops a transfer early when the announced length is over the cap; onBody enforces the
        // cap when no length was announced.
        lib->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
        lib->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        lib->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings.caFile.empty()) lib->easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str());

        if (j.isGet) {
            lib->easy_setopt(e, CURLOPT_HTTPGET, 1L);
            // Set for GET only. A redirect answering a POST is not followed and reaches the caller
            // with its 3xx status.
            lib->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            lib->easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        } else {
            lib->easy_setopt(e, CURLOPT_POST, 1L);
            // libcurl keeps this pointer instead of copying the data, so the body must stay in
            // t->job until the transfer ends. The explicit size below allows zero bytes within it.
            lib->easy_setopt(e, CURLOPT_POSTFIELDS, j.body.data());
            lib->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(j.body.size()));
        }

        // A header name with nothing after the colon removes that header; libcurl could otherwise
        // send "Expect: 100-continue" with a larger POST and wait for the server's go-ahead.
        t->headers = lib->slist_append(t->headers, "Expect:");
        for (const auto& [name, value] : j.headers) {
            std::string line = name + ": " + value;
            // A failed append returns null and leaves the existing list intact, so the old pointer
            // is kept and can still be freed.
            if (curl_slist* grown = lib->slist_append(t->headers, line.c_str())) t->headers = grown;
        }
        lib->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

        double total = settings.maxTransferSeconds;
        if (j.connectTimeout > 0.0) {
            lib->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMillis(j.connectTimeout));
        }
        if (j.readTimeout > 0.0) {
            // Below 1 byte per second for the given time counts as stalled; a readTimeout of 2.5
            // becomes 3 seconds.
            lib->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
            lib->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(j.readTimeout)));
        }
        lib->easy_setopt(e, CURLOPT_TIMEOUT_MS, toMillis(total));

        if (lib->multi_add_handle(multi, e) != CURLM_OK) {
            finish(t, false);
            return nullptr;
        }
        return t;
    }

    // Frees a transfer; attached says whether it is in the multi handle.
    void finish(Transfer* t, bool attached) {
        // The order matters: the handle leaves the multi before its clean-up, and the header list
        // and t are freed only once the easy handle that points to them is gone.
        if (attached) lib->multi_remove_handle(multi, t->easy);
        lib->easy_cleanup(t->easy);
        lib->slist_free_all(t->headers);
        delete t;
    }

    // Must run before finish(), since it reads the easy handle and moves the body out of t.
    Done answerOf(Transfer* t, CURLcode code) {
        Done d;
        d.id = t->job.id;
        long status = 0;
        lib->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        d.answer.status = status;
        if (code == CURLE_OK) {
            // Success means that the exchange completed, whatever the status: a 404 arrives with
            // succeeded true and status 404. A partial body of a failed transfer is not passed on.
            d.answer.succeeded = true;
            d.answer.body = std::move(t->received);
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            // Comes before the libcurl texts, because a stop by onBody would otherwise be reported
            // as a plain write error.
            d.answer.error = "answer body larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
        } else if (t->errorText[0] != '\0') {
            d.answer.error = t->errorText;
        } else {
            d.answer.error = lib->easy_strerror(code);
        }
        return d;
    }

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
            // The map is ordered by id, so the loop can stop at the first transfer above the mark.
            for (auto it = active.begin(); it != active.end() && it->first <= dropUpTo;) {
                finish(it->second, true);
                it = active.erase(it);
            }
            std::vector<Done> finished;
            for (Job& job : fresh) {
                if (job.id <= dropUpTo) continue;
                // Copied first because the job is moved into start(), and a failure still has to
                // be answered under this id.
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
            lib->multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = lib->multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                lib->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                if (!t) continue;
                // The result is read from msg before finish(), as removing the handle from the
                // multi invalidates the message. The map entry goes first too, while t->job.id can
                // still be read.
                finished.push_back(answerOf(t, msg->data.result));
                active.erase(t->job.id);
                finish(t, true);
            }
            if (!finished.empty()) {
                std::lock_guard<std::mutex> lock(mutex);
                for (Done& d : finished) {
                    // Compared with the current mark, not the copy from the start of the round,
                    // since cancel() may have run during the network work.
                    if (d.id > cancelUpTo) done.push_back(std::move(d));
                }
            }
            // Sleeps until a socket is ready, a curl timer is due or the owner wakes us.
            lib->multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers still active at shutdown are freed without an answer, here on the worker,
        // before the destructor cleans up the multi handle.
        for (auto& [id, t] : active) finish(t, true);
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Settings{}) {}

CurlHttpClient::CurlHttpClient(Settings settings) : m_impl(std::make_unique<Impl>(std::move(settings))) {}

// Defaulted here and not in the header because the unique_ptr needs the complete Impl to destroy
// it.
CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::post(HttpRequest request) { m_impl->queue(std::move(request), false); }

void CurlHttpClient::get(HttpRequest request) { m_impl->queue(std::move(request), true); }

void CurlHttpClient::dispatchAnswers() { m_impl->dispatch(); }

void CurlHttpClient::cancelAll() { m_impl->cancel(); }

// Reads the owner's map without the mutex, which is why it belongs on the owner's thread. Answers
// that arrived but were not yet dispatched still count.
int CurlHttpClient::pending() const { return static_cast<int>(m_impl->callbacks.size()); }

}  // namespace engine
