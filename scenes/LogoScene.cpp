/*
 * Runs the start-up sequence behind the logo picture and picks the next screen from its outcome.
 * updateGame is a step machine: it starts the web pages, signs in through m_login, sends scores
 * through m_score only when the sign-in result asks for it, then waits, shows the finished text
 * and leaves. chooseNext is the single way from the network steps to the waiting steps; it stores
 * the faded transition in m_next, which replaceScene hands over later. init must run first, since
 * it sets m_system, which the waiting step reads.
 */
#include "LogoScene.h"

#include "ApplicationConfig.h"
#include "CommonGlobal.h"
#include "DataSystemManager.h"
#include "ExitAdKey.h"
#include "MovieRewardDispatcher.h"
#include "PlayLayerUtil.h"
#include "SaveDataUpgrade.h"
#include "SceneRoutes.h"
#include "TitleScene.h"
#include "engine/animation/Timing.h"
#include "engine/base/Log.h"
#include "engine/input/InputListener.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Services.h"
#include "engine/text/SystemText.h"
#include "htmlIcon.h"
#include "htmlProduction.h"

using namespace engine;

namespace {

const char* const kLogoImage = "logo@2x.png";
constexpr float kFadeSeconds = 0.5f;
constexpr float kFinishedSeconds = 0.4f;

// The "communicating" dots, again and again until stopped.
IntrusivePtr<Action> CommunicatingDots(SystemText* label) {
    // The label is held by plain pointer, so this action should run on that same label, as
    // updateGame does.
    auto set = [label](const char* text) { return Call::create([label, text] { label->setString(text); }); };
    // One round takes 0.2 + 0.5 + 0.4 + 0.2 = 1.3 s.
    return Loop::create(
        Sequence::create({set("通信中・・"), Wait::create(0.2f), set("通信中・・・"), Wait::create(0.5f),
                          set("通信中"), Wait::create(0.4f), set("通信中・"), Wait::create(0.2f)}));
}

}  // namespace

IntrusivePtr<Scene> LogoScene::scene() {
    IntrusivePtr<Scene> scene = Scene::create();
    if (!scene) return scene;
    if (IntrusivePtr<LogoScene> layer = engine::create<LogoScene>()) scene->addChild(layer);
    return scene;
}

LogoScene::LogoScene() : m_score(false) {}

void LogoScene::UpgradeSaveData() {
    // Save data of an earlier release is converted once; the Lv99 key check runs on every launch.
    SaveDataUpgrade::Run();
}

void LogoScene::ApplySavedVolume() {
    const float volume = DataSystemManager::getInstance()->getData().m_volume;
    // Without an audio service the saved volume is simply not applied.
    if (AudioService* audio = services().audio) {
        audio->setEffectsVolume(volume);
        audio->setMusicVolume(volume);
        logDebug("effect volume = %f", static_cast<double>(audio->effectsVolume()));
        logDebug("bgm volume = %f", static_cast<double>(audio->musicVolume()));
    }
}

bool LogoScene::init() {
    m_system = &DataSystemManager::getInstance()->getData();
    UpgradeSaveData();

    if (!ColorLayer::init(Color(0, 0, 0, 255))) return false;
    schedule([this](float dt) { updateGame(dt); }, "LogoScene::updateGame");
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    if (!touches) return false;
    SceneRunner::shared().inputRouter().attach(touches, this);
    if (!ExitAdKey::Attach(this)) return false;

    const Size win = PlayLayerUtil::WinSize();
    if (IntrusivePtr<Sprite> logo = Sprite::create(kLogoImage)) {
        const Size image = logo->getContentSize();
        // An image without size would lead to a division by zero, so it keeps its own scale.
        if (image.width > 0.0f && image.height > 0.0f) {
            const float sx = win.width / image.width;
            const float sy = win.height / image.height;
            // The smaller factor shows the whole picture without distortion: a 640 x 960 image in
            // a 320 x 568 window gives 0.5 and about 0.59, so 0.5 is used.
            logo->setScale(sx < sy ? sx : sy);
        }
        logo->setPosition(win.width / 2.0f, win.height / 2.0f);
        addChild(logo, TAG_LOGO, TAG_LOGO);
        // Half the height as drawn. In the same example it is 240, so the side pieces span from 44
        // to 524 around the middle at 284.
        const float half = logo->getContentSize().height * logo->getScaleY() * 0.5f;
        PlayLayerUtil::AddBackdropSides(this, "logo", win.height / 2.0f - half, win.height / 2.0f + half,
                                        logo->getScaleY());
    }
    PlayLayerUtil::AddAtlas("Image/common/common1@2x.plist");
    if (IntrusivePtr<SystemText> status = SystemText::create("", "Arial-BoldMT", 16.0f)) {
        status->setColor(Color(255, 255, 255));
        status->setVisible(false);
        // Anchored at its left edge, so the text stays in place while the number of dots changes;
        // the finished text is centred instead.
        status->setAnchorPoint(Vec2(0.0f, 0.5f));
        status->setPosition(120.0f, PlayLayerUtil::LayoutY(190.0f));
        addChild(status, TAG_STATUS, TAG_STATUS);
    }
    PlayLayerUtil::PreloadEffect("Sound/clear.mp3");
    PlayLayerUtil::PreloadEffect("Sound/fall.wav");
    return true;
}

