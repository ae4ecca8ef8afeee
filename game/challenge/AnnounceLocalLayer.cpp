/*
 * Shows the two players of a challenge match and starts the game on a touch. updateGame() runs a
 * state machine on m_state: it builds the pictures, waits a second, slides the opponent's card in,
 * then reveals the VS mark and the start button. onTouchesBegan() listens in state 8 alone and
 * calls replaceGameScene(), which draws the opponent and hands m_match to the game scene. m_record
 * must hold both players before the first update, because initLocal() reads the names and points
 * from it.
 */
#include "AnnounceLocalLayer.h"

#include "ChallengeRules.h"
#include "ClassData.h"
#include "GameScene.h"
#include "PlayLayerUtil.h"
#include "engine/animation/Appearance.h"
#include "engine/animation/Motion.h"
#include "engine/animation/Timing.h"
#include "engine/base/Log.h"
#include "PlaySeed.h"
#include "engine/base/Random.h"
#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Sprite.h"
#include "engine/text/SystemText.h"

using namespace engine;
using PlayLayerUtil::AddTopSprite;
using PlayLayerUtil::TopY;

namespace {

const char* const kCommonAtlas = "Image/common/common1@2x.plist";
const char* const kAnnounceAtlas1 = "Image/announce/announce1@2x.plist";
const char* const kAnnounceAtlas2 = "Image/announce/announce2@2x.plist";
const char* const kFont = "Arial-BoldMT";

// A static inside a function is built on first use, so the factory can be set before a layer
// exists. It is shared by all layers.
AnnounceLocalLayer::SceneFactory& TitleScene() {
    static AnnounceLocalLayer::SceneFactory s_title;
    return s_title;
}

std::string ClassName(int points) {
    const ClassData* classes = ClassData::getInstance();
    return classes->GetClassInfo(static_cast<unsigned int>(classes->GetClass(points))).m_name;
}

}  // namespace

void AnnounceLocalLayer::SetTitleScene(SceneFactory factory) {
    TitleScene() = std::move(factory);
}

// The children go first, so this layer's sprites are gone when their atlas is removed.
AnnounceLocalLayer::~AnnounceLocalLayer() {
    removeAllChildren(true);
    PlayLayerUtil::RemoveAtlas(kAnnounceAtlas1);
}

// Loads atlases and sounds but builds no pictures: that waits for state 0 in updateGame(), which
// leaves time to fill m_record after init().
bool AnnounceLocalLayer::init() {
    if (!Layer::init()) return false;
    m_leaveRequested = false;
    schedule([this](float dt) { updateGame(dt); }, "updateGame");
    IntrusivePtr<TouchListener> listener = TouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, InputEvent*) {
        onTouchesBegan(touches);
    };
    SceneRunner::shared().inputRouter().attach(listener, this);
    PlayLayerUtil::AddAtlas(kCommonAtlas);
    PlayLayerUtil::AddAtlas(kAnnounceAtlas1);
    PlayLayerUtil::AddAtlas(kAnnounceAtlas2);
    m_state = 0;
    PlayLayerUtil::PreloadEffect("Sound/announce.wav");
    PlayLayerUtil::PreloadEffect("Sound/hit.wav");
    return true;
}

