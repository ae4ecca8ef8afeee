/*
 * Takes a name from an edit box, checks it, sends it and fades to the title. Touches and the box's
 * Enter both end in pressEntry, which only stores the name and sets state 3; the request itself is
 * created and driven by updateGame. m_state is what ties the parts together: input counts in state
 * 2 alone, so a press during the entry transition or a running request does nothing. Messages
 * about a bad name come from CheckName at the press or from the edit box's refusals while typing,
 * and share one label.
 */
#include "RegisterScene.h"

#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "ExitAdDispatcher.h"
#include "InformationScene.h"
#include "NameRules.h"
#include "PlayLayerUtil.h"
#include "TitleScene.h"
#include "engine/base/Log.h"
#include "engine/input/InputListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const char* const kAccountAtlas = "Image/kestrin/kestrin1@2x.plist";
const char* const kFont = "Arial-BoldMT";

// kTooLong, kControl and kDamaged are shown from two places: CheckName at the press, and
// editBoxTextRefused while the player types.
const char* const kNoName = "名前を入力してください";
const char* const kOnlySpaces = "空白だけの名前は登録できません";
const char* const kTooLong = "名前は8文字までです";
const char* const kControl = "改行やタブは使えません";
const char* const kDamaged = "読み取れない文字は使えません";
const char* const kInvisible = "見えない文字だけでは登録できません";

}  // namespace

IntrusivePtr<Scene> RegisterScene::scene() {
    IntrusivePtr<Scene> scene = Scene::create();
    if (!scene) return scene;
    if (IntrusivePtr<RegisterScene> layer = engine::create<RegisterScene>()) scene->addChild(layer);
    return scene;
}

// An empty result means the name passed, so callers test problem.empty(). The switch has no
// default; the return after it covers a value outside the listed ones and still refuses the name.
std::string RegisterScene::CheckName(const std::string& name) {
    switch (NameRules::Check(name)) {
        case NameRules::kOk:
            return "";
        case NameRules::kEmpty:
            return kNoName;
        case NameRules::kDamaged:
            return kDamaged;
        case NameRules::kControl:
            return kControl;
        case NameRules::kTooLong:
            return kTooLong;
        case NameRules::kBlank:
            return kOnlySpaces;
        case NameRules::kInvisible:
            return kInvisible;
    }
    return kDamaged;
}

