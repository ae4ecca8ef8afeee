/*
 * Feeds typed text, input method compositions and editing keys to one TextInputClient at a time.
 * begin starts SDL text input for a client, handleEvent turns events into held entries, and
 * dispatchEvents later replays them as client calls in the same order. While a client is set, the
 * keys used for typing are claimed so that they do not act elsewhere.
 */
#include "engine/sdl/SdlTextInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/sdl/SdlWindow.h"

namespace engine::sdl {

SdlTextInput::~SdlTextInput() {
    if (m_client) SDL_StopTextInput();
}

void SdlTextInput::begin(TextInputClient* client, const _tRequest& request) {
    if (!client) return;
    // The old client is detached before it is told, so an end call from its inputEnded does
    // nothing. Beginning again with the same client only resets the state.
    if (m_client && m_client != client) {
        TextInputClient* old = m_client;
        stop();
        old->inputEnded();
    }
    m_client = client;
    m_singleLine = request.singleLine;
    m_composing = false;
    m_held.clear();
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Lets SDL deliver long compositions whole as SDL_TEXTEDITING_EXT rather than in the short
    // fixed buffer.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    placeCandidates(request.area);
    SDL_StartTextInput();
}

void SdlTextInput::moveCaret(TextInputClient* client, const Rect& area) {
    if (client && client == m_client) placeCandidates(area);
}

void SdlTextInput::placeCandidates(const Rect& area) {
    // SDL wants window coordinates; the area is in drawing-surface pixels.
    float sx = 1.0f, sy = 1.0f;
    if (m_window) m_window->pointToPixel(sx, sy);
    SDL_Rect r;
    // Dividing undoes the point to pixel scale: pixel 300 at a scale of 2 is window point 150.
    r.x = static_cast<int>(std::lround(area.origin.x / sx));
    r.y = static_cast<int>(std::lround(area.origin.y / sy));
    r.w = static_cast<int>(std::lround(area.size.width / sx));
    r.h = static_cast<int>(std::lround(area.size.height / sy));
    SDL_SetTextInputRect(&r);
}

// A call from a client that is no longer current is ignored, so it cannot stop its successor's
// entry.
void SdlTextInput::end(TextInputClient* client) {
    if (client && client == m_client) stop();
}

void SdlTextInput::stop() {
    m_client = nullptr;
    m_composing = false;
    m_held.clear();
    SDL_StopTextInput();
}

bool SdlTextInput::handleEvent(const SDL_Event& event) {
    if (!m_client) return false;
    switch (event.type) {
    case SDL_TEXTINPUT:
        // The finished text replaces the composition, so the client is first told to clear it;
        // otherwise both would stay.
        if (m_composing) m_held.push_back({Held_t::Kind::Compose, ""});
        m_composing = false;
        m_held.push_back({Held_t::Kind::Insert, event.text.text});
        return true;
    case SDL_TEXTEDITING:
        m_composing = event.edit.text[0] != '\0';
        m_held.push_back({Held_t::Kind::Compose, event.edit.text});
        return true;
    case SDL_TEXTEDITING_EXT:
        m_composing = event.editExt.text && event.editExt.text[0] != '\0';
        m_held.push_back({Held_t::Kind::Compose, event.editExt.text ? event.editExt.text : ""});
        return true;
    case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        Uint16 mod = event.key.keysym.mod;
        if (key == SDLK_BACKSPACE) {
            // During a composition these keys belong to the input method, so they are claimed but
            // not passed on. Repeats are accepted here, unlike for return and escape, so holding
            // the key keeps deleting.
            if (!m_composing) m_held.push_back({Held_t::Kind::Delete, ""});
            return true;
        }
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2) {
            if (!m_composing && !event.key.repeat) m_held.push_back({Held_t::Kind::Return, ""});
            return true;
        }
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            if (!m_composing && !event.key.repeat) m_held.push_back({Held_t::Kind::Ended, ""});
            return true;
        }
        bool paste = (key == SDLK_v && (mod & KMOD_CTRL)) || (key == SDLK_INSERT && (mod & KMOD_SHIFT)) ||
                     key == SDLK_PASTE;
        if (paste) {
            if (char* clip = SDL_GetClipboardText()) {
                std::string text(clip);
                SDL_free(clip);
                // A single-line field takes only the text before the first line break: "ab\ncd"
                // becomes "ab". Without a break the whole text stays.
                if (m_singleLine) text = text.substr(0, text.find_first_of("\r\n"));
                if (!text.empty()) m_held.push_back({Held_t::Kind::Insert, text});
            }
            return true;
        }
        // Keys that type text arrive again as SDL_TEXTINPUT; keep them from the game.
        return (key >= SDLK_SPACE && key < SDLK_DELETE && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)));
    }
    case SDL_KEYUP: {
        SDL_Keycode key = event.key.keysym.sym;
        return key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE ||
               key == SDLK_AC_BACK || (key >= SDLK_SPACE && key < SDLK_DELETE);
    }
    default:
        return false;
    }
}

void SdlTextInput::dispatchEvents() {
    std::vector<Held_t> held;
    // Call-backs may clear or add to m_held, so the loop walks its own copy; entries added
    // meanwhile wait for the next call.
    held.swap(m_held);
    for (const Held_t& h : held) {
        // A client may end the entry (or begin another) from any call-back.
        TextInputClient* client = m_client;
        // Once the entry has ended, the rest of the batch is dropped.
        if (!client) return;
        switch (h.kind) {
        case Held_t::Kind::Insert:
            client->insertText(h.text);
            break;
        case Held_t::Kind::Delete:
            client->deleteBackward();
            break;
        case Held_t::Kind::Compose:
            client->setComposition(h.text);
            break;
        case Held_t::Kind::Return:
            client->returnPressed();
            break;
        case Held_t::Kind::Ended:
            // Stopping first lets the client begin a new entry from inputEnded without it being
            // stopped again here.
            stop();
            client->inputEnded();
            return;
        }
    }
}

}  // namespace engine::sdl
