/*
 * Turns SDL mouse, finger, wheel, keyboard and controller events into the engine's touches,
 * scrolls and keys. handleEvent only appends to m_pending; flush later hands the entries to the
 * SceneRunner in the order they arrived. Beside that queue, the tables of held buttons, fingers
 * and keys let releases without a matching press be dropped. They also let cancelAll end whatever
 * is still held, for example on a focus loss.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/scene/SceneRunner.h"
#include "engine/sdl/SdlWindow.h"

namespace engine::sdl {

KeyCode SdlInput::keyCodeOf(int sdlKeycode) {
    switch (sdlKeycode) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return KeyCode::Menu;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_PAUSE:
    case SDLK_p:
        return KeyCode::Pause;
    default:
        return KeyCode::Other;
    }
}

KeyCode SdlInput::keyCodeOfButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::Pause;
    default:
        return KeyCode::Other;
    }
}

// Closing needs SDL's controller support to be still running, so this object should go before SDL
// is shut down.
SdlInput::~SdlInput() { closeControllers(); }

// Held buttons are forgotten here without a release being queued; cancelAll is the call that
// reports releases.
void SdlInput::closeControllers() {
    for (auto& [id, controller] : m_controllers) SDL_GameControllerClose(controller);
    m_controllers.clear();
    m_buttonsDown.clear();
}

// Keys are not merged, so a press and release within one frame both arrive. A key entry also ends
// the current touch batch, since addPoint looks only at the last entry.
void SdlInput::addKey(KeyCode key, bool pressed) {
    Pending_t k;
    k.isKey = true;
    k.key = key;
    k.pressed = pressed;
    m_pending.push_back(std::move(k));
}

// A negative controller selects the buttons of all controllers; SDL's own instance ids start at 0.
// Only mapped buttons get into m_buttonsDown, so the key queued here is the one whose press was
// queued.
void SdlInput::releaseButtons(int32_t controller) {
    for (auto it = m_buttonsDown.begin(); it != m_buttonsDown.end();) {
        if (controller >= 0 && it->first != controller) {
            ++it;
            continue;
        }
        addKey(keyCodeOfButton(it->second), false);
        it = m_buttonsDown.erase(it);
    }
}

// Fingers that share a phase travel in one batch: moves of fingers 1 and 2 in a row make one entry
// with two points. Only the last entry is a candidate, which keeps the order against keys, scrolls
// and other phases. A repeated id outside Moved opens a new batch, so no batch holds an id twice.
void SdlInput::addPoint(Touch::Phase phase, const Touch::_tPoint& point) {
    bool join = !m_pending.empty() && !m_pending.back().isKey && !m_pending.back().isScroll &&
                m_pending.back().phase == phase;
    if (join) {
        for (Touch::_tPoint& p : m_pending.back().points) {
            if (p.id != point.id) continue;
            // A second move of one finger in a frame: only where it ended matters.
            if (phase == Touch::Phase::Moved) {
                p = point;
                return;
            }
            join = false;
            break;
        }
    }
    if (join) {
        m_pending.back().points.push_back(point);
        return;
    }
    Pending_t p;
    p.phase = phase;
    p.points.push_back(point);
    m_pending.push_back(std::move(p));
}

// Consecutive wheel events add up at the latest position: amounts 1, 1 and 0.5 leave one scroll of
// 2.5. A key or touch in between starts a new entry.
void SdlInput::addScroll(float x, float y, float dy) {
    if (!m_pending.empty() && m_pending.back().isScroll) {
        Pending_t& last = m_pending.back();
        last.scrollX = x;
        last.scrollY = y;
        last.scrollDy += dy;
        return;
    }
    Pending_t p;
    p.isScroll = true;
    p.scrollX = x;
    p.scrollY = y;
    p.scrollDy = dy;
    m_pending.push_back(std::move(p));
}

// Gives the lowest free id from 1 up, as 0 belongs to the mouse. With ids 1 and 3 in use, 1 is
// found taken, the scan restarts with 2 and finds it free. The restart is needed because the map
// is not ordered by id. Without create, an unknown finger gives -1.
int SdlInput::fingerId(int64_t sdlFinger, bool create) {
    auto it = m_fingers.find(sdlFinger);
    if (it != m_fingers.end()) return it->second.id;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken;) {
        taken = false;
        for (auto& [f, p] : m_fingers) {
            if (p.id == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    m_fingers[sdlFinger] = Touch::_tPoint{id, 0.0f, 0.0f};
    return id;
}

// Returns true for each event type handled here, even when the event itself is ignored, and false
// for other types.
bool SdlInput::handleEvent(const SDL_Event& e) {
    float sx = 1.0f, sy = 1.0f;
    if (m_window) m_window->pointToPixel(sx, sy);
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; the finger cases
        // handle those, and taking both would count a touch twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        if (m_mouseDown) return true;
        m_mouseDown = true;
        m_mouseAt = {0, e.button.x * sx, e.button.y * sy};
        addPoint(Touch::Phase::Began, m_mouseAt);
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) return true;
        m_mouseAt = {0, e.motion.x * sx, e.motion.y * sy};
        addPoint(Touch::Phase::Moved, m_mouseAt);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) return true;
        m_mouseDown = false;
        m_mouseAt = {0, e.button.x * sx, e.button.y * sy};
        addPoint(Touch::Phase::Ended, m_mouseAt);
        return true;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
#if SDL_VERSION_ATLEAST(2, 0, 18)
        float dy = e.wheel.preciseY;
        if (dy == 0.0f) dy = static_cast<float>(e.wheel.y);  // a driver without precise amounts
#else
        float dy = static_cast<float>(e.wheel.y);
#endif
        if (dy == 0.0f) return true;  // only sideways
#if SDL_VERSION_ATLEAST(2, 26, 0)
        int mx = e.wheel.mouseX, my = e.wheel.mouseY;
#else
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
#endif
        addScroll(static_cast<float>(mx) * sx, static_cast<float>(my) * sy, dy);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = 0, h = 0;
        // SDL gives finger positions as fractions of the window, so they mean nothing without its
        // size: 0.5 in a width of 1920 is pixel 960.
        if (!m_window || !m_window->pixelSize(w, h)) return true;
        int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return true;  // a finger that went down before we were listening
        Touch::_tPoint p{id, e.tfinger.x * float(w), e.tfinger.y * float(h)};
        Touch::Phase phase = e.type == SDL_FINGERDOWN     ? Touch::Phase::Began
                             : e.type == SDL_FINGERMOTION ? Touch::Phase::Moved
                                                          : Touch::Phase::Ended;
        // A lifted finger frees its id for reuse; otherwise the last position is kept for
        // cancelAll to report.
        if (e.type == SDL_FINGERUP) m_fingers.erase(e.tfinger.fingerId);
        else m_fingers[e.tfinger.fingerId] = p;
        addPoint(phase, p);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return true;
        const bool pressed = e.type == SDL_KEYDOWN;
        if (pressed) {
            m_keysDown.insert(e.key.keysym.sym);
        } else if (m_keysDown.erase(e.key.keysym.sym) == 0) {
            return true;  // released after a focus loss already released it
        }
        addKey(keyCodeOf(e.key.keysym.sym), pressed);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) return true;
        // The added event carries a device index, but removal and button events carry the instance
        // id, so the map is keyed by the latter.
        const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (m_controllers.count(id) != 0) {
            SDL_GameControllerClose(controller);  // opened already (a second added event); drop the extra reference
            return true;
        }
        m_controllers[id] = controller;
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = m_controllers.find(e.cdevice.which);
        if (it == m_controllers.end()) return true;
        // Must come before the erase, which would invalidate the iterator the id is read from.
        releaseButtons(it->first);
        SDL_GameControllerClose(it->second);
        m_controllers.erase(it);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const KeyCode key = keyCodeOfButton(e.cbutton.button);
        // Unmapped buttons are dropped here, whereas unmapped keyboard keys are still queued as
        // Other.
        if (key == KeyCode::Other || m_controllers.count(e.cbutton.which) == 0) return true;
        const std::pair<int32_t, int> held(e.cbutton.which, e.cbutton.button);
        const bool pressed = e.type == SDL_CONTROLLERBUTTONDOWN;
        // Passes on changes only: a press already in the set, or a release not in it, queues
        // nothing.
        if (pressed ? !m_buttonsDown.insert(held).second : m_buttonsDown.erase(held) == 0) return true;
        addKey(key, pressed);
        return true;
    }
    default:
        return false;
    }
}

void SdlInput::flush(SceneRunner& sceneRunner) {
    for (Pending_t& p : m_pending) {
        if (p.isKey) sceneRunner.queueKey(p.key, p.pressed);
        else if (p.isScroll) sceneRunner.queueScroll(Vec2(p.scrollX, p.scrollY), p.scrollDy);
        else sceneRunner.queueTouches(p.phase, std::move(p.points));
    }
    m_pending.clear();
}

// The first flush delivers queued presses before their cancellation. Clearing the tables makes
// later moves and releases of the same fingers and keys be ignored until a new press. The last
// flush is for the button releases, which releaseButtons puts in m_pending.
void SdlInput::cancelAll(SceneRunner& sceneRunner) {
    flush(sceneRunner);
    std::vector<Touch::_tPoint> points;
    if (m_mouseDown) points.push_back(m_mouseAt);
    for (auto& [finger, p] : m_fingers) points.push_back(p);
    m_mouseDown = false;
    m_fingers.clear();
    if (!points.empty()) sceneRunner.queueTouches(Touch::Phase::Cancelled, std::move(points));
    for (int key : m_keysDown) sceneRunner.queueKey(keyCodeOf(key), false);
    m_keysDown.clear();
    releaseButtons(-1);
    flush(sceneRunner);
}

}  // namespace engine::sdl
