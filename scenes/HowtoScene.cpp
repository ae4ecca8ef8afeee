/*
 * Shows two pictures, one above the other, until a touch leads on to the game or the title.
 * scene() wraps the layer in a scene and tells it which kind it is; the first updateGame() builds
 * the pictures in state 0 and goes to state 2, where the timer runs. A touch accepted there calls
 * replaceScene(), which chooses the next scene by m_kind, and state 6 then ignores further
 * touches.
 */
#include "HowtoScene.h"

#include "DataSystemManager.h"
#include "ExitAdKey.h"
#include "GameScene.h"
#include "PlayLayerUtil.h"
#include "TitleScene.h"
#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const char* const kHowtoAtlas = "Image/howto/howto1@2x.plist";

// The start argument of the normal game: any non-null pointer, not read.
int s_normal_arg = 0;

}  // namespace

IntrusivePtr<Scene> HowtoScene::scene(Kind kind) {
    IntrusivePtr<Scene> scene = Scene::create();
    if (!scene) return scene;
    if (IntrusivePtr<HowtoScene> layer = engine::create<HowtoScene>()) {
        // Setting the kind after creation is early enough, since it is first read in
        // replaceScene().
        layer->m_kind = kind;
        scene->addChild(layer);
    }
    return scene;
}

bool HowtoScene::init() {
    if (!Layer::init()) return false;
    PlayLayerUtil::AddAtlas("Image/common/common1@2x.plist");
    PlayLayerUtil::PreloadEffect("Sound/hit.wav");
    schedule([this](float dt) { updateGame(dt); }, "HowtoScene::updateGame", 0.016f);
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    if (!touches) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    SceneRunner::shared().inputRouter().attach(touches, this);
    if (!ExitAdKey::Attach(this)) return false;
    m_state = 0;
    return true;
}

HowtoScene::~HowtoScene() {
    removeAllChildren();
    // Only the atlas of the pictures is removed; the common one added in init() is left in place.
    PlayLayerUtil::RemoveAtlas(kHowtoAtlas);
}

void HowtoScene::updateGame(float dt) {
    switch (m_state) {
        case 0: {
            m_timer = 0.0f;
            PlayLayerUtil::AddAtlas(kHowtoAtlas);
            const struct {
                int tag;
                const char* frame;
                float y;
            } pictures[] = {{TAG_UPPER, "howto1_1.png", 564.0f}, {TAG_LOWER, "howto1_0.png", 236.0f}};
            for (const auto& p : pictures) {
                if (IntrusivePtr<Sprite> sprite = Sprite::fromFrameName(p.frame)) {
                    sprite->setPosition(160.0f, PlayLayerUtil::LayoutY(p.y));
                    addChild(sprite, p.tag, p.tag);
                }
            }
            PlayLayerUtil::AddBackdropSides(this, "howto1_1", 414.0f, 714.0f, 1.0f);
            PlayLayerUtil::AddBackdropSides(this, "howto1_0", 0.0f, 472.0f, 1.0f);
            // The building step's own time counts too, so the timer starts at dt and not at zero.
            m_timer += dt;
            m_state = 2;
            break;
        }
        case 2:
            m_timer += dt;
            break;
        default:
            break;
    }
}

void HowtoScene::onTouchesBegan(const std::vector<Touch*>& touches) {
    // The pictures must have stood for more than 0.1 seconds, so a tap made just as the scene
    // opens does not skip them. With steps of 0.016 the timer reads 0.096 after six and 0.112
    // after seven, the first to let a touch through.
    if (touches.empty() || m_state != 2 || m_timer <= 0.1f) return;
    PlayLayerUtil::PlayEffect("Sound/hit.wav");
    replaceScene();
    m_state = 6;
}

void HowtoScene::replaceScene() {
    // Leaving happens once; a second call would start another transition over the first.
    if (m_leaving) return;
    m_leaving = true;
    if (m_kind == KIND_FIRST_GAME) {
        IntrusivePtr<Scene> game = GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &s_normal_arg);
        if (game) SceneRunner::shared().replaceScene(SceneTransition::tiles(1.0f, game));
        DataSystemManager* system = DataSystemManager::getInstance();
        // Cleared on leaving and not on showing, so quitting while the pictures stand leaves the
        // flag as it was.
        system->getData().m_firstRun = 0;
        system->Save();
    } else {
        IntrusivePtr<Scene> title = TitleScene::scene();
        if (title) SceneRunner::shared().replaceScene(SceneTransition::fade(0.5f, title, Color(0, 0, 0)));
    }
}
