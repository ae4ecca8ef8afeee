// static_slow_readers: the ranking service's memory while slow clients download a
// large served file.
//
//   static_slow_readers [--readers N] [--mib M] [--seconds S] [--port P]
//
// Writes a file of M MiB (default 63) into a temporary web root, starts the real
// service on 127.0.0.1 serving it (--web-root), and opens N connections (default
// 40) that each ask for the whole file and then read it slowly: a small receive
// buffer, 4 KiB every 20 ms (about 200 KiB/s each), for S seconds (default 20).
// Prints the service's resident memory before the readers, its peak while they
// read (VmHWM: the kernel's high-water mark, so no peak is missed between
// samples) and at the end, the bytes the readers received, and what reading the
// file whole for each reader would have held (N x M MiB) beside it. Every loop
// is bounded by time; the service is stopped at the end.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A field of /proc/PID/status in KiB ("VmRSS", "VmHWM"); -1 when unreadable.
long StatusKiB(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
    }
    return -1;
}

struct _tService {
    pid_t pid = -1;
    int port = 0;
};

bool StartService(const fs::path& folder, int port, _tService& service) {
    int out[2];
    if (pipe(out) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);  // one log line per request: not wanted here
        close(out[0]);
        std::string portText = std::to_string(port);
        std::string db = (folder / "ranking.db").string();
        std::string root = (folder / "site").string();
        execl(TREELINE_RANKING_BINARY, TREELINE_RANKING_BINARY, "--port", portText.c_str(), "--db", db.c_str(),
              "--web-root", root.c_str(), "--house-ads", "", "--threads", "4", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while (text.find('\n') == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    size_t colon = text.rfind(':');
    if (text.find("listening on") == std::string::npos || colon == std::string::npos) return false;
    service.pid = pid;
    service.port = std::atoi(text.c_str() + colon + 1);
    return service.port > 0;
}

}  // namespace

int main(int argc, char** argv) {
    int readers = 40, mib = 63, seconds = 20, port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        int v = std::atoi(argv[i + 1]);
        if (a == "--readers") readers = v;
        else if (a == "--mib") mib = v;
        else if (a == "--seconds") seconds = v;
        else if (a == "--port") port = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (readers < 1 || readers > 60 || mib < 1 || mib > 64 || seconds < 1 || seconds > 600) {
        std::fprintf(stderr, "static_slow_readers: --readers 1..60, --mib 1..64, --seconds 1..600\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    fs::path folder = fs::temp_directory_path() / ("treeline-slow-readers-" + std::to_string(getpid()));
    fs::create_directories(folder / "site");
    const char* name = "big.0123456789abcdef.data";
    {
        std::ofstream file(folder / "site" / name, std::ios::binary);
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 13);
        for (int i = 0; i < mib; ++i) file.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    _tService service;
    if (!StartService(folder, port, service)) {
        std::fprintf(stderr, "static_slow_readers: the service did not start\n");
        fs::remove_all(folder);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long before = StatusKiB(service.pid, "VmRSS");

    std::atomic<long long> received{0};
    std::atomic<int> answered{0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int r = 0; r < readers; ++r) {
        threads.emplace_back([&, r] {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0) return;
            int small = 4096;
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            timeval limit{2, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(service.port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                close(fd);
                return;
            }
            std::string request = std::string("GET /") + name + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
            if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
                close(fd);
                return;
            }
            char chunk[4096];
            bool first = true;
            while (std::chrono::steady_clock::now() < end) {
                ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n == 0) break;
                if (n > 0) {
                    if (first && std::strncmp(chunk, "HTTP/1.1 200", 12) == 0) answered.fetch_add(1);
                    first = false;
                    received.fetch_add(n);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20 + r % 5));
            }
            close(fd);
        });
    }
    long peakSample = 0;
    while (std::chrono::steady_clock::now() < end) {
        peakSample = std::max(peakSample, StatusKiB(service.pid, "VmRSS"));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    for (auto& t : threads) t.join();
    const long hwm = StatusKiB(service.pid, "VmHWM");
    const long after = StatusKiB(service.pid, "VmRSS");
    kill(service.pid, SIGTERM);
    int status = 0;
    waitpid(service.pid, &status, 0);
    fs::remove_all(folder);

    std::printf("slow readers: %d of a %d MiB file for %d s, %d answered 200, %.1f MiB received in all\n", readers, mib,
                seconds, answered.load(), static_cast<double>(received.load()) / (1 << 20));
    std::printf("service resident memory: before %.1f MB, peak %.1f MB (sampled %.1f MB), at the end %.1f MB\n",
                before / 1024.0, hwm / 1024.0, peakSample / 1024.0, after / 1024.0);
    std::printf("reading the file whole per reader would hold %d MiB\n", readers * mib);
    std::printf("peak below 100 MB: %s\n", hwm < 100 * 1000 ? "yes" : "no");
    return 0;
}
