#pragma once
// The game's application delegate, created before anything else. The backend
// calls it at these moments, on the main thread.
//
//   chooseSurface(attrs)          before the drawing surface is made; fill the wishes
//   onLaunched()    services are installed; set up and run the first scene
//   onEnterBackground()    the app is hidden; stop the frame loop, pause sound
//   onEnterForeground()   the app is back
//   AppLifecycle::shared()              the one delegate (null before it is constructed)

namespace engine {

class AppLifecycle {
public:
    struct _tSurfaceAttributes {
        int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
        int depthBits = 24;
        int stencilBits = 8;
        int multisamplingCount = 0;
    };

    AppLifecycle();
    virtual ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    static AppLifecycle* shared();

    virtual void chooseSurface(_tSurfaceAttributes& attrs) { (void)attrs; }
    virtual bool onLaunched() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
};

}  // namespace engine
