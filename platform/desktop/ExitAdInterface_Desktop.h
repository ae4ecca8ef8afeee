#pragma once
// ExitAdInterface_Desktop: the back key's exit offer on the desktop, a quit
// question drawn in the SceneRunner's overlay. Yes quits the game through the
// quit call-back; No, or the back key again, closes the question and the game
// goes on untouched. A second Display while the question is shown does nothing.
//
//   ExitAdInterface_Desktop(quit)   quit ends the game cleanly (the frame loop's exit)
//   Display()                       show the question
//   IsShowing()                     the question is on screen
//   Panel()                         the question's panel in the overlay, or null
//   kQuestion / kYes / kNo          its texts

#include <functional>

#include "DesktopPanel.h"
#include "ExitAdInterface.h"

class ExitAdInterface_Desktop : public ExitAdInterface {
public:
    static constexpr int kOverlayTag = 0x7e52;
    static constexpr const char* kQuestion = "ゲームを終了しますか？";
    static constexpr const char* kYes = "はい";
    static constexpr const char* kNo = "いいえ";

    explicit ExitAdInterface_Desktop(std::function<void()> quit);
    void Display() override;
    static bool IsShowing();
    static DesktopPanel* Panel();

private:
    std::function<void()> m_quit;
};
