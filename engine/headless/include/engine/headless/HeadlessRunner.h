#pragma once
// Runs scenes with no window, for tests and tools. Construction installs the
// headless services (replacing whatever was installed) and sets up the SceneRunner;
// destruction ends every scene, empties the caches and restores the old services.
// The clock is scripted: frame times come from a fixed value or a list, never from
// a real clock, so the same seed, frame times and inputs give the same run.
// One runner at a time.
//
//   HeadlessRunner([settings])             settings fields left zero take the defaults
//   runFrames(n)                           n frames; returns the frames run
//   runUntil(pred, maxFrames)              frames until pred() is true (checked before each
//                                          frame and after the last); false when it never was
//   setFrameTime(dt) / setFrameTimes(list) fixed frame time / a list used in turn, then the fixed one
//   touchBegan/Moved/Ended/Cancelled(p[, id])   design units; delivered at the next frame
//   touches(phase, points)                 several fingers in one event
//   tap(p)                                 began, then ended one frame later (two frames run)
//   pressKey(key)                          key down and up, delivered at the next frame
//   scroll(p, dy)                          the wheel turned dy steps with the pointer at p (design
//                                          units); positive away from the user; delivered at the next frame
//   drawList()                             the last frame's draw list
//   elapsed() / frames()                   seconds and frames run so far
//   audio() / textures() / textInput() / webViews() / messageBox() / clipboard() / browser() / files()
//   resourceDir() / writableDir()          directories of this run (the temporary ones removed at the end)
//
// Temporary directories live in one folder per process, "<tmp>/treeline_headless_<pid>/<n>/";
// a runner removes the folders that processes which have ended (killed) left behind.
//   writeResource(name, bytes)             put a file under the resource directory
//   writePng(name, w, h)                   a PNG header of that size (enough for the loader)

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/HeadlessAudioService.h"
#include "engine/headless/HeadlessBrowser.h"
#include "engine/headless/HeadlessClipboard.h"
#include "engine/headless/HeadlessMessageBox.h"
#include "engine/headless/HeadlessTextInput.h"
#include "engine/headless/HeadlessTextureLoader.h"
#include "engine/headless/HeadlessWebViewService.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"

namespace engine {

class HeadlessRunner {
public:
    struct _tSettings {
        Size frameSize;              // pixels; default 640 x 1136
        Size designSize;             // design units; default 320 x 568, show-all
        float topMargin = 0.0f;      // pixels, see View
        float contentScale = 0.0f;   // default 2.0
        float frameTime = 0.0f;      // seconds; default 1/60
        uint32_t seed = 0;           // shared random generator; 0 = 5489
        HttpClient* http = nullptr;  // not owned; null = no HTTP
        std::string resourceRoot;    // "" = a fresh temporary directory
        std::string writableRoot;    // "" = a fresh temporary directory; with both given none is made
    };

    HeadlessRunner();
    explicit HeadlessRunner(const _tSettings& settings);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    int runFrames(int n);
    bool runUntil(const std::function<bool()>& pred, int maxFrames);
    void setFrameTime(float dt) { m_frameTime = dt; }
    void setFrameTimes(std::vector<float> times);

    void touchBegan(const Vec2& p, int id = 0) { touches(Touch::Phase::Began, {{id, p}}); }
    void touchMoved(const Vec2& p, int id = 0) { touches(Touch::Phase::Moved, {{id, p}}); }
    void touchEnded(const Vec2& p, int id = 0) { touches(Touch::Phase::Ended, {{id, p}}); }
    void touchCancelled(const Vec2& p, int id = 0) { touches(Touch::Phase::Cancelled, {{id, p}}); }
    void touches(Touch::Phase phase, const std::vector<std::pair<int, Vec2>>& points);
    void tap(const Vec2& p, int id = 0);
    void pressKey(KeyCode key);
    void scroll(const Vec2& p, float dy);

    const DrawList& drawList() const { return SceneRunner::shared().drawList(); }
    double elapsed() const { return m_elapsed; }
    int frames() const { return m_frames; }

    HeadlessAudioService& audio() { return m_audio; }
    HeadlessTextureLoader& textures() { return m_textures; }
    HeadlessTextInput& textInput() { return m_textInput; }
    HeadlessWebViewService& webViews() { return m_webViews; }
    HeadlessMessageBox& messageBox() { return m_messageBox; }
    HeadlessClipboard& clipboard() { return m_clipboard; }
    HeadlessBrowser& browser() { return m_browser; }
    FileService& files() { return *m_files; }
    const std::string& resourceDir() const { return m_resourceDir; }
    const std::string& writableDir() const { return m_writableDir; }
    bool writeResource(const std::string& name, const std::string& bytes);
    bool writePng(const std::string& name, int width, int height);

private:
    float nextFrameTime();

    Services m_saved;
    HeadlessAudioService m_audio;
    HeadlessTextureLoader m_textures;
    HeadlessTextInput m_textInput;
    HeadlessWebViewService m_webViews;
    HeadlessMessageBox m_messageBox;
    HeadlessClipboard m_clipboard;
    HeadlessBrowser m_browser;
    std::unique_ptr<StdFileService> m_files;
    std::filesystem::path m_tempDir;
    std::string m_resourceDir;
    std::string m_writableDir;
    float m_frameTime = 1.0f / 60.0f;
    std::vector<float> m_script;
    size_t m_scriptPos = 0;
    double m_elapsed = 0.0;
    int m_frames = 0;
};

}  // namespace engine
