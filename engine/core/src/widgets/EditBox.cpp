#include "engine/widgets/EditBox.h"

#include <cmath>

#include "engine/render/DrawListBuilder.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"
#include "text/Utf8.h"

namespace engine {

namespace {
constexpr float kPadding = 5.0f;  // design units between the box's left edge and the text
constexpr const char* kBlinkKey = "\001caret";

bool shownOnScreen(const Node* n) {
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

const char* returnLabel(EditBox::ReturnType r) {
    switch (r) {
        case EditBox::ReturnType::Done:
            return "done";
        case EditBox::ReturnType::Send:
            return "send";
        case EditBox::ReturnType::Search:
            return "search";
        case EditBox::ReturnType::Go:
            return "go";
        case EditBox::ReturnType::Next:
            return "next";
        case EditBox::ReturnType::Default:
            break;
    }
    return "";
}
}  // namespace

IntrusivePtr<EditBox> EditBox::create(const Size& size, IntrusivePtr<Node> background) {
    return engine::create<EditBox>(size, std::move(background));
}

EditBox::~EditBox() {
    TextInput* ti = services().textInput;
    if (ti && ti->activeClient() == this) ti->end(this);
}

bool EditBox::init() {
    return init(Size(), nullptr);
}

bool EditBox::init(const Size& size, IntrusivePtr<Node> background) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_background = std::move(background);
    if (m_background) addChild(m_background, -1);
    m_label = SystemText::create("", m_fontName, m_fontSize);
    if (!m_label) return false;
    m_label->setAnchorPoint(Vec2(0.0f, 0.5f));
    addChild(m_label, 1);
    m_listener = TouchListener::create();
    if (!m_listener) return false;
    auto inside = [this](Touch* t) {
        const Size& s = getContentSize();
        return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(t->getLocation()));
    };
    m_listener->onTouchesBegan = [this, inside](const std::vector<Touch*>& touches, InputEvent*) {
        if (!m_enabled || !shownOnScreen(this)) return;
        for (Touch* t : touches) {
            if (inside(t)) m_tapId = t->getId();
        }
    };
    m_listener->onTouchesEnded = [this, inside](const std::vector<Touch*>& touches, InputEvent*) {
        for (Touch* t : touches) {
            if (t->getId() != m_tapId) continue;
            m_tapId = -1;
            if (m_enabled && inside(t) && shownOnScreen(this)) openKeyboard();
        }
    };
    m_listener->onTouchesCancelled = [this](const std::vector<Touch*>&, InputEvent*) { m_tapId = -1; };
    SceneRunner::shared().inputRouter().attach(m_listener, this);
    setContentSize(size);
    return true;
}

void EditBox::setContentSize(const Size& s) {
    Node::setContentSize(s);
    if (m_background) m_background->setPosition(s.width * 0.5f, s.height * 0.5f);
    if (m_label) m_label->setPosition(kPadding, s.height * 0.5f);
}

size_t EditBox::characterCount(const std::string& utf8) {
    return utf8Length(utf8);
}

void EditBox::setText(const std::string& text) {
    m_text = text;
    if (m_maxLength > 0 && utf8Length(m_text) > static_cast<size_t>(m_maxLength)) {
        m_text.resize(utf8PrefixBytes(m_text, static_cast<size_t>(m_maxLength)));
    }
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color& c) {
    m_placeholderColor = c;
    refresh();
}

void EditBox::setPlaceholderFontSize(float size) {
    m_placeholderSize = size;
    refresh();
}

void EditBox::setFontName(const std::string& name) {
    m_fontName = name;
    refresh();
}

void EditBox::setFontSize(float size) {
    m_fontSize = size;
    refresh();
}

void EditBox::setFontColor(const Color& c) {
    m_fontColor = c;
    refresh();
}

void EditBox::setEnabled(bool on) {
    m_enabled = on;
    if (!on) closeKeyboard();
}

