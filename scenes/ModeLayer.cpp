/*
 * Lets the player pick the level at which the Lv99 game starts. Ten entries are spread over two
 * pages, and m_page_offset (0 or 6) turns a slot into an entry for both drawing and touch
 * handling. updateBtn makes sprites for unlocked entries only, so a locked one has nothing to hit.
 * Touches are ignored until the owner calls setPanelTouchEnabled.
 */
#include "ModeLayer.h"

#include "DataSystemManager.h"
#include "GameScene.h"
#include "KeyTouch.h"
#include "ModeSelectScene.h"
#include "PlayLayerUtil.h"
#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

int CheckpointReached() {
    return DataSystemManager::getInstance()->getData().m_lv99Checkpoint;
}

}  // namespace

// Entry 0 is level 1 and entry k is level 10 * k, so 3 gives btn_lv30.png.
std::string ModeLayer::StartLevelFrame(int k) {
    if (k <= 0) return "btn_lv1.png";
    return "btn_lv" + std::to_string(10 * k) + ".png";
}

// Slots fill the left column from top to bottom, then the right one: slot 4 is in column 1, row 1,
// at x 228 and layout height 253.
Vec2 ModeLayer::SlotPosition(int slot) {
    return Vec2(92.0f + 136.0f * static_cast<float>(slot / 3),
                PlayLayerUtil::LayoutY(316.0f - 63.0f * static_cast<float>(slot % 3)));
}

// The static variable outlives the panel, so the pointer given to the game stays valid after this
// layer is gone.
int* ModeLayer::LastStart() {
    static int s_start = 0;
    return &s_start;
}

bool ModeLayer::init() {
    if (!Layer::init()) return false;
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    if (!touches) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    // The back key does what the panel's back button does, while the panel answers touches.
    KeyTouch::AttachTap(
        this, KeyCode::Back, [this] { return isVisible(); },
        [this] { return m_touch_enabled ? getChildByTag(TAG_BACK) : nullptr; });
    SceneRunner::shared().inputRouter().attach(touches, this);
    m_touch_enabled = false;
    m_page_offset = 0;

    auto sprite = [this](int tag, const char* frame, float x, float y) {
        if (IntrusivePtr<Sprite> s = Sprite::fromFrameName(frame)) {
            s->setPosition(x, PlayLayerUtil::LayoutY(y));
            addChild(s, tag, tag);
        }
    };
    sprite(TAG_PANEL, "bg_level.png", 160.0f, 250.0f);
    sprite(TAG_BACK, "btn_back_lv.png", 160.0f, 127.0f);
    // At 60 the first entry of the second page (6) is unlocked; below that the page would be
    // empty, so no arrows are made.
    if (CheckpointReached() > 59) {
        m_page_offset = 6;
        sprite(TAG_RIGHT, "btn_lv_r.png", 263.0f, 127.0f);
        sprite(TAG_LEFT, "btn_lv_l.png", 57.0f, 127.0f);
    }
    updateBtn();
    return true;
}

void ModeLayer::updateBtn() {
    for (int tag = TAG_SLOT_FIRST; tag <= TAG_SLOT_LAST; ++tag) removeChildByTag(tag);
    // A checkpoint of 47 gives 4, which unlocks entries 0 to 4, levels 1 to 40.
    const int unlocked = CheckpointReached() / 10;
    // The second limit ends the second page after four slots, entries 6 to 9.
    for (int slot = 0; slot < 6 && slot + m_page_offset < 10; ++slot) {
        const int k = slot + m_page_offset;
        if (unlocked < k) continue;
        if (IntrusivePtr<Sprite> s = Sprite::fromFrameName(StartLevelFrame(k))) {
            s->setPosition(SlotPosition(slot));
            addChild(s, TAG_SLOT_FIRST + slot, TAG_SLOT_FIRST + slot);
        }
    }
}

void ModeLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!m_touch_enabled || !isVisible()) return;
    for (Touch* touch : touches) {
        if (PlayLayerUtil::HitChild(this, TAG_BACK, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            if (auto* screen = dynamic_cast<ModeSelectScene*>(getParent())) screen->endLvSelect();
            return;
        }
        // Both arrows are created together, so testing one is enough. With two pages either arrow
        // does the same: the offset goes from 6 to 0 and back.
        if (getChildByTag(TAG_RIGHT) && (PlayLayerUtil::HitChild(this, TAG_RIGHT, touch) ||
                                         PlayLayerUtil::HitChild(this, TAG_LEFT, touch))) {
            m_page_offset = (m_page_offset + 6) % 12;
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            updateBtn();
            return;
        }
        for (int tag = TAG_SLOT_FIRST; tag <= TAG_SLOT_LAST; ++tag) {
            if (!PlayLayerUtil::HitChild(this, tag, touch)) continue;
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            // Switched off before the scene change, so a second tap during the transition cannot
            // start another game. The start level is stored next, before the game receives its
            // pointer: slot tag 4 on the second page gives 10 * (4 - 2 + 6) = 80, and the level 1
            // button gives 0.
            m_touch_enabled = false;
            *LastStart() = 10 * (tag - TAG_SLOT_FIRST + m_page_offset);
            IntrusivePtr<Scene> game = GameScene::scene(GameScene::GAME_SCENE_MODE_LV99, LastStart());
            if (game) SceneRunner::shared().replaceScene(SceneTransition::tiles(1.0f, game));
            return;
        }
    }
}
