/*
 * Types, composes, taps and dismisses through a headless keyboard and checks what one EditBox then
 * holds, reports and draws. The fixture puts a fresh box into a running scene for each test, with
 * a recorder as its delegate. Keyboard input goes in through runner.textInput(), and the tests run
 * a frame before they read its effect on the box. Text, composition and editing state are read
 * from the box itself, the order of events from the recorder, and the caret and underline from the
 * draw list of the last frame, so a drawing check needs a frame after the change it looks at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

// Keeps refusals apart from the other calls, so that tests can compare the whole call sequence
// exactly while refused input is checked on its own. The changed text is stored with its call,
// which shows what the box held at that moment.
class Recorder : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& t) override { calls.push_back("changed " + t); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("ended"); }
    void editBoxTextRefused(EditBox*, EditBoxRefusal why) override { refusals.push_back(why); }
    std::vector<EditBoxRefusal> refusals;
    std::vector<std::string> calls;
};

// A 268 x 63 box centred at (160, 300) with a limit of 8 characters.
class EditBoxTest : public ::testing::Test {
protected:
    // The runner is a member and so exists before this body runs. The box receives the recorder's
    // plain address. Since the recorder is declared first it is destroyed last, after the box and
    // the runner that could still lead to a call on it.
    void SetUp() override {
        scene = Scene::create();
        box = EditBox::create(Size(268, 63));
        box->setPosition(160, 300);
        box->setMaxLength(8);
        box->setPlaceHolder("タッチで入力");
        box->setReturnType(EditBox::ReturnType::Done);
        box->setDelegate(&recorder);
        scene->addChild(box, 5, 5);
        SceneRunner::shared().runFirstScene(scene);
    }
    // Lets go of the box and the scene while the runner is still alive; the members are destroyed
    // only after this.
    void TearDown() override {
        box.reset();
        scene.reset();
    }
    Recorder recorder;
    HeadlessRunner runner;
    IntrusivePtr<Scene> scene;
    IntrusivePtr<EditBox> box;
};

TEST_F(EditBoxTest, ATapOpensTextEntry) {
    // The box covers x 26 to 294 and y 268.5 to 331.5, so this point misses it on both axes.
    runner.tap(Vec2(20, 20));  // outside
    EXPECT_FALSE(box->isEditing());
    runner.tap(Vec2(160, 300));
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(runner.textInput().activeClient(), box.get());
    // The label comes from the Done return type that SetUp chose.
    EXPECT_EQ(runner.textInput().lastRequest().returnLabel, "done");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began"}));
}

// The limit of 8 counts characters, not bytes: of the 27 bytes typed, 24 are kept. Input that runs
// over is cut to what fits and not dropped as a whole.
TEST_F(EditBoxTest, EightJapaneseCharactersFitAndANinthIsRefused) {
    ASSERT_TRUE(box->openKeyboard());
    runner.textInput().type("たなかやまだすずき");  // nine characters, 27 bytes
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "たなかやまだすず");
    EXPECT_EQ(EditBox::characterCount(box->getText()), 8u);
    // A single byte is refused as well, because the box already holds eight characters.
    runner.textInput().type("x");
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "たなかやまだすず");
    // Both inputs land before the same frame and take effect in order: eight characters become
    // seven, which leaves room for one more. In the other order the new character would be
    // refused.
    runner.textInput().backspace();
    runner.textInput().type("き");
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "たなかやまだすき");
    box->setText("ABCDEFGHIJ");  // set from code: cut at the limit too
    EXPECT_EQ(box->getText(), "ABCDEFGH");
}

TEST_F(EditBoxTest, CompositionShowsWithoutCommittingAndDelegateHearsEachStep) {
    box->openKeyboard();
    // A second compose replaces the first: the composition reads やま afterwards, not ややま.
    runner.textInput().compose("や");
    runner.textInput().compose("やま");
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(box->getCompositionText(), "やま");
    // Typing commits text in place of the composition, so the box ends with 山 alone. The return
    // comes in the same frame but is handled after the text, hence "changed" before "return" and
    // "ended". The composing steps add no "changed" entry.
    runner.textInput().type("山");
    runner.textInput().pressReturn();
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "山");
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(runner.textInput().isActive());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "changed 山", "return", "ended"}));
}

TEST_F(EditBoxTest, ShowsThePlaceholderUntilThereIsText) {
    // Relies on the text label being the last child of the box. A child added behind it would make
    // the cast fail, and the ASSERT then stops the test before the pointer is used.
    auto* label = dynamic_cast<SystemText*>(box->getChildren().back().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "タッチで入力");
    box->setText("abc");
    // No frame is run in this test: setText brings the label up to date within the call.
    EXPECT_EQ(label->getString(), "abc");
    box->setInputFlag(EditBox::InputFlag::Password);
    box->setText("abc");
    // One star for each character stands on the label.
    EXPECT_EQ(label->getString(), "***");
}

TEST_F(EditBoxTest, DisabledBoxIgnoresTapsAndEndsEntry) {
    box->openKeyboard();
    box->setEnabled(false);
    // Disabling takes effect within the call, both in the box and in the keyboard, with no frame
    // in between.
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(runner.textInput().isActive());
    runner.tap(Vec2(160, 300));
    EXPECT_FALSE(box->isEditing());
    // The keyboard has no active client by now, so this text reaches nobody.
    runner.textInput().type("abc");
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, ThePlatformMayEndEntry) {
    box->openKeyboard();
    // The two letters are typed before the dismissal and survive it, although no frame has run in
    // between. What counts is the order of the calls, not the frame they share.
    runner.textInput().type("ab");
    runner.textInput().dismiss();
    runner.textInput().type("cd");  // after the keyboard closed: lost
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.calls.back(), "ended");
}

TEST_F(EditBoxTest, TakesOnlyWellFormedTextAndSaysWhatItRefused) {
    using R = EditBoxRefusal;
    // The refusals are compared as an exact list, so a reason must come once for each piece of
    // typed text and not once for each bad character. "a\tb\nc" loses two characters but yields
    // one ControlCharacter.
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
        std::vector<R> refused;
    };
    // The byte rows fail for different reasons: e7 announces three bytes and gets two, c0 af
    // spells U+002F in two bytes instead of one, ed a0 80 would be U+D800, and f4 90 80 80 would
    // be U+110000. In the last row the bad byte takes up no place in the limit: it goes first,
    // nine characters remain and eight are kept, so InvalidText comes before TooLong.
    const std::vector<Case> cases = {
        {"kana, kanji and full-width letters", "ﾃｽﾄ太郎ＡＢ", "ﾃｽﾄ太郎ＡＢ", {}},
        {"a character outside the basic plane counts once", "𠮷野家", "𠮷野家", {}},
        {"a stray continuation byte", "a\x80" "b", "ab", {R::InvalidText}},
        {"a lead byte cut short", "山\xe7\x94", "山", {R::InvalidText}},
        {"an overlong slash", "\xc0\xaf", "", {R::InvalidText}},
        {"a surrogate half", "x\xed\xa0\x80", "x", {R::InvalidText}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "", {R::InvalidText}},
        {"tab and line break", "a\tb\nc", "abc", {R::ControlCharacter}},
        {"delete character", "ab\x7f", "ab", {R::ControlCharacter}},
        {"nine characters in one go", "あいうえおかきくけ", "あいうえおかきく", {R::TooLong}},
        {"damaged and too long", "\xffあいうえおかきくけ", "あいうえおかきく", {R::InvalidText, R::TooLong}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty box. The refusals are cleared after that, so only the
        // typing below can add to them.
        box->setText("");
        recorder.refusals.clear();
        // Opens the keyboard only if entry is not already on, which lets one session run through
        // several cases.
        ASSERT_TRUE(box->isEditing() || box->openKeyboard());
        runner.textInput().type(c.typed);
        runner.runFrames(1);
        EXPECT_EQ(box->getText(), c.kept);
        EXPECT_EQ(recorder.refusals, c.refused);
    }
    // Text set from code is cleaned the same way, silently.
    recorder.refusals.clear();
    // The literal is split because b is a hex digit: "\xffb" would be read as one longer escape.
    box->setText("a\xff" "b\tc");
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_TRUE(recorder.refusals.empty());
}

TEST_F(EditBoxTest, BackspaceRemovesOneWholeCharacter) {
    // Zero lifts the limit; it does not mean that no characters are allowed.
    box->setMaxLength(0);
    box->openKeyboard();
    runner.textInput().type("A𠮷ﾃ太");
    // The characters take 1, 4, 3 and 3 bytes in UTF-8, so removing a fixed number of bytes would
    // leave a broken one behind. The fifth backspace meets an empty box and must leave it empty.
    const std::vector<std::string> after = {"A𠮷ﾃ", "A𠮷", "A", "", ""};
    for (const std::string& expected : after) {
        runner.textInput().backspace();
        runner.runFrames(1);
        EXPECT_EQ(box->getText(), expected);
    }
}

TEST_F(EditBoxTest, EndingEntryKeepsTheTextAndDropsTheComposition) {
    box->openKeyboard();
    runner.textInput().type("山中");
    runner.textInput().compose("か");
    // The composition is thrown away and not committed on closing; otherwise the text would read
    // 山中か.
    runner.textInput().dismiss();  // Escape on the desktop
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "山中");
    EXPECT_EQ(box->getCompositionText(), "");
    EXPECT_FALSE(box->isEditing());
}

TEST_F(EditBoxTest, TheCandidateWindowFollowsTheCaret) {
    box->openKeyboard();
    runner.runFrames(1);
    // The box's bottom left is (26, 268.5) in design units; two pixels a unit, y down.
    Rect start = runner.textInput().caretArea();
    // The area is in framebuffer pixels: left edge 62, top 1136 - 663 = 473. It spans the whole
    // box height of 126 pixels, down to 599.
    EXPECT_FLOAT_EQ(start.getMinX(), (26.0f + 5.0f) * 2.0f);
    EXPECT_FLOAT_EQ(start.getMinY(), 1136.0f - (268.5f + 63.0f) * 2.0f);
    EXPECT_FLOAT_EQ(start.size.height, 63.0f * 2.0f);
    runner.textInput().type("ab");
    // The caret area counts the uncommitted characters too and moves from 62 to 182 pixels.
    runner.textInput().compose("やま");
    runner.runFrames(1);
    // After "ab" (2 x 10) and the composition (2 x 20) at size 20.
    EXPECT_FLOAT_EQ(runner.textInput().caretArea().getMinX(), (26.0f + 5.0f + 60.0f) * 2.0f);
}

// The untextured quads of the last frame (the box has no background, so only the
// caret and the composition's underline draw without a texture), each as its pixel
// bounds: left, top, right, bottom; the caret first.
std::vector<std::vector<float>> untexturedQuads(const DrawList& dl) {
    // Quads are collected in draw order, so "the caret first" holds as long as the box draws its
    // caret before the underline.
    std::vector<std::vector<float>> out;
    for (const DrawCommand& c : dl.commands) {
        if (c.texture != 0) continue;
        // Six indices make one quad of two triangles. The bound leaves out an incomplete group at
        // the end of a command.
        for (uint32_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
            // The bounds start inside out, so the first vertex sets all four values.
            std::vector<float> b{1e9f, 1e9f, -1e9f, -1e9f};
            for (uint32_t k = i; k < i + 6; ++k) {
                const DrawVertex& v = dl.vertices[dl.indices[k]];
                b = {std::min(b[0], v.x), std::min(b[1], v.y), std::max(b[2], v.x), std::max(b[3], v.y)};
            }
            out.push_back(b);
        }
    }
    return out;
}

TEST_F(EditBoxTest, TheCaretBlinksOnlyWhileEditing) {
    // At 0.1 s a frame, each half of the blink lasts five frames.
    runner.setFrameTime(0.1f);
    runner.runFrames(1);
    EXPECT_FALSE(box->isCaretShown());
    EXPECT_TRUE(untexturedQuads(runner.drawList()).empty());
    runner.tap(Vec2(160, 300));
    ASSERT_TRUE(box->isEditing());
    struct Step {
        int frames;  // of 0.1 s each
        bool shown;  // afterwards
    };
    // Half a second on, half a second off, from the start of entry (the frame of the
    // tap's end, which counts): checked at 0.1, 0.3, 0.7, 0.9, 1.2, 1.4, 1.7 and 2.1 s.
    const std::vector<Step> steps = {
        {0, true}, {2, true}, {4, false}, {2, false}, {3, true}, {2, true}, {3, false}, {4, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // The frame counts add up from step to step. The first step runs none and looks at the
        // frame that the tap left behind.
        runner.runFrames(steps[i].frames);
        EXPECT_EQ(box->isCaretShown(), steps[i].shown);
        EXPECT_EQ(untexturedQuads(runner.drawList()).size(), steps[i].shown ? 1u : 0u);
    }
    box->closeKeyboard();
    runner.runFrames(1);
    EXPECT_FALSE(box->isCaretShown());
    EXPECT_TRUE(untexturedQuads(runner.drawList()).empty());
    runner.runFrames(7);  // no blinking on after entry ended
    EXPECT_FALSE(box->isCaretShown());
    EXPECT_TRUE(untexturedQuads(runner.drawList()).empty());

    box->openKeyboard();
    // A new entry starts in the on half, wherever the last one stopped.
    runner.runFrames(1);
    EXPECT_TRUE(box->isCaretShown());
    box->setEnabled(false);  // a disabled box is not edited: no caret
    runner.runFrames(1);
    EXPECT_FALSE(box->isCaretShown());
    EXPECT_TRUE(untexturedQuads(runner.drawList()).empty());
}

TEST_F(EditBoxTest, TheCaretSitsAfterTheTextAndTheComposition) {
    // Headless text: a Latin character is 10 design units wide at size 20, a Japanese one 20.
    // The caret's left edge is the padding (5) plus the width of what the box shows.
    box->setMaxLength(0);
    box->openKeyboard();
    // Steps without a composition leave underlineX at -1, and the checks below then expect the
    // caret as the only quad.
    struct Step {
        const char* what;
        std::function<void()> act;
        float caretX;  // node space
        float underlineX = -1.0f;  // where the composition's underline starts; -1: none
    };
    HeadlessTextInput& ti = runner.textInput();
    // Each step builds on the one before. "ab" gives 5 + 20 = 25 and 山田 adds 40 to reach 65.
    // Composing moves the caret on to 85 and 105 while the underline stays at 65, where the
    // committed text ends. Clearing the composition brings the caret back to 65. The placeholder
    // has a width of its own but does not push the caret away from 5.
    const std::vector<Step> steps = {
        {"empty, placeholder shown", [] {}, 5.0f},
        {"type ab", [&] { ti.type("ab"); }, 25.0f},
        {"type 山田", [&] { ti.type("山田"); }, 65.0f},
        {"compose や", [&] { ti.compose("や"); }, 85.0f, 65.0f},
        {"compose やま", [&] { ti.compose("やま"); }, 105.0f, 65.0f},
        {"composition cleared", [&] { ti.compose(""); }, 65.0f},
        {"delete 田", [&] { ti.backspace(); }, 45.0f},
        {"delete all",
         [&] {
             // Three characters are left at this point: 山, b and a.
             ti.backspace();
             ti.backspace();
             ti.backspace();
         },
         5.0f},
        {"compose on an empty box", [&] { ti.compose("か"); }, 25.0f, 5.0f},
        {"commit it", [&] { ti.type("か"); }, 25.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        runner.runFrames(1);
        Rect r = box->getCaretRect();
        EXPECT_FLOAT_EQ(r.getMinX(), step.caretX);
        EXPECT_FLOAT_EQ(r.getMidY(), 63.0f * 0.5f);  // centred in the box
        EXPECT_GT(r.size.height, 0.0f);
        // Drawn there: the box's bottom left is (26, 268.5); two pixels a design unit, y down.
        auto quads = untexturedQuads(runner.drawList());
        // Must be an ASSERT, because the checks below index into the quads.
        ASSERT_EQ(quads.size(), step.underlineX < 0.0f ? 1u : 2u);
        if (step.underlineX >= 0.0f) {
            // Under the composition: from its start to the caret, below the text.
            EXPECT_FLOAT_EQ(quads[1][0], (26.0f + step.underlineX) * 2.0f);
            // The underline ends at the caret's left edge, so the two do not overlap sideways.
            EXPECT_FLOAT_EQ(quads[1][2], (26.0f + r.getMinX()) * 2.0f);
            // Pixel y grows downwards, so "greater or equal" means at or below the caret's lower
            // end.
            EXPECT_GE(quads[1][1], 1136.0f - (268.5f + r.getMinY()) * 2.0f);
        }
        EXPECT_FLOAT_EQ(quads[0][0], (26.0f + r.getMinX()) * 2.0f);
        EXPECT_FLOAT_EQ(quads[0][2], (26.0f + r.getMaxX()) * 2.0f);
        // The flip of y swaps the ends: the caret's upper edge in node space gives the smaller
        // pixel value.
        EXPECT_FLOAT_EQ(quads[0][1], 1136.0f - (268.5f + r.getMaxY()) * 2.0f);
        EXPECT_FLOAT_EQ(quads[0][3], 1136.0f - (268.5f + r.getMinY()) * 2.0f);
    }
}

TEST_F(EditBoxTest, TypingShowsTheCaretAtOnce) {
    runner.setFrameTime(0.1f);
    box->openKeyboard();
    runner.runFrames(6);  // 0.6 s: in the off half
    ASSERT_FALSE(box->isCaretShown());
    struct Step {
        std::function<void(HeadlessTextInput&)> act;
    };
    // Committing, composing and deleting must each restart the blink.
    const std::vector<Step> changes = {
        {[](HeadlessTextInput& ti) { ti.type("a"); }},
        {[](HeadlessTextInput& ti) { ti.compose("や"); }},
        {[](HeadlessTextInput& ti) { ti.backspace(); }},
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        // Waits for the next off half, since the change before has just turned the caret on. The
        // cap of 20 frames is 2 s, two full blinks. The ASSERT after it catches a wait that ran
        // out.
        runner.runUntil([this] { return !box->isCaretShown(); }, 20);
        ASSERT_FALSE(box->isCaretShown());
        changes[i].act(runner.textInput());
        // The change arrives at the start of an off half, so a blink that was not restarted would
        // still be dark at both checks below.
        runner.runFrames(1);
        EXPECT_TRUE(box->isCaretShown());
        runner.runFrames(3);  // a whole half second on from the change
        EXPECT_TRUE(box->isCaretShown());
    }
}

}  // namespace
