#pragma once
// Turns SDL's mouse, wheel, touch and key events into the SceneRunner's input queue.
//
//   SdlInput(window)          window converts window coordinates to drawing-surface pixels
//   handleEvent(event)        true when the event was input and has been taken
//   flush(sceneRunner)           queue what this frame's events amount to, in their order
//   cancelAll(sceneRunner)       end every finger and the mouse press with Cancelled (focus loss)
//   liveTouches()             fingers and mouse button now down
//
// The left mouse button is one touch (id 0). SDL touch fingers get ids from 1 up;
// consecutive finger events of one phase in a frame are queued together, several
// touches in one event. Escape, Backspace and the Android back key code are the back
// key; F11 is kept by the frame loop (fullscreen). Key repeats are dropped.
// The mouse wheel becomes a scroll at the pointer (SceneRunner::queueScroll): the
// vertical amount in steps, fractional where the device reports precise amounts,
// in the direction SDL reports (so a system's natural scrolling setting holds);
// consecutive wheel events in a frame add up into one scroll.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace engine {
class SceneRunner;
}

namespace engine::sdl {

class SdlWindow;

class SdlInput {
public:
    explicit SdlInput(const SdlWindow* window = nullptr) : m_window(window) {}
    bool handleEvent(const SDL_Event& event);
    void flush(SceneRunner& sceneRunner);
    void cancelAll(SceneRunner& sceneRunner);
    size_t liveTouches() const { return m_fingers.size() + (m_mouseDown ? 1 : 0); }
    static KeyCode keyCodeOf(int sdlKeycode);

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
    int fingerId(int64_t sdlFinger, bool create);

    const SdlWindow* m_window;
    std::vector<Pending_t> m_pending;
    std::map<int64_t, Touch::_tPoint> m_fingers;   // SDL finger -> its touch id and last place
    bool m_mouseDown = false;
    Touch::_tPoint m_mouseAt;
};

}  // namespace engine::sdl
