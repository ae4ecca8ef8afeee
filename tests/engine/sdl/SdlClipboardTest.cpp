// SdlClipboard: text put on the system clipboard comes back unchanged, the text
// field's paste sees it, and without SDL's video subsystem nothing is copied.

#include "engine/sdl/SdlClipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OffscreenDrivers.h"
#include "engine/sdl/SdlTextInput.h"
#include "engine/services/TextInputClient.h"

namespace {

using engine::sdl::SdlClipboard;

// Stands in for a text field and records each insertText call, so a test can compare both the text
// and the number of insertions. The other callbacks do nothing because the paste test does not
// look at them.
class PastedField : public engine::TextInputClient {
public:
    std::vector<std::string> inserted;
    void insertText(const std::string& t) override { inserted.push_back(t); }
    void deleteBackward() override {}
    void setComposition(const std::string&) override {}
    void returnPressed() override {}
    void inputEnded() override {}
};

class SdlClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::useOffscreenDrivers();
        // SDL picks its video driver during this call, so the offscreen one has to be chosen
        // before it.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // SDL counts these calls, so each init needs its quit; otherwise video would stay up and the
    // test without video would skip itself.
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(SdlClipboardTest, TextComesBackUnchanged) {
    SdlClipboard clipboard;
    for (const std::string text :
         {"木を渡った #treeline https://example.invalid/", "plain", "two\nlines", "a\tb"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(clipboard.setText(text));
        EXPECT_EQ(clipboard.text(), text);
    }
}

TEST_F(SdlClipboardTest, PasteIntoAFieldSeesTheCopiedText) {
    SdlClipboard clipboard;
    ASSERT_TRUE(clipboard.setText("名前\n二行目"));
    engine::sdl::SdlTextInput input;
    PastedField field;
    input.begin(&field, {});
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_v;
    e.key.keysym.mod = KMOD_LCTRL;
    EXPECT_TRUE(input.handleEvent(e));
    input.dispatchEvents();
    // The copied text has two lines, but only the part before the line break reaches the field.
    EXPECT_EQ(field.inserted, std::vector<std::string>{"名前"});
    input.end(&field);
}

// Does not use the fixture, which would start video.
TEST(SdlClipboard, WithoutVideoNothingIsCopied) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video is running in this process";
    SdlClipboard clipboard;
    EXPECT_FALSE(clipboard.setText("lost"));
    EXPECT_EQ(clipboard.text(), "");
}

}  // namespace
