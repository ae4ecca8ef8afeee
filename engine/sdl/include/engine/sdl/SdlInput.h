#pragma once
// Turns SDL's mouse, wheel, touch and key events into the SceneRunner's input queue.
//
//   SdlInput(window)          window converts window coordinates to drawing-surface pixels
//   handleEvent(event)        true when the event was input and has been taken
//   flush(sceneRunner)           queue what this frame's events amount to, in their order
//   cancelAll(sceneRunner)       end every finger and the mouse press with Cancelled and release every
//                             key and controller button held (focus loss)
//   liveTouches()             fingers and mouse button now down
//   controllers()             game controllers open now
//   closeControllers()        close them (before SDL's game-controller part is shut down)
//
// The left mouse button is one touch (id 0). SDL touch fingers get ids from 1 up;
// consecutive finger events of one phase in a frame are queued together, several
// touches in one event. Escape, Backspace and the Android back key code are the back
// key; F11 is kept by the frame loop (fullscreen). Key repeats are dropped.
// The mouse wheel becomes a scroll at the pointer (SceneRunner::queueScroll): the
// vertical amount in steps, fractional where the device reports precise amounts,
// in the direction SDL reports (so a system's natural scrolling setting holds);
// consecutive wheel events in a frame add up into one scroll.
// Game controllers (SDL's game-controller part, which the runner starts) are opened
// as they are plugged in and closed as they go; their A button is Space, B the
// back key and Start Pause. A controller pulled out with buttons held releases them.
// P and the Pause key are Pause too.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class SceneRunner;
}

namespace engine::sdl {

class SdlWindow;

class SdlInput {
public:
    explicit SdlInput(const SdlWindow* window = nullptr) : m_window(window) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    bool handleEvent(const SDL_Event& event);
    void flush(SceneRunner& sceneRunner);
    void cancelAll(SceneRunner& sceneRunner);
    size_t liveTouches() const { return m_fingers.size() + (m_mouseDown ? 1 : 0); }
    size_t controllers() const { return m_controllers.size(); }
    void closeControllers();
    static KeyCode keyCodeOf(int sdlKeycode);
    static KeyCode keyCodeOfButton(int sdlControllerButton);

private:
    struct Pending_t {
        bool isKey = false;
        bool isScroll = false;
        float scrollX = 0.0f, scrollY = 0.0f;  // pixels
        float scrollDy = 0.0f;                 // steps, positive away from the user
        Touch::Phase phase = Touch::Phase::Began;
        std::vector<Touch::_tPoint> points;
        KeyCode key = KeyCode::Other;
        bool pressed = false;
    };
    void addPoint(Touch::Phase phase, const Touch::_tPoint& point);
    void addScroll(float x, float y, float dy);
    void addKey(KeyCode key, bool pressed);
    void releaseButtons(int32_t controller);
    int fingerId(int64_t sdlFinger, bool create);

    const SdlWindow* m_window;
    std::vector<Pending_t> m_pending;
    std::map<int64_t, Touch::_tPoint> m_fingers;   // SDL finger -> its touch id and last place
    bool m_mouseDown = false;
    Touch::_tPoint m_mouseAt;
    std::set<int> m_keysDown;                            // SDL key codes held
    std::map<int32_t, _SDL_GameController*> m_controllers;  // by joystick instance id
    std::set<std::pair<int32_t, int>> m_buttonsDown;     // controller, button
};

}  // namespace engine::sdl
