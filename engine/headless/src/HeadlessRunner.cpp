/*
 * Drives the shared SceneRunner frame by frame against in-memory services and scripted frame
 * times. The constructor saves the installed services, prepares the directories, resets the
 * SceneRunner and only then installs its own services and view settings; the destructor undoes
 * this in reverse. Input calls only queue events, converted from design units to pixels, and
 * runFrame has to run before scenes can see them. Every frame goes through runFrames, so the frame
 * count, the elapsed time and the position in the scripted list advance together.
 */
#include "engine/headless/HeadlessRunner.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <atomic>
#include <fstream>
#include <system_error>

#include "engine/base/Random.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFolderPrefix = "treeline_headless_";

// The pid a run folder is named after ("treeline_headless_<pid>" or, from older
// runs, "treeline_headless_<pid>_<n>"), or 0 when the name is not such a folder.
pid_t ownerOf(const std::string& name) {
    const size_t prefix = std::strlen(kFolderPrefix);
    // A name that is the bare prefix is turned down too, since no pid follows it.
    if (name.compare(0, prefix, kFolderPrefix) != 0 || name.size() == prefix) return 0;
    pid_t pid = 0;
    size_t i = prefix;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) pid = pid * 10 + (name[i] - '0');
    // At least one digit is needed, and only the end of the name or an underscore may follow:
    // "treeline_headless_812_3" gives 812, while "treeline_headless_81x" gives 0.
    if (i == prefix || (i < name.size() && name[i] != '_')) return 0;
    return pid;
}

// Folders of runs whose process has gone (killed before it could clean up) are removed.
void removeFoldersOfEndedRuns(const fs::path& base) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
        const pid_t pid = ownerOf(entry.path().filename().string());
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH proves
        // it gone; EPERM, for instance, means a live process of another user, so its folder stays.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

// One folder per process, "treeline_headless_<pid>", with one numbered folder per runner.
fs::path freshTempDir() {
    static std::atomic<int> s_count{0};
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    removeFoldersOfEndedRuns(base);
    fs::path dir = base / (kFolderPrefix + std::to_string(::getpid())) / std::to_string(s_count++);
    // The sweep above skips this process's own pid, so a folder left by an ended process that had
    // the same pid is emptied here.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace

HeadlessRunner::HeadlessRunner() : HeadlessRunner(_tSettings()) {}

HeadlessRunner::HeadlessRunner(const _tSettings& s) {
    m_saved = services();
    if (s.resourceRoot.empty() || s.writableRoot.empty()) m_tempDir = freshTempDir();
    m_resourceDir = s.resourceRoot.empty() ? (m_tempDir / "resources").string() : s.resourceRoot;
    m_writableDir = s.writableRoot.empty() ? (m_tempDir / "writable").string() : s.writableRoot;
    std::error_code ec;
    fs::create_directories(m_resourceDir, ec);
    m_files = std::make_unique<StdFileService>(m_resourceDir, m_writableDir);
    // Taken back from the file service so that writeResource writes under the same root the
    // service reports.
    m_resourceDir = m_files->resourceRoot();

    SceneRunner& d = SceneRunner::shared();
    d.reset();

    installServices(Services{.files = m_files.get(),
                             .http = s.http,
                             .audio = &m_audio,
                             .textures = &m_textures,
                             .messageBox = &m_messageBox,
                             .textInput = &m_textInput,
                             .webViews = &m_webViews,
                             .clipboard = &m_clipboard,
                             .browser = &m_browser});

    // Both sides must be positive, or the whole size falls back: 800 x 0 gives 640 x 1136, not 800
    // x 1136.
    Size frame = s.frameSize.width > 0 && s.frameSize.height > 0 ? s.frameSize : Size(640, 1136);
    Size design = s.designSize.width > 0 && s.designSize.height > 0 ? s.designSize : Size(320, 568);
    d.view().setFrameSize(frame.width, frame.height);
    d.view().setDesignResolutionSize(design.width, design.height, View::ResolutionPolicy::ShowAll,
                                     s.topMargin);
    d.setContentScaleFactor(s.contentScale > 0.0f ? s.contentScale : 2.0f);
    if (s.frameTime > 0.0f) m_frameTime = s.frameTime;
    d.setFrameInterval(m_frameTime);
    Random::shared().seed(s.seed != 0 ? s.seed : 5489u);
}

HeadlessRunner::~HeadlessRunner() {
    // The reset comes first because the scenes may still use the headless services, which are
    // members and live until this body ends.
    SceneRunner::shared().reset();
    services() = m_saved;
    if (m_tempDir.empty()) return;
    std::error_code ec;
    fs::remove_all(m_tempDir, ec);
    // remove deletes only an empty directory, so while another runner's numbered folder is there
    // this fails harmlessly.
    fs::remove(m_tempDir.parent_path(), ec);  // the process's folder, once its last runner is gone
}

void HeadlessRunner::setFrameTimes(std::vector<float> times) {
    m_script = std::move(times);
    m_scriptPos = 0;
}

float HeadlessRunner::nextFrameTime() {
    // With the list {0.1, 0.2} and the default fixed time, three frames take 0.1, 0.2 and 1/60
    // seconds.
    if (m_scriptPos < m_script.size()) return m_script[m_scriptPos++];
    return m_frameTime;
}

int HeadlessRunner::runFrames(int n) {
    int run = 0;
    for (; run < n; ++run) {
        float dt = nextFrameTime();
        SceneRunner::shared().runFrame(dt);
        m_elapsed += dt;
        ++m_frames;
    }
    return run;
}

bool HeadlessRunner::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        runFrames(1);
    }
    // The last frame may have made the condition true. With maxFrames 0 this is the only check and
    // no frame runs.
    return pred();
}

void HeadlessRunner::touches(Touch::Phase phase, const std::vector<std::pair<int, Vec2>>& points) {
    const View& view = SceneRunner::shared().view();
    std::vector<Touch::_tPoint> px;
    for (const auto& [id, p] : points) {
        Vec2 q = view.designToPixel(p);
        px.push_back({id, q.x, q.y});
    }
    SceneRunner::shared().queueTouches(phase, std::move(px));
}

void HeadlessRunner::tap(const Vec2& p, int id) {
    touchBegan(p, id);
    // This frame delivers the touch before its end is queued. Both frames use up scripted times
    // and count in frames() and elapsed().
    runFrames(1);
    touchEnded(p, id);
    runFrames(1);
}

void HeadlessRunner::pressKey(KeyCode key) {
    SceneRunner::shared().queueKey(key, true);
    SceneRunner::shared().queueKey(key, false);
}

void HeadlessRunner::scroll(const Vec2& p, float dy) {
    SceneRunner::shared().queueScroll(SceneRunner::shared().view().designToPixel(p), dy);
}

bool HeadlessRunner::writeResource(const std::string& name, const std::string& bytes) {
    fs::path path = fs::path(m_resourceDir) / name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool HeadlessRunner::writePng(const std::string& name, int width, int height) {
    std::string b = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    auto be = [&b](uint32_t v) {
        // Most significant byte first, as PNG requires: 640 becomes 00 00 02 80. The shift is
        // signed so that the loop can end below zero.
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    be(static_cast<uint32_t>(width));
    be(static_cast<uint32_t>(height));
    b += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA; the rest of the file is not needed
    return writeResource(name, b);
}

}  // namespace engine
