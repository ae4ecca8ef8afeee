#pragma once
// Text input that tests type into. What a test types is held until the SceneRunner's
// input phase (dispatchEvents), like a real keyboard's events.
//
//   type(utf8)            commit text
//   compose(utf8)         IME composition text ("" to clear)
//   backspace()           delete the character before the caret
//   pressReturn()         the return / done key
//   dismiss()             the platform ends the input (keyboard closed)
//   isActive() / lastRequest() / beginCount()
//   caretArea()           the last caret place the client reported (pixels, y down)

#include <string>
#include <vector>

#include "engine/services/TextInput.h"

namespace engine {

class HeadlessTextInput : public TextInput {
public:
    void begin(TextInputClient* client, const _tRequest& request) override;
    void end(TextInputClient* client) override;
    TextInputClient* activeClient() const override { return m_client; }
    void dispatchEvents() override;
    void moveCaret(TextInputClient* client, const Rect& area) override {
        if (client == m_client) m_caret = area;
    }

    void type(const std::string& utf8) { m_queue.push_back({Kind::Insert, utf8}); }
    void compose(const std::string& utf8) { m_queue.push_back({Kind::Compose, utf8}); }
    void backspace() { m_queue.push_back({Kind::Delete, ""}); }
    void pressReturn() { m_queue.push_back({Kind::Return, ""}); }
    void dismiss() { m_queue.push_back({Kind::Dismiss, ""}); }
    const Rect& caretArea() const { return m_caret; }
    bool isActive() const { return m_client != nullptr; }
    const _tRequest& lastRequest() const { return m_request; }
    int beginCount() const { return m_begins; }

private:
    enum class Kind { Insert, Compose, Delete, Return, Dismiss };
    struct _tEvent {
        Kind kind;
        std::string text;
    };
    TextInputClient* m_client = nullptr;
    _tRequest m_request;
    Rect m_caret;
    std::vector<_tEvent> m_queue;
    int m_begins = 0;
};

}  // namespace engine