void AnnounceLocalLayer::initLocal() {
    AddTopSprite(this, "bg_announce_0.png", TAG_BG_UPPER, 160.0f, 181.5f, 1.25f);
    AddTopSprite(this, "bg_announce_1.png", TAG_BG_LOWER, 160.0f, 510.0f, 1.25f);
    // Beyond the design area the sky and the sunset go on (positions counted from the top line of 640).
    const float top = 640.0f;  // AddBackdropSides adds the vertical layout offset
    // The edges come to 202.25 and 714.75, whose middle, 458.5, is 640 - 181.5, the upper
    // picture's own place. The lower pair gives 0 and 260, with the middle 130 = 640 - 510. Moving
    // a picture means moving its edges too.
    PlayLayerUtil::AddBackdropSides(this, "bg_announce_0", top - 437.75f, top + 74.75f);
    PlayLayerUtil::AddBackdropSides(this, "bg_announce_1", top - 640.0f, top - 380.0f, 1.25f, -1);
    if (Sprite* vs = AddTopSprite(this, "announce_vs.png", TAG_VS, 160.0f, 380.5f)) vs->setVisible(false);
    AddTopSprite(this, "announce_info1.png", TAG_PLAYER_CARD, 160.0f, 296.0f);
    // Starts 320 units to the right of its final place at x 160; state 5 slides it in.
    AddTopSprite(this, "announce_info2.png", TAG_OPPONENT_CARD, 480.0f, 467.0f);
    if (Sprite* start = AddTopSprite(this, "btn_vs_start.png", TAG_START_BUTTON, 160.0f, 572.0f))
        start->setVisible(false);

    // Turn 0 fills the player's card with labels at x 200, turn 1 the opponent's at x 105. The
    // tags are the player's plus i, so the opponent's tags must follow directly after them. Labels
    // are children of the card, placed down from its top edge h, and so they travel with it when
    // it slides.
    for (int i = 0; i < 2; ++i) {
        Node* card = getChildByTag(i == 0 ? TAG_PLAYER_CARD : TAG_OPPONENT_CARD);
        if (!card) continue;
        const float h = card->getContentSize().height;
        const float x = 200.0f - 95.0f * static_cast<float>(i);
        const std::string& name = i == 0 ? m_record.m_playerName : m_record.m_opponentName;
        const int points = i == 0 ? m_record.m_playerPoint : m_record.m_opponentPoint;
        if (IntrusivePtr<SystemText> label = SystemText::create(name, kFont, 20.0f)) {
            label->setColor(Color(0, 0, 0));
            label->setPosition(x, h - 49.0f);
            card->addChild(label, TAG_PLAYER_NAME + i, TAG_PLAYER_NAME + i);
        }
        if (IntrusivePtr<SystemText> label = SystemText::create(ClassName(points), kFont, 20.0f)) {
            label->setColor(Color(0, 0, 0));
            label->setPosition(x, h - 104.0f);
            card->addChild(label, TAG_PLAYER_CLASS + i, TAG_PLAYER_CLASS + i);
        }
    }
}

// One call handles one state, so building the pictures, resetting the timer and starting the wait
// fall on separate frames.
void AnnounceLocalLayer::updateGame(float dt) {
    bool goOn = true;
    while (goOn) {
        goOn = false;
        switch (m_state) {
            case 0:
                initLocal();
                m_state = 1;
                break;
            case 1:
                m_timer = 0.0f;
                m_state = 3;  // 2 only passes through
                break;
            case 2:
                m_state = 3;
                break;
            case 3:
                // The frame that starts the wait counts towards it, and a single frame longer than
                // a second ends it at once. With a dt of 0.25 this state leaves 0.25, state 4
                // reaches exactly 1.0 on its third frame, which is not enough, and moves on at
                // 1.25.
                m_timer = 0.0f;
                m_state = 4;
                m_timer += dt;
                if (m_timer > 1.0f) m_state = 5;
                break;
            case 4:
                m_timer += dt;
                if (m_timer > 1.0f) m_state = 5;
                break;
            case 5:
                PlayLayerUtil::PlayEffect("Sound/announce.wav");
                // State 6 is set before the slide is started, so the 7 set by the action at its
                // end cannot be overwritten. TopY() turns the height counted from the top into the
                // layer's own, which keeps the card level as it moves.
                m_state = 6;
                m_timer = 0.0f;
                if (Node* card = getChildByTag(TAG_OPPONENT_CARD)) {
                    card->runAction(Sequence::create({Move::toPoint(0.1f, Vec2(160.0f, TopY(467.0f))),
                                                      Call::create([this] { m_state = 7; })}));
                } else {
                    // With no card there is no action to end the wait, so the state moves on here.
                    m_state = 7;
                }
                break;
            case 7:
                // Leaving state 7 at once makes the effect start a single time and opens the layer
                // to touches. The start button can thus be pressed while the mark is still
                // turning.
                m_state = 8;
                if (Node* vs = getChildByTag(TAG_VS)) {
                    // The mark is made transparent and twice its size while hidden, so it does not
                    // flash at full strength before it spins in. The two tints then blink it red
                    // and back to its own colours.
                    vs->runAction(Sequence::create({
                        Visibility::hide(),
                        Fade::toTransparent(0.0f),
                        Scale::toFactor(0.0f, 2.0f),
                        Visibility::show(),
                        Parallel::create({Rotate::byAngle(0.3f, 360.0f), Fade::toOpaque(0.3f),
                                          Scale::toFactor(0.3f, 1.0f)}),
                        Tint::toColor(0.06f, 255, 0, 0),
                        Tint::toColor(0.06f, 255, 255, 255),
                    }));
                }
                if (Node* start = getChildByTag(TAG_START_BUTTON)) start->setVisible(true);
                break;
            default:  // 6: waiting for the card; 8: for the start touch; 9: leaving
                break;
        }
    }
}

void AnnounceLocalLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    // Touches before the start button is shown are dropped, not kept for later.
    if (m_state != 8) return;
    for (Touch* touch : touches) {
        if (!PlayLayerUtil::HitChild(this, TAG_START_BUTTON, touch)) continue;
        PlayLayerUtil::PlayEffect("Sound/hit.wav");
        // The VS effect may still be running, since the button appears as soon as it begins.
        if (Node* vs = getChildByTag(TAG_VS)) vs->stopAllActions();
        if (Node* card = getChildByTag(TAG_OPPONENT_CARD)) card->stopAllActions();
        replaceGameScene();
        // State 9 shuts out later touches, and the break skips the other fingers of this one.
        m_state = 9;
        break;
    }
}

// m_leaveRequested is shared with replaceTitleScene(), so whichever is called first decides where
// the layer goes and later calls do nothing.
void AnnounceLocalLayer::replaceGameScene() {
    if (m_leaveRequested) return;
    m_leaveRequested = true;
    m_match.m_playerName = m_record.m_playerName;
    m_match.m_playerPoint = m_record.m_playerPoint;
    m_match.m_opponentName = m_record.m_opponentName;
    m_match.m_opponentPoint = m_record.m_opponentPoint;
    // The match's own generator: the opponent's draw here, the course in the play layer.
    m_match.m_hasSeed = true;
    // The seed is stored in m_match before the draw, so the game scene receives the same number
    // the opponent was drawn from. A second seed here would part the two.
    m_match.m_seed = PlaySeed::NewGameSeed();
    Random match(m_match.m_seed);
    const ChallengeRules::_tOpponentDraw draw = ChallengeRules::DrawOpponent(m_record.m_opponentPoint, match);
    m_match.m_opponentType = draw.type;
    m_match.m_opponentScore = draw.score;
    // The drawn score is the match's secret: it is told only with the result.
    engine::logDebug("challenge match: opponent type %d", draw.type);
    // The scene is given the address of m_match, so its fields must be filled in by now.
    IntrusivePtr<Scene> game = GameScene::scene(GameScene::GAME_SCENE_MODE_CHALLANGE, &m_match);
    if (game) SceneRunner::shared().replaceScene(SceneTransition::tiles(1.0f, game));
}

void AnnounceLocalLayer::replaceTitleScene() {
    if (m_leaveRequested) return;
    m_leaveRequested = true;
    // The first pair of brackets fetches the stored factory, the second runs it. If none was set,
    // the scene is null and no change is requested.
    IntrusivePtr<Scene> title = TitleScene() ? TitleScene()() : IntrusivePtr<Scene>();
    if (title) SceneRunner::shared().replaceScene(SceneTransition::fade(0.6f, title, Color(0, 0, 0)));
}
