/*
 * Shows a mode's congratulation picture and a result button over a dark shade, and hands control
 * to the running play layer when the button is touched. init sets up the frame update and the
 * touch listener; Load is a separate call that supplies the atlas and the nodes. The two callbacks
 * meet in m_timeShown: updateGame advances it and onTouchesBegan uses it as a gate.
 */
#include "ClearLayer.h"

#include "BasePlayLayer.h"
#include "PlayLayerUtil.h"
#include "engine/input/InputListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"

using namespace engine;

const char* ClearLayer::AtlasFor(GameScene::GameSceneMode mode) {
    switch (mode) {
        case GameScene::GAME_SCENE_MODE_HARD: return "Image/clear/clear3@2x.plist";
        case GameScene::GAME_SCENE_MODE_DANGER: return "Image/clear/clear2@2x.plist";
        case GameScene::GAME_SCENE_MODE_LV99: return "Image/clear/clear4@2x.plist";
        default: return "Image/clear/clear1@2x.plist";
    }
}

const char* ClearLayer::PictureFor(GameScene::GameSceneMode mode) {
    switch (mode) {
        case GameScene::GAME_SCENE_MODE_HARD: return "bg_congratulations_pro2.png";
        case GameScene::GAME_SCENE_MODE_DANGER: return "bg_congratulations_pro.png";
        case GameScene::GAME_SCENE_MODE_LV99: return "bg_congratulations_lv99.png";
        default: return "bg_congratulations.png";
    }
}

ClearLayer::~ClearLayer() {
    // The children go first, so the picture is no longer in use by this layer when its atlas is
    // released. m_atlas is still null if Load never ran.
    removeAllChildren(true);
    if (m_atlas) PlayLayerUtil::RemoveAtlas(m_atlas);
}

bool ClearLayer::init() {
    if (!Layer::init()) return false;
    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    IntrusivePtr<TouchListener> listener = TouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, InputEvent*) { onTouchesBegan(touches); };
    SceneRunner::shared().inputRouter().attach(listener, this);
    m_leaveRequested = false;
    m_timeShown = 0.0f;
    return true;
}

void ClearLayer::updateGame(float dt) {
    if (isVisible()) m_timeShown += dt;
}

void ClearLayer::Load(GameScene::GameSceneMode mode) {
    m_atlas = AtlasFor(mode);
    // The atlas has to be added before fromFrameName looks up the mode's picture by name.
    PlayLayerUtil::AddAtlas(m_atlas);
    const bool lv99 = mode == GameScene::GAME_SCENE_MODE_LV99;
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::createShade(Color(0, 0, 0, 200))) addChild(shade, TAG_SHADE, TAG_SHADE);
    if (IntrusivePtr<Sprite> picture = Sprite::fromFrameName(PictureFor(mode))) {
        picture->setPosition(160.0f, PlayLayerUtil::LayoutY(lv99 ? 327.0f : 348.0f));
        addChild(picture, TAG_PICTURE, TAG_PICTURE);
    }
    if (IntrusivePtr<Sprite> button = Sprite::fromFrameName("btn_result.png")) {
        button->setPosition(160.0f, PlayLayerUtil::LayoutY(lv99 ? 96.0f : 126.0f));
        addChild(button, TAG_RESULT_BUTTON, TAG_RESULT_BUTTON);
    }
}

void ClearLayer::replaceScene() {
    if (!m_leaveRequested) m_leaveRequested = true;
}

void ClearLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (m_timeShown < 0.5f || !isVisible()) return;
    for (Touch* touch : touches) {
        if (!getChildByTag(TAG_RESULT_BUTTON) || !PlayLayerUtil::HitChild(this, TAG_RESULT_BUTTON, touch)) continue;
        // The gate opens at 0.5 s, so -999 keeps it shut for another 999.5 s of visible time. It
        // is set before the call to the play layer, so a further touch cannot request the result
        // screen again.
        m_timeShown = -999.0f;
        if (BasePlayLayer* play = GameScene::RunningPlayLayer()) play->ReturnFromClear();
        PlayLayerUtil::PlayEffect("Sound/hit.wav");
        return;
    }
}