bool EditBox::openKeyboard() {
    if (!m_enabled || m_editing) return false;
    TextInput* ti = services().textInput;
    if (!ti) return false;
    TextInput::_tRequest req;
    const View& view = SceneRunner::shared().view();
    Rect box =
        getNodeToWorldTransform().applyToRect(Rect(0, 0, getContentSize().width, getContentSize().height));
    Vec2 a = view.designToPixel({box.getMinX(), box.getMaxY()});
    Vec2 b = view.designToPixel({box.getMaxX(), box.getMinY()});
    req.area = Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    req.text = m_text;
    req.singleLine = m_mode != InputMode::Any;
    req.secret = m_flag == InputFlag::Password;
    req.returnLabel = returnLabel(m_return);
    m_editing = true;
    m_caretTime = 0.0f;
    schedule([this](float dt) { blink(dt); }, kBlinkKey);
    ti->begin(this, req);
    refresh();
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
    return true;
}

void EditBox::closeKeyboard() {
    if (m_editing) finishEditing(true);
}

void EditBox::finishEditing(bool tellBackend) {
    if (!m_editing) return;
    m_editing = false;
    m_composition.clear();
    unschedule(kBlinkKey);
    TextInput* ti = services().textInput;
    if (tellBackend && ti && ti->activeClient() == this) ti->end(this);
    refresh();
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& utf8) {
    if (!m_editing) return;
    m_composition.clear();
    std::string before = m_text;
    size_t count = utf8Length(m_text);
    for (size_t i = 0; i < utf8.size();) {
        size_t n = utf8CharBytes(utf8, i);
        auto c = static_cast<unsigned char>(utf8[i]);
        bool control = n == 1 && (c < 0x20 || c == 0x7F);
        if (!control) {
            if (m_maxLength > 0 && count >= static_cast<size_t>(m_maxLength))
                break;  // refused: the box is full
            m_text.append(utf8, i, n);
            ++count;
        }
        i += n;
    }
    refresh();
    if (m_text != before && m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::deleteBackward() {
    if (!m_editing || m_text.empty()) return;
    utf8PopBack(m_text);
    refresh();
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::setComposition(const std::string& utf8) {
    if (!m_editing) return;
    m_composition = utf8;
    refresh();
}

void EditBox::returnPressed() {
    if (!m_editing) return;
    if (m_delegate) m_delegate->editBoxReturn(this);
    finishEditing(true);
}

void EditBox::inputEnded() {
    finishEditing(false);
}

void EditBox::onExit() {
    closeKeyboard();
    Node::onExit();
}

void EditBox::blink(float dt) {
    m_caretTime += dt;
    if (Scheduler::due(m_caretTime, 2.0f * CARET_BLINK)) {
        m_caretTime = std::fmod(m_caretTime, 2.0f * CARET_BLINK);
        if (Scheduler::due(m_caretTime, 2.0f * CARET_BLINK)) m_caretTime = 0.0f;  // a hair short of a period
    }
}

bool EditBox::isCaretShown() const {
    return m_editing && m_enabled && !Scheduler::due(m_caretTime, CARET_BLINK);
}

Rect EditBox::getCaretRect() const {
    float x = kPadding;
    if (m_label) {
        x = m_label->getPositionX() - m_label->getAnchorPoint().x * m_label->getContentSize().width;
        if (!m_text.empty() || !m_composition.empty()) x += m_label->getContentSize().width;
    }
    float h = m_fontSize;
    return Rect(x, (getContentSize().height - h) * 0.5f, CARET_WIDTH, h);
}

void EditBox::draw(DrawListBuilder& out, const AffineTransform& world) {
    uint8_t alpha = drawnOpacity();
    if (alpha == 0 || !isCaretShown()) return;
    out.addRect(0, world, getCaretRect(), Rect(0, 0, 1, 1), false, m_fontColor.withAlpha(alpha));
}

void EditBox::refresh() {
    if (!m_label) return;
    m_caretTime = 0.0f;  // a change shows the caret at once
    std::string shown = m_text;
    if (m_flag == InputFlag::Password) shown.assign(utf8Length(m_text), '*');
    shown += m_composition;
    if (shown.empty()) {
        m_label->setFontName(m_fontName);
        m_label->setFontSize(m_placeholderSize);
        m_label->setColor(m_placeholderColor);
        m_label->setString(m_placeholder);
    } else {
        m_label->setFontName(m_fontName);
        m_label->setFontSize(m_fontSize);
        m_label->setColor(m_fontColor);
        m_label->setString(shown);
    }
}

}  // namespace engine
