/*
 * Shows one ranking list as an overlay with a title, a back button and a scroll view around the
 * rows. The request pair picks the pictures here and goes on unchanged to Top100Layer, so both
 * read the same cache. Touches and the back key are ignored until the touch flag is set; a tap on
 * the back button then asks the parent ranking scene to end the overlay.
 */
#include "WorldRankLayer.h"

#include <algorithm>
#include <cstdio>

#include "DB_MyRanking.h"
#include "DB_Ranking.h"
#include "KeyTouch.h"
#include "PlayLayerUtil.h"
#include "RankingScene.h"
#include "Top100Layer.h"
#include "engine/input/InputListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"

using namespace engine;

IntrusivePtr<WorldRankLayer> WorldRankLayer::create(const std::pair<int, int>& request) {
    return engine::create<WorldRankLayer>(request);
}

bool WorldRankLayer::init() {
    return init({0, 0});
}

// Returns false when the base layer, the touch listener, the rows or the scroll view cannot be
// made; missing pictures are just left out.
bool WorldRankLayer::init(const std::pair<int, int>& request) {
    if (!Layer::init()) return false;
    m_request = request;
    m_touch_enabled = false;
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    if (!touches) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    SceneRunner::shared().inputRouter().attach(touches, this);
    // The back key slides the list out as its back button does.
    KeyTouch::AttachTap(
        this, KeyCode::Back, [this] { return isVisible(); },
        [this] { return m_touch_enabled ? getChildByTag(TAG_BACK) : nullptr; });

    const Size win = PlayLayerUtil::WinSize();
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::createShade(Color(0, 0, 0, 200)))
        addChild(shade, TAG_SHADE, TAG_SHADE);
    auto sprite = [this](int tag, const char* frame, float x, float y) {
        IntrusivePtr<Sprite> s = Sprite::fromFrameName(frame);
        if (!s) return static_cast<Sprite*>(nullptr);
        s->setPosition(x, y);
        addChild(s, tag, tag);
        return s.get();
    };
    if (Sprite* s = sprite(TAG_BACKDROP, "bg_ranking_3.png", 160.0f, PlayLayerUtil::LayoutY(287.5f)))
        s->setScale(1.25f);
    sprite(TAG_BACK, "btn_back.png", 160.0f, PlayLayerUtil::LayoutY(36.5f));
    sprite(TAG_LIST_TITLE,
           request.first == RankingScene::LIST_AROUND ? "ranking_my.png" : "ranking_top100.png", 160.0f,
           PlayLayerUtil::LayoutY(474.0f));
    char title[32];
    // Picture names count from 1 and kinds from 0, so kind 0 uses rankingtitle1.png.
    std::snprintf(title, sizeof title, "rankingtitle%d.png", request.second + 1);
    sprite(TAG_KIND_TITLE, title, 160.0f, PlayLayerUtil::LayoutY(408.5f));

    const auto kind = static_cast<DataRankingManager::Kind>(request.second);
    const DB_Ranking* cache = request.first == RankingScene::LIST_AROUND
                                  ? static_cast<const DB_Ranking*>(DB_MyRanking::getInstance())
                                  : DB_Ranking::getInstance();
    const long n = cache->GetRankingNr(kind);
    // An empty cache is not a failure: a picture takes the place of the list, no TAG_SCROLL child
    // exists, and init succeeds. Returning here also keeps n at 1 or more for the division below.
    if (n < 1) {
        if (Sprite* s = sprite(TAG_NO_RECORD, "bg_internet.png", win.width * 0.5f, win.height * 0.5f))
            s->setScale(1.25f);
        return true;
    }
    IntrusivePtr<Top100Layer> rows = Top100Layer::create(request);
    if (!rows) return false;
    // The rows are the view's container: a list shorter than the view stays at its top.
    IntrusivePtr<ScrollView> view = ScrollView::create(Size(kViewWidth, kViewHeight), rows);
    if (!view) return false;
    view->setBounceEnabled(true);
    view->setScrollBarPositionFromCorner(Vec2(11.0f, 6.0f));
    view->setPosition(0.0f, PlayLayerUtil::LayoutY(72.0f));
    addChild(view, TAG_SCROLL, TAG_SCROLL);
    int own = -1;
    if (request.first == RankingScene::LIST_AROUND && DB_MyRanking::getInstance()->GetMyIndex(own, kind) &&
        own + 1 >= 5) {
        // Brings the player's row into view in the around-me list; the first four rows need no
        // jump. The percentage is whole-number division: row index 6 of 30 gives 7 * 100 / 30 =
        // 23.
        view->jumpToPercentVertical(static_cast<float>((own + 1) * 100 / n));
    }
    return true;
}

// Stops at the first touch on the back button, so two fingers on it end the layer once. The parent
// has to be a RankingScene; under another parent the tap just plays its sound.
void WorldRankLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!m_touch_enabled || !isVisible()) return;
    for (Touch* touch : touches) {
        if (!PlayLayerUtil::HitChild(this, TAG_BACK, touch)) continue;
        PlayLayerUtil::PlayEffect("Sound/hit.wav");
        if (auto* screen = dynamic_cast<RankingScene*>(getParent())) screen->endRankingLayer();
        return;
    }
}
