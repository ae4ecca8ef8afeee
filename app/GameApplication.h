#pragma once
// GameApplication: the game's application delegate. The engine creates it before
// anything else and calls it on the main thread at four moments.
//
//   GameApplication(settings)          nothing beyond the base; the destructor ends the audio engine
//   chooseSurface(attrs)          RGBA 8-8-8-8, 24-bit depth, 8-bit stencil, no multisampling
//   onLaunched()    the start-up sequence (platform services, screen
//                                      configuration, shared record, first scene); true
//   onEnterBackground()    stop the frame loop; pause music (remembered) and effects
//   onEnterForeground()   restart the frame loop; resume music paused on the way out, and effects
//   isMusicSuspended()                 music was playing when the app went to the background
//   hasDisplayCutout() / getSafeAreaInsets(out)   the platform's cutout queries (the desktop has no cutout)
//   FirstScene()                       the first scene start-up runs (the logo scene)
//   Restart()                          start again from the first scene, as a new launch does: panels in
//                                      the overlay closed, sounds stopped, web views hidden, the house ad
//                                      due again; the save files are kept (a page has nowhere to quit to)
//
// Settings carry what the desktop binary's command line and environment decide:
// whether ads are served, the ranking service address and how to quit. Web pages
// and the clipboard are reached through the engine's services. No screen is paused by the application object: a game in
// progress keeps its state while the frame loop is stopped.

#include <functional>
#include <string>

#include "engine/base/RefCounted.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/scene/Scene.h"

class GameApplication : public engine::AppLifecycle {
public:
    struct _tSettings {
        bool ads = true;                                      // false: no rewarded video or interstitial is registered
        std::string rankingUrl;                               // "" keeps the build setting
        std::string playerName;                               // ranking name stored at start-up when none is saved
        int startMode = -1;                                   // -1: the logo and the menus; 0 ... 3: that game at once
        int startLevel = 0;                                   // Lv99: the start level (0 or a checkpoint reached)
        std::function<void()> quit;                           // ends the game cleanly (the frame loop's exit)
    };

    GameApplication();
    explicit GameApplication(_tSettings settings);
    ~GameApplication() override;

    void chooseSurface(_tSurfaceAttributes& attrs) override;
    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    bool isMusicSuspended() const { return m_music_suspended; }

    // Whether the display has a cutout, and its safe-area insets in the order
    // bottom, left, right, top; false when there are none.
    virtual bool hasDisplayCutout();
    virtual bool getSafeAreaInsets(int insets[4]);

    static engine::IntrusivePtr<engine::Scene> FirstScene();
    static void Restart();

private:
    void registerAdServices();
    void configureScreen();
    void registerLateServices();

    // The safe-area answer, asked for once (launch runs once per process) and kept.
    struct _tSafeArea {
        bool asked = false;
        bool found = false;
        int insets[4] = {0, 0, 0, 0};   // bottom, left, right, top
    };

    _tSettings m_settings;
    bool m_music_suspended = false;
    _tSafeArea m_safe_area;
};
