/*
 * Shows one volume level and applies each change to the sound at once, but writes it to the system
 * record only when the back button is pressed. init reads the saved volume and leaves the pictures
 * to build, which the first updateGame step calls. The title drives the panel from outside through
 * m_touch_enabled and the state: touches are ignored until it enables them, and state 4 tells it
 * that the player has closed the panel.
 */
#include "SoundLayer.h"

#include <cstdio>

#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "DataSystemManager.h"
#include "KeyTouch.h"
#include "PlayLayerUtil.h"
#include "engine/animation/Appearance.h"
#include "engine/input/InputListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Services.h"
#include "engine/text/BitmapText.h"

using namespace engine;

namespace {

const char* const kSoundAtlas = "Image/sound/sound1@2x.plist";

}  // namespace

int SoundLayer::LevelOf(float volume) {
    // Keeping the product in a float rounds it to single precision before the cut. 0.7f is
    // slightly below 0.7, so a product in double would be 6.9999999 and give 6; in single
    // precision it rounds to 7. Levels saved as level / 10 come back unchanged because of this.
    const float product = volume * 10.0f;
    return static_cast<int>(product);
}

bool SoundLayer::init() {
    if (!Layer::init()) return false;
    m_level = LevelOf(DataSystemManager::getInstance()->getData().m_volume);
    // A saved volume outside 0 to 1 is pulled into range: 1.5 gives 15 and becomes 10.
    if (m_level < 0) m_level = 0;
    if (m_level > 10) m_level = 10;
    m_touch_enabled = false;
    m_state = 0;
    schedule([this](float dt) { updateGame(dt); }, "SoundLayer::updateGame");
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    if (!touches) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    SceneRunner::shared().inputRouter().attach(touches, this);
    // The back key does what the back button does, while the panel answers touches.
    KeyTouch::AttachTap(
        this, KeyCode::Back, [this] { return isVisible() && m_state != 4; },
        [this] { return m_touch_enabled ? getChildByTag(TAG_BACK) : nullptr; });
    return true;
}

// The children are removed before the atlas that their pictures come from.
SoundLayer::~SoundLayer() {
    removeAllChildren();
    PlayLayerUtil::RemoveAtlas(kSoundAtlas);
}

void SoundLayer::build() {
    PlayLayerUtil::AddAtlas(kSoundAtlas);
    const Size win = PlayLayerUtil::WinSize();
    const float hc = win.height / 2.0f;
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::createShade(Color(0, 0, 0, 0), win.width, win.height)) {
        // Starts fully transparent, so the title darkens gradually over 0.3 s.
        shade->setOpacity(0);
        shade->runAction(Fade::toOpacity(0.3f, 230));
        addChild(shade, TAG_SHADE, TAG_SHADE);
    }
    const struct {
        int tag;
        const char* frame;
        float x, y;
    } sprites[] = {
        {TAG_PANEL, "bg_sound.png", 160.0f, hc},
        {TAG_UP, "btn_soundup.png", 254.0f, hc - 18.5f},
        {TAG_DOWN, "btn_sounddown.png", 66.0f, hc - 18.5f},
        {TAG_BACK, "btn_back.png", 160.0f, hc - 91.0f},
        {TAG_PRIVACY, "btn_privacy_sound.png", 68.0f, hc - 159.0f},
    };
    for (const auto& s : sprites) {
        IntrusivePtr<Sprite> sprite = Sprite::fromFrameName(s.frame);
        // A missing picture leaves out that one control; the rest of the panel is still built.
        if (!sprite) continue;
        sprite->setPosition(s.x, s.y);
        addChild(sprite, s.tag, s.tag);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_level);
    if (IntrusivePtr<BitmapText> level = BitmapText::create(text, "Image/font/score.fnt")) {
        level->setScale(1.25f);
        level->setColor(Color(0, 0, 0));
        level->setPosition(160.0f, hc - 18.5f);
        addChild(level, TAG_LEVEL, TAG_LEVEL);
    }
    PlayLayerUtil::PreloadEffect("Sound/next.wav");
}

void SoundLayer::updateGame(float) {
    switch (m_state) {
        case 0:
            build();
            m_state = 1;
            break;
        case 1:
            m_state = 2;
            break;
        default:
            break;
    }
}

// Expects a level from 0 to 10; the callers do the limiting. The volume is set before the sample
// plays, so the player hears the new loudness: level 7 plays at 0.7.
void SoundLayer::setLevel(int level) {
    m_level = level;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_level);
    if (BitmapText* label = getChildByTag<BitmapText>(TAG_LEVEL)) label->setString(text);
    const float volume = static_cast<float>(m_level) / 10.0f;
    if (AudioService* audio = services().audio) {
        audio->setEffectsVolume(volume);
        audio->setMusicVolume(volume);
    }
    PlayLayerUtil::PlayEffect("Sound/next.wav");
}

void SoundLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!isVisible() || !m_touch_enabled) return;
    for (Touch* touch : touches) {
        if (PlayLayerUtil::HitChild(this, TAG_BACK, touch)) {
            // State 4 is what getPanelState reports as closed. Both volume fields get the same
            // value before Save, since one level serves music and effects.
            m_state = 4;
            DataSystem& system = DataSystemManager::getInstance()->getData();
            system.m_volume = static_cast<float>(m_level) / 10.0f;
            system.m_volume2 = system.m_volume;
            DataSystemManager::getInstance()->Save();
            if (Node* shade = getChildByTag(TAG_SHADE)) shade->runAction(Fade::toOpacity(0.1f, 0));
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            return;
        }
        if (PlayLayerUtil::HitChild(this, TAG_DOWN, touch)) {
            // At the end of the range the level stays put, but setLevel still runs, so a press at
            // 0 or 10 plays the sample again.
            setLevel(m_level > 0 ? m_level - 1 : 0);
            return;
        }
        if (PlayLayerUtil::HitChild(this, TAG_UP, touch)) {
            setLevel(m_level < 10 ? m_level + 1 : 10);
            return;
        }
        if (PlayLayerUtil::HitChild(this, TAG_PRIVACY, touch)) {
            CommonDispatcher::getInstance()->UrlOpen(CommonGlobal::getInstance()->m_privacy_url.c_str());
        }
    }
}
