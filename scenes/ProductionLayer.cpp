/*
 * Shows the house-ad page with a shade and a close bar, and tells its owner through a state number
 * when it is finished. init() picks state 0 or 4 from the load state of the shared htmlProduction
 * page; updateGame() then builds the children, enables touch and rests in state 2. Closing hides
 * and destroys the page and moves to 4, which no step leaves.
 */
#include "ProductionLayer.h"

#include "CommonGlobal.h"
#include "KeyTouch.h"
#include "PlayLayerUtil.h"
#include "engine/base/Log.h"
#include "engine/input/InputListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "htmlProduction.h"

using namespace engine;

namespace {

const char* const kProductionAtlas = "Image/production/production1@2x.plist";
constexpr float kStepSeconds = 0.016f;

}  // namespace

// Can be polled: finished without success means the load failed, and the call then starts a new
// one. A load still running is left alone.
bool ProductionLayer::isReady() {
    htmlProduction* page = htmlProduction::getInstance();
    if (page->isLoadSuccess()) return true;
    if (page->isLoadFinish()) page->load(CommonGlobal::getInstance()->m_production_url.c_str());
    return false;
}

bool ProductionLayer::init() {
    if (!Layer::init()) return false;
    schedule([this](float dt) { updateGame(dt); }, "ProductionLayer::updateGame", kStepSeconds);
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    if (!touches) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    SceneRunner::shared().inputRouter().attach(touches, this);
    // The back key does what the close button does, while the ad is up.
    KeyTouch::AttachTap(
        this, KeyCode::Back, [this] { return m_state != 4; },
        [this] { return m_touch_enabled && m_state == 2 ? getChildByTag(TAG_CLOSE) : nullptr; });
    m_touch_enabled = false;
    htmlProduction* page = htmlProduction::getInstance();
    if (page->isLoadSuccess()) {
        m_state = 0;
    } else {
        // State 4 builds nothing, so a page that isn't ready shows no ad; a failed load is only
        // started again for a later try.
        m_state = 4;
        if (page->isLoadFinish()) page->load(CommonGlobal::getInstance()->m_production_url.c_str());
    }
    return true;
}

ProductionLayer::~ProductionLayer() {
    removeAllChildren();
    PlayLayerUtil::RemoveAtlas(kProductionAtlas);
}

// Runs on the first tick and not in init(), because the shade's offset comes from the layer's
// position, which has to be set by then.
void ProductionLayer::build() {
    PlayLayerUtil::AddAtlas(kProductionAtlas);
    const Size win = PlayLayerUtil::WinSize();
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::createShade(Color(0, 0, 0, 230), win.width, win.height)) {
        shade->setPosition(0.0f, -getPosition().y);  // covers the window wherever the panel stands
        addChild(shade, TAG_SHADE, TAG_SHADE);
    }
    if (IntrusivePtr<Sprite> bar = Sprite::fromFrameName("bg_trindle_app_advert.png")) {
        // Anchored at its top edge, so the bar hangs down from the 50 unit line.
        bar->setAnchorPoint(Vec2(0.5f, 1.0f));
        bar->setScaleY(1.0f);
        bar->setPosition(160.0f, PlayLayerUtil::LayoutY(50.0f));
        addChild(bar, TAG_BAR, TAG_BAR);
    }
    if (IntrusivePtr<Sprite> close = Sprite::fromFrameName("btn_advert_close.png")) {
        close->setPosition(160.0f, PlayLayerUtil::LayoutY(22.5f));
        addChild(close, TAG_CLOSE, TAG_CLOSE);
        logDebug("x = %f y = %f", close->getPosition().x, close->getPosition().y);
    }
    htmlProduction::getInstance()->setVisible(true);
}

void ProductionLayer::updateGame(float) {
    switch (m_state) {
        case 0:
            build();
            m_state = 1;
            break;
        case 1:
            m_touch_enabled = true;
            m_state = 2;
            break;
        default:
            break;
    }
}

void ProductionLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!m_touch_enabled) return;
    for (Touch* touch : touches) {
        // Tested per touch: closing sets state 4, so another finger in the same event can't
        // destroy the page a second time.
        if (m_state != 2) return;
        if (!PlayLayerUtil::HitChild(this, TAG_CLOSE, touch)) continue;
        PlayLayerUtil::PlayEffect("Sound/hit.wav");
        htmlProduction* page = htmlProduction::getInstance();
        page->setVisible(false);
        page->destroy();
        m_state = 4;
    }
}
