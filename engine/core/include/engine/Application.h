#pragma once
// The game's application delegate, created before anything else. The backend
// calls it at these moments, on the main thread.
//
//   initGLContextAttrs(attrs)          before the drawing surface is made; fill the wishes
//   applicationDidFinishLaunching()    services are installed; set up and run the first scene
//   applicationDidEnterBackground()    the app is hidden; stop the frame loop, pause sound
//   applicationWillEnterForeground()   the app is back
//   Application::shared()              the one delegate (null before it is constructed)

namespace engine {

class Application {
public:
    struct _tGLContextAttrs {
        int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
        int depthBits = 24;
        int stencilBits = 8;
        int multisamplingCount = 0;
    };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* shared();

    virtual void initGLContextAttrs(_tGLContextAttrs& attrs) { (void)attrs; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
