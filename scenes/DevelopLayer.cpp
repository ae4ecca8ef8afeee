/*
 * Shows a panel of sprites and turns touches on them into opened web pages or the closing of the
 * panel. init() sets up the per-frame step, the touch listener and the back key, while the sprites
 * come with the first updateGame(). m_state ties these together: frames take it from 0 through 1
 * to 2, touches count only in 2 with the touch flag set, and the close button sets 4, which no
 * later step changes.
 */
#include "DevelopLayer.h"

#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "KeyTouch.h"
#include "PlayLayerUtil.h"
#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const char* const kDevelopAtlas = "Image/develop/develop1@2x.plist";

}  // namespace

std::string DevelopLayer::SocialPage(int index) {
    switch (index) {
        case 0: return TREELINE_SOCIAL_PAGE_A;
        case 1: return TREELINE_SOCIAL_PAGE_B;
        case 2: return TREELINE_SOCIAL_PAGE_C;
        // An index outside 0 to 2 gives an empty string.
        default: return std::string();
    }
}

bool DevelopLayer::init() {
    if (!ColorLayer::init(Color(0, 0, 0, 255))) return false;
    schedule([this](float dt) { updateGame(dt); }, "DevelopLayer::updateGame");
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    if (!touches) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    SceneRunner::shared().inputRouter().attach(touches, this);
    // The back key does what the close button does, while the panel answers touches.
    KeyTouch::AttachTap(
        this, KeyCode::Back, [this] { return m_state != 4; },
        [this] { return m_touch_enabled && m_state == 2 ? getChildByTag(TAG_CLOSE) : nullptr; });
    m_touch_enabled = false;
    m_state = 0;
    return true;
}

DevelopLayer::~DevelopLayer() {
    // The sprites go first, so that they are off the panel before the atlas holding their frames
    // is removed.
    removeAllChildren();
    PlayLayerUtil::RemoveAtlas(kDevelopAtlas);
}

void DevelopLayer::build() {
    // The atlas has to be added before the frames are looked up by name below.
    PlayLayerUtil::AddAtlas(kDevelopAtlas);
    const struct {
        int tag;
        const char* frame;
        float x, y;
    } sprites[] = {
        {TAG_BG, "bg_develop.png", 160.0f, 304.0f},
        {TAG_APPLIST, "btn_trindle_app.png", 160.0f, 122.0f},
        {TAG_SITE, "btn_trindle_hp.png", 279.0f, 28.0f},
        {TAG_CLOSE, "btn_develop_close.png", 296.0f, 469.0f},
        {TAG_SOCIAL_A, "btn_trindle_twitter.png", 24.0f, 22.0f},
        {TAG_SOCIAL_B, "btn_trindle_insta.png", 124.0f, 22.0f},
        {TAG_SOCIAL_C, "btn_trindle_face.png", 74.0f, 22.0f},
    };
    for (const auto& s : sprites) {
        IntrusivePtr<Sprite> sprite = Sprite::fromFrameName(s.frame);
        // A frame that cannot be found costs only its own sprite; the others are still built.
        if (!sprite) continue;
        sprite->setPosition(s.x, PlayLayerUtil::LayoutY(s.y));
        // With the tag as z-order the backdrop, 0, lies beneath the buttons, 1 to 6.
        addChild(sprite, s.tag, s.tag);
    }
    // Beyond the design area the night woods go on over the title's scenery.
    PlayLayerUtil::AddBackdropSides(this, "bg_develop", 0.0f, 608.0f, 1.0f);
}

void DevelopLayer::updateGame(float) {
    switch (m_state) {
        case 0:
            build();
            m_state = 1;
            break;
        // State 1 lasts a single step, so touches are first taken after the second updateGame()
        // call.
        case 1:
            m_state = 2;
            break;
        default:
            break;
    }
}

void DevelopLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    CommonGlobal* global = CommonGlobal::getInstance();
    CommonDispatcher* browser = CommonDispatcher::getInstance();
    for (Touch* touch : touches) {
        // Tested again for each touch, because an earlier one in the same batch may have closed
        // the panel: with close first and web site second, the second opens nothing.
        if (!m_touch_enabled || m_state != 2) return;
        if (PlayLayerUtil::HitChild(this, TAG_SITE, touch)) {
            browser->UrlOpen(global->m_maker_url.c_str());
        } else if (PlayLayerUtil::HitChild(this, TAG_APPLIST, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            browser->UrlOpen(global->m_maker_applist_url.c_str());
        } else if (PlayLayerUtil::HitChild(this, TAG_SOCIAL_A, touch)) {
            // The temporary string lives until the call returns, so the pointer is valid
            // throughout UrlOpen().
            browser->UrlOpen(SocialPage(0).c_str());
        } else if (PlayLayerUtil::HitChild(this, TAG_SOCIAL_B, touch)) {
            browser->UrlOpen(SocialPage(1).c_str());
        } else if (PlayLayerUtil::HitChild(this, TAG_SOCIAL_C, touch)) {
            browser->UrlOpen(SocialPage(2).c_str());
        } else if (PlayLayerUtil::HitChild(this, TAG_CLOSE, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            m_state = 4;
        }
    }
}
