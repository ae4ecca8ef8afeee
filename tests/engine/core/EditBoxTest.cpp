#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"

namespace {

using namespace engine;

class Recorder : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& t) override { calls.push_back("changed " + t); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("ended"); }
    std::vector<std::string> calls;
};

// A 268 x 63 box centred at (160, 300) with a limit of 8 characters.
class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        box = EditBox::create(Size(268, 63));
        box->setPosition(160, 300);
        box->setMaxLength(8);
        box->setPlaceHolder("タッチで入力");
        box->setReturnType(EditBox::ReturnType::Done);
        box->setDelegate(&recorder);
        scene->addChild(box, 5, 5);
        Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        box.reset();
        scene.reset();
    }
    Recorder recorder;
    HeadlessRunner runner;
    RefPtr<Scene> scene;
    RefPtr<EditBox> box;
};

TEST_F(EditBoxTest, ATapOpensTextEntry) {
    runner.tap(Vec2(20, 20));  // outside
    EXPECT_FALSE(box->isEditing());
    runner.tap(Vec2(160, 300));
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(runner.textInput().activeClient(), box.get());
    EXPECT_EQ(runner.textInput().lastRequest().returnLabel, "done");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began"}));
}

TEST_F(EditBoxTest, EightJapaneseCharactersFitAndANinthIsRefused) {
    ASSERT_TRUE(box->openKeyboard());
    runner.textInput().type("たなかやまだすずき");  // nine characters, 27 bytes
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "たなかやまだすず");
    EXPECT_EQ(EditBox::characterCount(box->getText()), 8u);
    runner.textInput().type("x");
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "たなかやまだすず");
    runner.textInput().backspace();
    runner.textInput().type("き");
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "たなかやまだすき");
    box->setText("ABCDEFGHIJ");  // set from code: cut at the limit too
    EXPECT_EQ(box->getText(), "ABCDEFGH");
}

TEST_F(EditBoxTest, CompositionShowsWithoutCommittingAndDelegateHearsEachStep) {
    box->openKeyboard();
    runner.textInput().compose("や");
    runner.textInput().compose("やま");
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(box->getCompositionText(), "やま");
    runner.textInput().type("山");
    runner.textInput().pressReturn();
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "山");
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(runner.textInput().isActive());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "changed 山", "return", "ended"}));
}

TEST_F(EditBoxTest, ShowsThePlaceholderUntilThereIsText) {
    auto* label = dynamic_cast<LabelSystem*>(box->getChildren().back().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "タッチで入力");
    box->setText("abc");
    EXPECT_EQ(label->getString(), "abc");
    box->setInputFlag(EditBox::InputFlag::Password);
    box->setText("abc");
    EXPECT_EQ(label->getString(), "***");
}

TEST_F(EditBoxTest, DisabledBoxIgnoresTapsAndEndsEntry) {
    box->openKeyboard();
    box->setEnabled(false);
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(runner.textInput().isActive());
    runner.tap(Vec2(160, 300));
    EXPECT_FALSE(box->isEditing());
    runner.textInput().type("abc");
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, ThePlatformMayEndEntry) {
    box->openKeyboard();
    runner.textInput().type("ab");
    runner.textInput().dismiss();
    runner.textInput().type("cd");  // after the keyboard closed: lost
    runner.runFrames(1);
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.calls.back(), "ended");
}

}  // namespace