bool RegisterScene::init() {
    if (!Layer::init()) return false;
    schedule([this](float dt) { updateGame(dt); }, "RegisterScene::updateGame", 0.016f);
    IntrusivePtr<TouchListener> touches = TouchListener::create();
    IntrusivePtr<KeyListener> keys = KeyListener::create();
    // Without listeners or the edit box the screen could not be used, so init fails for them. A
    // missing picture or label is just skipped, which is why later code tests each child for null.
    if (!touches || !keys) return false;
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) { onTouchesBegan(list); };
    keys->onKeyPressed = [](KeyCode key, InputEvent*) {
        if (key == KeyCode::Back) ExitAdDispatcher::getInstance()->Display();
    };
    SceneRunner::shared().inputRouter().attach(touches, this);
    SceneRunner::shared().inputRouter().attach(keys, this);

    PlayLayerUtil::AddAtlas(kAccountAtlas);
    PlayLayerUtil::AddAtlas("Image/common/common1@2x.plist");
    PlayLayerUtil::PreloadEffect("Sound/hit.wav");
    const Size win = PlayLayerUtil::WinSize();
    const float hc = win.height * 0.5f;

    // Beyond the design area the title's scenery under the shade: the world the name
    // is registered for, dimmed (the area itself stays as it was, the shade over black).
    PlayLayerUtil::AddBackdropSides(this, "bg_title", -2.0f, 714.0f);
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::createShade(Color(0, 0, 0, 200)))
        addChild(shade, TAG_SHADE, TAG_SHADE);
    // Returns a plain pointer because the layer holds the sprite once it is added. The cast on the
    // null return gives both returns the same type, which the lambda's deduced return type needs.
    auto sprite = [this](int tag, const char* frame, float x, float y) {
        IntrusivePtr<Sprite> s = Sprite::fromFrameName(frame);
        if (!s) return static_cast<Sprite*>(nullptr);
        s->setPosition(x, y);
        addChild(s, tag, tag);
        return s.get();
    };
    sprite(TAG_PANEL, "bg_entry.png", 160.0f, hc);
    sprite(TAG_ENTRY, "btn_entry.png", 160.0f, hc - 96.0f);
    sprite(TAG_PRIVACY, "btn_privacy.png", 160.0f, hc - 52.0f);

    // The box's picture is drawn at the box's size; it is stretched to it all the same.
    const Size boxSize(268.0f, 63.0f);
    IntrusivePtr<Sprite> frame = Sprite::fromFrameName("btn_name.png");
    // The size test keeps the two divisions from dividing by zero. A picture 134 wide, for
    // example, would get an x scale of 268 / 134 = 2.
    if (frame && frame->getContentSize().width > 0.0f && frame->getContentSize().height > 0.0f) {
        frame->setScaleX(boxSize.width / frame->getContentSize().width);
        frame->setScaleY(boxSize.height / frame->getContentSize().height);
    }
    IntrusivePtr<EditBox> box = EditBox::create(boxSize, frame);
    if (!box) return false;
    box->setFontName(kFont);
    box->setFontSize(30.0f);
    box->setFontColor(Color(0, 0, 0));
    box->setPlaceHolder("タッチで入力");
    box->setPlaceholderFontColor(Color(150, 150, 150));
    box->setPlaceholderFontSize(27.0f);
    box->setMaxLength(kMaxNameLength);
    box->setText("");
    box->setReturnType(EditBox::ReturnType::Done);
    box->setInputMode(EditBox::InputMode::SingleLine);
    box->setDelegate(this);
    box->setPosition(160.0f, hc + 36.0f);
    addChild(box, TAG_EDIT_BOX, TAG_EDIT_BOX);

    // The progress shade, panel and status label are built hidden here and shown together in state
    // 3. Their tags 6 to 8 are also their z-order, which puts them above the edit box at 5.
    if (IntrusivePtr<ColorLayer> shade = ColorLayer::createShade(Color(0, 0, 0, 170))) {
        shade->setVisible(false);
        addChild(shade, TAG_PROGRESS_SHADE, TAG_PROGRESS_SHADE);
    }
    if (Sprite* s = sprite(TAG_LOADING, "bg_loading.png", 160.0f, hc)) {
        s->setScaleY(1.3f);
        s->setVisible(false);
    }
    if (IntrusivePtr<SystemText> status = SystemText::create(BaseWebAPI::m_status_str, kFont, 16.0f)) {
        status->setColor(Color(0, 0, 0));
        status->setPosition(160.0f, hc);
        status->setVisible(false);
        addChild(status, TAG_STATUS, TAG_STATUS);
    }
    // Why a name was not taken: between the box and the privacy button.
    if (IntrusivePtr<SystemText> message = SystemText::create("", kFont, 13.0f)) {
        message->setColor(Color(200, 30, 30));
        message->setPosition(160.0f, hc - 16.0f);
        message->setVisible(false);
        addChild(message, TAG_MESSAGE, TAG_MESSAGE);
    }
    m_state = 0;
    return true;
}

RegisterScene::~RegisterScene() {
    // The box holds a plain pointer to this layer, so it is cleared first: a box that outlives the
    // layer, or reports something while being removed, then has no destroyed object to call. The
    // children go before the atlas their pictures come from.
    if (EditBox* box = getEditBox()) box->setDelegate(nullptr);
    removeAllChildren();
    PlayLayerUtil::RemoveAtlas(kAccountAtlas);
}

// Only raises a flag. updateGame waits for it in state 0, so the screen takes no input until the
// transition into it is over.
void RegisterScene::onEntryFinished() {
    Layer::onEntryFinished();
    m_entry_finished = true;
}

EditBox* RegisterScene::getEditBox() const {
    return getChildByTag<EditBox>(TAG_EDIT_BOX);
}

std::string RegisterScene::getMessage() const {
    auto* message = getChildByTag<SystemText>(TAG_MESSAGE);
    return message && message->isVisible() ? message->getString() : std::string();
}

void RegisterScene::showMessage(const std::string& text) {
    if (auto* message = getChildByTag<SystemText>(TAG_MESSAGE)) {
        message->setString(text);
        message->setVisible(!text.empty());
    }
}

