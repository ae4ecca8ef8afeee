/*
 * Draws the pause menu and passes its buttons on to the running play layer. init only connects the
 * callbacks and starts loading the icon page; updateGame builds the nodes on its first call and
 * then polls for the page, which may finish loading at any later time. m_state records how far
 * this has got, and the title button moves it to a value at which polling stops.
 */
#include "PauseLayer.h"

#include "BasePlayLayer.h"
#include "CommonGlobal.h"
#include "GameScene.h"
#include "IconAd.h"
#include "PlayLayerUtil.h"
#include "engine/input/InputListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"

using namespace engine;

bool PauseLayer::init() {
    if (!Layer::init()) return false;
    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    IntrusivePtr<TouchListener> listener = TouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, InputEvent*) { onTouchesBegan(touches); };
    SceneRunner::shared().inputRouter().attach(listener, this);
    m_state = 0;
    IconAd::Load(CommonGlobal::getInstance()->m_icon_url.c_str());
    return true;
}

void PauseLayer::build() {
    const float H = PlayLayerUtil::WinSize().height;
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::createShade(Color(0, 0, 0, 200))) addChild(shade, TAG_SHADE, TAG_SHADE);
    // The menu is arranged around half the window height: with H = 480 the continue, retry and
    // title buttons get y = 278, 208 and 138 before LayoutY is applied. The strip starts hidden,
    // as its page may not have loaded yet.
    const struct {
        int tag;
        const char* frame;
        float scale, y;
        bool visible;
    } nodes[] = {
        {TAG_PANEL, "bg_menu.png", 1.0f, H / 2.0f, true},
        {TAG_CONTINUE, "btn_continue_menu.png", 1.25f, H / 2.0f + 38.0f, true},
        {TAG_RETRY, "btn_retry_menu.png", 1.25f, H / 2.0f - 32.0f, true},
        {TAG_TITLE, "btn_title_menu.png", 1.25f, H / 2.0f - 102.0f, true},
        {TAG_ICON_STRIP, "bg_housead_2.png", 1.0f, 80.0f, false},
    };
    for (const auto& n : nodes) {
        IntrusivePtr<Sprite> sprite = Sprite::fromFrameName(n.frame);
        if (!sprite) continue;
        sprite->setScale(n.scale);
        sprite->setPosition(160.0f, PlayLayerUtil::LayoutY(n.y));
        sprite->setVisible(n.visible);
        addChild(sprite, n.tag, n.tag);
    }
}

void PauseLayer::updateGame(float) {
    switch (m_state) {
        case 0:
            // There is no visibility check here, so the nodes are built even while the menu is
            // still hidden.
            build();
            m_state = 1;
            break;
        case 1:
            m_state = 2;
            [[fallthrough]];
        case 2:
            // Tested on each update: the IsVisible check stops the calls from repeating once the
            // web view is up, and lets it return when the menu is hidden and opened again.
            if (isVisible() && !IconAd::IsVisible() && IconAd::IsLoadSuccess()) {
                if (Node* strip = getChildByTag(TAG_ICON_STRIP)) strip->setVisible(true);
                IconAd::SetVisible(true);
            }
            break;
        default:
            break;
    }
}

void PauseLayer::setVisible(bool visible) {
    Layer::setVisible(visible);
    // The web view is reached through IconAd and is not a child of this layer, so hiding the layer
    // alone would leave it on screen.
    if (!visible) IconAd::SetVisible(false);
}

void PauseLayer::replaceScene() {
    if (!m_leaveRequested) m_leaveRequested = true;
}

void PauseLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!isVisible()) return;
    for (Touch* touch : touches) {
        BasePlayLayer* play = GameScene::RunningPlayLayer();
        if (PlayLayerUtil::HitChild(this, TAG_CONTINUE, touch)) {
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            if (play) play->ResumeGame(false);
            return;
        }
        if (PlayLayerUtil::HitChild(this, TAG_RETRY, touch)) {
            if (play) play->RetryGame(0.0f);
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            return;
        }
        if (PlayLayerUtil::HitChild(this, TAG_TITLE, touch)) {
            // State 4 comes first, because in state 2 the next update would find the layer visible
            // and the page loaded, and show the web view again.
            m_state = 4;
            IconAd::SetVisible(false);
            if (play) play->ReturnTitle();
            PlayLayerUtil::PlayEffect("Sound/hit.wav");
            return;
        }
    }
}
