#pragma once
// Small helpers the play layers and their overlays share: layout, hit tests and
// sound. Main thread only.
//
//   PlayLayerUtil::LayoutY(y)            a fixed layout y plus the vertical layout offset
//   PlayLayerUtil::TopY(y)               a y written downward from the top line of the 640 layout
//   PlayLayerUtil::WinSize()             the window (design units)
//   PlayLayerUtil::AddTopSprite(parent, frame, tag, x, y[, scale, visible])   a sprite of a frame at
//                                        (x, TopY(y)), added with tag and z = tag; null when the frame is
//                                        missing
//   PlayLayerUtil::AddScoreText(parent, text, tag, x, y, scale)   black text in the score font at
//                                        (x, TopY(y)), added with tag and z = tag; null without the font
//   PlayLayerUtil::AddSaveFailedNotice(parent, tag, y)   the short notice that the game's record could not
//                                        be saved: dark text on a cream plate in an orange frame, centred at (160, TopY(y))
//   PlayLayerUtil::kSaveFailedText       its text
//   PlayLayerUtil::HitChild(parent, tag, touch)   the touch lies in the bounding box of parent's
//                                        child with that tag (false when there is none)
//   PlayLayerUtil::PlayEffect(file[, loop])       play a sound effect; its id (0 without audio)
//   PlayLayerUtil::StopEffect(id) / PauseAllEffects() / ResumeAllEffects() / StopAllEffects()
//   PlayLayerUtil::PreloadEffect(file)
//   PlayLayerUtil::StopMusic()           stop the background music without releasing it
//   PlayLayerUtil::ShowMessage(title, text)      the platform's one-button alert
//   PlayLayerUtil::FrameAnimation(pattern, n, delay[, reverse])   an animation over the frames
//                                        pattern % 0 ... n-1, played once (null when a frame is missing)
//   PlayLayerUtil::Forever(pattern, n, delay[, reverse])          the same repeated forever
//   PlayLayerUtil::AddAtlas(plist) / RemoveAtlas(plist)           sprite frames of an atlas and its
//                                        texture (the same name ending in ".png")
//   PlayLayerUtil::AddBackdropSides(layer, backdrop, bottom, top[, scale, z])   the scenery that continues
//                                        a menu backdrop beyond the design area: "Image/wide/<backdrop>_l.png"
//                                        and "_r.png" beside the area, spanning layout y bottom ... top, shown
//                                        at scale (1.25, as the backdrops cut in two); added at z (-1: below
//                                        the layer's own drawing); false when a picture is missing

#include <string>

#include "engine/animation/Action.h"
#include "engine/base/Size.h"
#include "engine/input/Touch.h"

namespace engine {
class Node;
}
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

namespace PlayLayerUtil {

float LayoutY(float y);
float TopY(float y);
engine::Size WinSize();
engine::Sprite* AddTopSprite(engine::Node* parent, const std::string& frame, int tag, float x, float y,
                             float scale = 1.0f, bool visible = true);
engine::BitmapText* AddScoreText(engine::Node* parent, const std::string& text, int tag, float x, float y,
                                 float scale);
bool HitChild(const engine::Node* parent, int tag, const engine::Touch* touch);
extern const char* const kSaveFailedText;
engine::Node* AddSaveFailedNotice(engine::Node* parent, int tag, float y);

unsigned PlayEffect(const std::string& file, bool loop = false);
void StopEffect(unsigned id);
void PauseAllEffects();
void ResumeAllEffects();
void StopAllEffects();
void PreloadEffect(const std::string& file);
void StopMusic();
void ShowMessage(const std::string& title, const std::string& text);

engine::IntrusivePtr<engine::Action> FrameAnimation(const std::string& pattern, int count, float delay,
                                              bool reverse = false);
engine::IntrusivePtr<engine::Action> Forever(const std::string& pattern, int count, float delay,
                                       bool reverse = false);

void AddAtlas(const std::string& plist);
bool AddBackdropSides(engine::Node* layer, const std::string& backdrop, float bottom, float top, float scale = 1.25f,
                      int z = -1);
void RemoveAtlas(const std::string& plist);

}  // namespace PlayLayerUtil
