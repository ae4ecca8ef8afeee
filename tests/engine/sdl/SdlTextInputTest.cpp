// SdlTextInput: SDL's text, editing and key events reach the active field only in
// dispatchEvents(), in order, with the IME's composition kept apart from the text.

#include "engine/sdl/SdlTextInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "OffscreenDrivers.h"

namespace {

using engine::sdl::SdlTextInput;

// A field that writes down what it is told.
class RecordingField : public engine::TextInputClient {
public:
    // One entry per call-back, a word and its text, so a single vector comparison checks both
    // order and content. Clearing the composition shows up as "compose " with nothing after the
    // space.
    std::vector<std::string> calls;
    // Lets a test act from inside the call-back, while dispatchEvents() is still running; when
    // unset it is skipped.
    std::function<void()> onReturn;
    void insertText(const std::string& t) override { calls.push_back("insert " + t); }
    void deleteBackward() override { calls.push_back("delete"); }
    void setComposition(const std::string& t) override { calls.push_back("compose " + t); }
    void returnPressed() override {
        calls.push_back("return");
        if (onReturn) onReturn();
    }
    void inputEnded() override { calls.push_back("ended"); }
};

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and at most size - 1 bytes are copied, so the text stays
    // zero-terminated even when it fills the array.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}
SDL_Event editing(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    return e;
}
// A long composition, as SDL hands it over with extended editing events (the
// text is SDL's to free; here the test's).
SDL_Event editingLong(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING_EXT;
    // The event holds a pointer, not the text itself. Copies of the event in the case table share
    // that one allocation, which the loop in the first test frees once with SDL_free.
    e.editExt.text = SDL_strdup(utf8);
    return e;
}
SDL_Event key(SDL_Keycode k, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
}

class SdlTextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before SDL_InitSubSystem, because SDL picks its video driver during that
        // call.
        fixtures::useOffscreenDrivers();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(SdlTextInputTest, DeliversEventsInOrderAtTheDispatchPoint) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        // What handleEvent() should return for the event of the same index, so it needs an entry
        // for every event. False means the event is left to the game.
        std::vector<bool> taken;
        std::vector<std::string> calls;
    };
    // In the second case the backspace is taken but produces no call, since the IME edits its own
    // composition. The commit of 通 then gives two calls: "compose " to clear the composition, and
    // only after it the insert, so the field never holds both.
    const std::vector<Case> cases = {
        {"typed text", {key(SDLK_a), text("a"), text("bc")}, {true, true, true}, {"insert a", "insert bc"}},
        {"IME composition then commit",
         {editing("つ"), editing("つう"), key(SDLK_BACKSPACE), editing("つ"), text("通")},
         {true, true, true, true, true},
         {"compose つ", "compose つう", "compose つ", "compose ", "insert 通"}},
        {"backspace and return",
         {text("ab"), key(SDLK_BACKSPACE), key(SDLK_RETURN)},
         {true, true, true},
         {"insert ab", "delete", "return"}},
        {"return while composing belongs to the IME", {editing("か"), key(SDLK_RETURN)}, {true, true},
         {"compose か"}},
        {"escape ends the entry and drops the rest", {text("x"), key(SDLK_ESCAPE), text("y")},
         {true, true, true}, {"insert x", "ended"}},
        {"escape while composing belongs to the IME", {editing("か"), key(SDLK_ESCAPE), editing("")},
         {true, true, true}, {"compose か", "compose "}},
        {"a composition longer than an editing event arrives whole",
         {editingLong("とうきょうとっきょきょかきょく"), text("東京特許許可局")}, {true, true},
         {"compose とうきょうとっきょきょかきょく", "compose ", "insert 東京特許許可局"}},
        {"keys for the game pass", {key(SDLK_F5), key(SDLK_UP), key(SDLK_a, KMOD_LCTRL)}, {false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new input and field for each case, so no composition or queued event leaks into the
        // next one.
        SdlTextInput input;
        RecordingField field;
        input.begin(&field, {});
        EXPECT_EQ(input.activeClient(), &field);
        for (size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(input.handleEvent(c.events[i]), c.taken[i]) << i;
            // Freed straight after handleEvent() and before dispatchEvents(), so the input must
            // keep its own copy of the text rather than the pointer.
            if (c.events[i].type == SDL_TEXTEDITING_EXT) SDL_free(c.events[i].editExt.text);
        }
        EXPECT_TRUE(field.calls.empty()) << "nothing before the dispatch point";
        input.dispatchEvents();
        EXPECT_EQ(field.calls, c.calls);
        // The field is declared after the input and so is destroyed first; ending here takes it
        // out of the input while it still exists.
        input.end(&field);
    }
}

TEST_F(SdlTextInputTest, OneFieldAtATime) {
    SdlTextInput input;
    RecordingField first, second;
    EXPECT_FALSE(input.handleEvent(text("lost"))) << "no field: the event is not ours";

    input.begin(&first, {});
    input.handleEvent(text("1"));
    // Taking over while "1" is still queued: the first field hears "ended" at once, without a
    // dispatch, and never sees the "1".
    input.begin(&second, {});
    EXPECT_EQ(first.calls, std::vector<std::string>{"ended"}) << "the first field is told, its events dropped";
    EXPECT_EQ(input.activeClient(), &second);
    // A late end() from the replaced field must not close the entry of the one that took over.
    input.end(&first);
    EXPECT_EQ(input.activeClient(), &second) << "ending a field that is not active changes nothing";
    input.handleEvent(text("2"));
    input.dispatchEvents();
    EXPECT_EQ(second.calls, std::vector<std::string>{"insert 2"});

    // The field may end the entry from a call-back; what follows is not delivered.
    second.calls.clear();
    // end() runs here in the middle of dispatchEvents(), so the dispatch loop has to cope with its
    // field and queue going away. The expected calls hold no "ended": a field that calls end()
    // itself is not told, unlike one that is replaced or left by Escape.
    second.onReturn = [&] { input.end(&second); };
    input.handleEvent(key(SDLK_RETURN));
    input.handleEvent(text("after"));
    input.dispatchEvents();
    EXPECT_EQ(second.calls, std::vector<std::string>{"return"});
    EXPECT_EQ(input.activeClient(), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlTextInputTest, PasteTakesTheClipboardsFirstLine) {
    // Writing and then reading back finds out whether this driver has a working clipboard; without
    // one the test is skipped rather than failed.
    if (SDL_SetClipboardText("名前\n二行目") != 0) GTEST_SKIP() << "no clipboard on this video driver";
    char* back = SDL_GetClipboardText();
    bool works = back && std::string(back) == "名前\n二行目";
    // SDL_GetClipboardText hands over memory the caller must release with SDL_free, so the
    // comparison is made first and its result kept.
    SDL_free(back);
    if (!works) GTEST_SKIP() << "the clipboard does not keep text on this video driver";
    SdlTextInput input;
    RecordingField field;
    input.begin(&field, {});
    // Ctrl+V is taken as a paste, while Ctrl+A in the first test is passed on. The insert stops
    // before the line break, so 二行目 never reaches the field.
    EXPECT_TRUE(input.handleEvent(key(SDLK_v, KMOD_LCTRL)));
    input.dispatchEvents();
    EXPECT_EQ(field.calls, std::vector<std::string>{"insert 名前"});
    input.end(&field);
}

}  // namespace
