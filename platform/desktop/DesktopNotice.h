#pragma once
// DesktopNotice: a short notice the desktop platform shows in the SceneRunner's
// overlay, near the bottom of the window: a dark strip with one line of text that
// stays kDisplaySeconds, fades out over kFadeSeconds and removes itself. A new
// notice replaces one still shown. It takes no input.
//
//   DesktopNotice::Show(text)     show text now; the notice node, or null when it could not be made
//   DesktopNotice::kOverlayTag    tag of the notice in the overlay

#include <string>

#include "engine/scene/Node.h"

class DesktopNotice {
public:
    static constexpr int kOverlayTag = 0x7e51;
    static constexpr float kDisplaySeconds = 1.6f;
    static constexpr float kFadeSeconds = 0.4f;

    DesktopNotice() = delete;
    static engine::Node* Show(const std::string& text);
};
