/*
 * Shows a quit question as a DesktopPanel in the overlay and finds it again by its tag. No flag is
 * kept: whether the question is open is read from the overlay, so removing the panel in whatever
 * way also ends the showing state. The button call-backs hold a copy of the quit function and do
 * not refer to this object.
 */
#include "ExitAdInterface_Desktop.h"

#include "engine/scene/SceneRunner.h"

namespace {

void closeQuestion() {
    engine::Layer* overlay = engine::SceneRunner::shared().overlay();
    if (overlay != nullptr) overlay->removeChildByTag(ExitAdInterface_Desktop::kOverlayTag);
}

}  // namespace

ExitAdInterface_Desktop::ExitAdInterface_Desktop(std::function<void()> quit) : m_quit(std::move(quit)) {}

DesktopPanel* ExitAdInterface_Desktop::Panel() {
    engine::Layer* overlay = engine::SceneRunner::shared().overlay();
    if (overlay == nullptr) return nullptr;
    // Gives null both when nothing carries the tag and when the tagged node is not a DesktopPanel.
    return dynamic_cast<DesktopPanel*>(overlay->getChildByTag(kOverlayTag));
}

bool ExitAdInterface_Desktop::IsShowing() {
    return Panel() != nullptr;
}

void ExitAdInterface_Desktop::Display() {
    engine::Layer* overlay = engine::SceneRunner::shared().overlay();
    if (overlay == nullptr || IsShowing()) return;
    engine::IntrusivePtr<DesktopPanel> panel = DesktopPanel::create(260.0f, 150.0f);
    if (!panel) return;
    panel->addText(kQuestion, 20.0f, 30.0f);  // eleven full-width characters fit the 260-wide panel
    // Copied so that the Yes button still works if this object is destroyed while the question is
    // open.
    std::function<void()> quit = m_quit;
    panel->addButton(kYes, -60.0f, -35.0f, 100.0f, 40.0f, [quit] {
        // The question is closed first, so it is already out of the overlay when quit runs. An
        // empty quit just closes it.
        closeQuestion();
        if (quit) quit();
    });
    // With the 260-wide panel, Yes covers x from 20 to 120 and No from 140 to 240, so the two
    // cannot overlap.
    panel->addButton(kNo, 60.0f, -35.0f, 100.0f, 40.0f, [] { closeQuestion(); });
    panel->onBack = [] { closeQuestion(); };
    overlay->addChild(panel, kOverlayTag, kOverlayTag);
}