// The logo sprite is removed before its texture is taken out of the store.
LogoScene::~LogoScene() {
    removeAllChildren();
    TextureStore::shared().remove(kLogoImage);
}

// The next scene already exists at this point and waits inside the transition while the logo is
// still showing. A null scene still moves the steps on, but m_next stays empty and replaceScene
// then does nothing.
void LogoScene::chooseNext(IntrusivePtr<Scene> next) {
    if (next) m_next = SceneTransition::fade(kFadeSeconds, next, Color(0, 0, 0));
    m_state = 6;
}

// Called every frame. Cases that fall through do their one-time setup and the first step of the
// following state in the same frame; the others continue on the next frame.
void LogoScene::updateGame(float dt) {
    SystemText* status = getChildByTag<SystemText>(TAG_STATUS);
    switch (m_state) {
        case 0: {
            CommonGlobal* global = CommonGlobal::getInstance();
            htmlProduction::getInstance()->create(global->m_production_url.c_str());
            htmlIcon::getInstance()->create(global->m_icon_url.c_str());
            m_state = 2;
            break;
        }
        case 1:
            m_state = 2;
            break;
        case 2:
            m_login.Begin();
            if (status) {
                status->setVisible(true);
                status->runAction(CommunicatingDots(status));
            }
            m_state = 3;
            [[fallthrough]];
        case 3:
            // Nothing is decided until Update returns true. The request value is looked at first,
            // and the result counts only when the request is not 0, 2 or 3; a result of 1 is the
            // one way to the score step.
            if (m_login.Update(dt)) {
                const int request = m_login.m_request;
                const int result = m_login.m_result;
                if (request == 0 || request == 3) {
                    chooseNext(TitleScene::scene());
                } else if (request == 2) {
                    chooseNext(SceneRoutes::RegisterScene());
                } else if (result == 1) {
                    m_state = 4;
                } else if (result == 3) {
                    chooseNext(SceneRoutes::RegisterScene());
                } else {
                    chooseNext(TitleScene::scene());
                }
            }
            break;
        case 4:
            m_score.Begin();
            m_state = 5;
            [[fallthrough]];
        case 5:
            m_timer += dt;
            if (m_score.Update(dt)) {
                BaseWebAPI::m_status_str.clear();
                if (SceneRoutes::IsExistInformation(true)) {
                    // Set before the information scene is requested, because that scene's init
                    // reads the flag to choose its news rule, and its exit uses it to return to
                    // the title.
                    CommonGlobal::getInstance()->m_info_return_title = 1;
                    chooseNext(SceneRoutes::InformationScene());
                } else {
                    chooseNext(TitleScene::scene());
                }
            }
            break;
        case 6:
            // Starting at -dt cancels the addition just below, so the wait begins at 0 and the
            // frame that ended the network steps is not counted.
            m_timer = -dt;
            m_state = 7;
            [[fallthrough]];
        case 7:
            m_timer += dt;
            // A nonzero m_firstRun skips the rest of the minimum wait.
            if (m_system->m_firstRun != 0 || m_timer > m_minimum_wait) m_state = 8;
            break;
        case 8:
            if (status) {
                // The dots loop would soon overwrite the finished text if it kept running.
                status->stopAllActions();
                status->setString("通信終了しました");
                status->setAnchorPoint(Vec2(0.5f, 0.5f));
                status->setPositionX(160.0f);
            }
            m_timer = 0.0f;
            m_state = 9;
            [[fallthrough]];
        case 9:
            m_timer += dt;
            if (m_timer > kFinishedSeconds) m_state = 10;
            break;
        case 10:
            replaceScene();
            m_state = 11;
            break;
        default:
            break;
    }
}

// Safe to call early: before a scene is chosen it returns without setting m_leaving, so a later
// call can still leave.
void LogoScene::replaceScene() {
    if (m_leaving || !m_next) return;
    m_leaving = true;
    ApplySavedVolume();
    MovieRewardDispatcher::getInstance()->Load();
    SceneRunner::shared().replaceScene(m_next);
    // Drops this layer's own reference once the scene runner has been given the transition.
    m_next.reset();
}