void RegisterScene::updateGame(float dt) {
    switch (m_state) {
        case 0:
            if (m_entry_finished) m_state = 1;
            break;
        case 1:
            m_state = 2;
            break;
        case 2:
            break;
        // Runs once per registration, because m_state becomes 4 before the fall-through. The
        // information check is set before Begin so that it is in place when the request starts,
        // and it captures nothing, so it does not depend on this scene being alive.
        case 3:
            m_timer = 0.0f;
            RegisterSetWebAPI::SetInformationCheck([] { InformationScene::IsExistInformation(false); });
            m_register = std::make_unique<RegisterSetWebAPI>(m_name);
            m_register->Begin();
            for (int tag : {TAG_STATUS, TAG_LOADING, TAG_PROGRESS_SHADE})
                if (Node* n = getChildByTag(tag)) n->setVisible(true);
            m_state = 4;
            [[fallthrough]];
        case 4: {
            m_timer += dt;
            auto* status = getChildByTag<SystemText>(TAG_STATUS);
            if (status) status->setString(BaseWebAPI::m_status_str);
            // Update stands before the time test so that the request is driven on every step, even
            // while the minimum time is still running. If it reports done after 0.5 s, the panel
            // stays until m_timer passes 1.2 s; if it takes 3 s, the scene leaves on the step that
            // reports it.
            if (m_register && m_register->Update(dt) && m_timer > kMinimumProgress) {
                // The status string is shared by the web API classes, so it is emptied for the
                // next user. The closing text goes straight to the label and stays there during
                // the fade, since state 5 no longer copies the shared string.
                BaseWebAPI::m_status_str.clear();
                m_register.reset();
                if (status) status->setString("通信終了しました");
                replaceScene();
                m_state = 5;
            }
            break;
        }
        default:
            break;
    }
}

// Returns true only when a registration has been started. On a refused name the state stays 2 and
// the box stays enabled, so the player can correct it and press again. On success the box is
// disabled and the button hidden before the next step sends m_name.
bool RegisterScene::pressEntry() {
    EditBox* box = getEditBox();
    if (!box) return false;
    m_name = box->getText();
    const std::string problem = CheckName(m_name);
    if (!problem.empty()) {
        showMessage(problem);
        return false;
    }
    showMessage("");
    logDebug("%s", m_name.c_str());
    box->setEnabled(false);
    PlayLayerUtil::PlayEffect("Sound/hit.wav");
    if (Node* entry = getChildByTag(TAG_ENTRY)) entry->setVisible(false);
    m_state = 3;
    return true;
}

void RegisterScene::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (m_state != 2 || !isVisible()) return;
    for (Touch* touch : touches) {
        if (PlayLayerUtil::HitChild(this, TAG_ENTRY, touch)) {
            Node* entry = getChildByTag(TAG_ENTRY);
            // A successful press ends the loop, because the state was tested only once at the top
            // and is now 3. After a refused name the other touches of the same event are still
            // looked at.
            if (entry && entry->isVisible() && pressEntry()) return;
            continue;
        }
        if (PlayLayerUtil::HitChild(this, TAG_PRIVACY, touch)) {
            CommonDispatcher::getInstance()->UrlOpen(CommonGlobal::getInstance()->m_privacy_url.c_str());
        }
    }
}

// m_refused tells the following editBoxTextChanged to leave this message standing. Without it, a
// ninth character would raise the length message and the change from the same input would wipe it
// at once.
void RegisterScene::editBoxTextRefused(EditBox*, EditBoxRefusal why) {
    m_refused = true;
    switch (why) {
        case EditBoxRefusal::TooLong:
            showMessage(kTooLong);
            break;
        case EditBoxRefusal::ControlCharacter:
            showMessage(kControl);
            break;
        case EditBoxRefusal::InvalidText:
            showMessage(kDamaged);
            break;
    }
}

void RegisterScene::editBoxTextChanged(EditBox*, const std::string& text) {
    // The box tells of a refusal before the change that input made: that message stays;
    // the next change clears it.
    (void)text;
    // Clearing the flag here lets one refusal protect its message through one change only.
    if (!m_refused) showMessage("");
    m_refused = false;
}

void RegisterScene::editBoxReturn(EditBox*) {
    // Enter passes the same state test as a touch, so pressing it during a registration cannot
    // start a second one.
    if (m_state == 2 && isVisible()) pressEntry();
}

void RegisterScene::replaceScene() {
    // The method is public as well as called from updateGame; the flag keeps a second call from
    // starting another fade.
    if (m_leaving) return;
    m_state = 5;
    m_leaving = true;
    if (IntrusivePtr<Scene> title = TitleScene::scene())
        SceneRunner::shared().replaceScene(SceneTransition::fade(0.5f, title, Color(0, 0, 0)));
}
