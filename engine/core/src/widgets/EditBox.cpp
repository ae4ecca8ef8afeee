/*
 * Runs a one-line text field that a platform keyboard types into. A tap that starts and ends
 * inside the box calls openKeyboard, which makes the box the client of the text input service; the
 * service then drives insertText, deleteBackward, setComposition, returnPressed and inputEnded,
 * which do nothing unless m_editing is set. Changes to text or style go through refresh, which
 * lays out two labels side by side, the committed text and the unfinished composition, and reports
 * the caret to the service. An entry ends through finishEditing, whichever side ended it.
 */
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
constexpr float kUnderline = 1.5f;  // thickness of the composition's underline, design units

// A node counts as shown only when it and its whole parent chain are visible, so a box under a
// hidden panel ignores taps although its own flag is still set.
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

// Ends the input directly instead of through finishEditing, so no delegate call is made from a box
// that is being destroyed. The activeClient check keeps it from ending an entry that belongs to
// another box.
EditBox::~EditBox() {
    TextInput* ti = services().textInput;
    if (ti && ti->activeClient() == this) ti->end(this);
}

bool EditBox::init() {
    return init(Size(), nullptr);
}

// Builds the child nodes first and sets the size last, because setContentSize positions the
// background and the label and then calls refresh, which needs both labels. The background sits at
// z -1, behind the labels at 1.
bool EditBox::init(const Size& size, IntrusivePtr<Node> background) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_background = std::move(background);
    if (m_background) addChild(m_background, -1);
    m_compLabel = SystemText::create("", m_fontName, m_fontSize);
    m_label = SystemText::create("", m_fontName, m_fontSize);
    if (!m_label || !m_compLabel) return false;
    m_compLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
    addChild(m_compLabel, 1);
    m_label->setAnchorPoint(Vec2(0.0f, 0.5f));
    addChild(m_label, 1);
    m_listener = TouchListener::create();
    if (!m_listener) return false;
    // Tests the touch in the box's own coordinates, so position, scale and rotation of the parents
    // are already accounted for.
    auto inside = [this](Touch* t) {
        const Size& s = getContentSize();
        return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(t->getLocation()));
    };
    // Only remembers which finger went down inside. The keyboard opens on release, so a press that
    // slides off the box opens nothing.
    m_listener->onTouchesBegan = [this, inside](const std::vector<Touch*>& touches, InputEvent*) {
        if (!m_enabled || !shownOnScreen(this)) return;
        for (Touch* t : touches) {
            if (inside(t)) m_tapId = t->getId();
        }
    };
    m_listener->onTouchesEnded = [this, inside](const std::vector<Touch*>& touches, InputEvent*) {
        for (Touch* t : touches) {
            if (t->getId() != m_tapId) continue;
            // Cleared before openKeyboard runs, since that calls the delegate; the tap is already
            // over by then.
            m_tapId = -1;
            if (m_enabled && inside(t) && shownOnScreen(this)) openKeyboard();
        }
    };
    m_listener->onTouchesCancelled = [this](const std::vector<Touch*>&, InputEvent*) { m_tapId = -1; };
    SceneRunner::shared().inputRouter().attach(m_listener, this);
    setContentSize(size);
    return true;
}

// The label has to be placed before refresh, which derives the composition's x from the label's
// position. Before init has made the label, only the node size and the background are handled.
void EditBox::setContentSize(const Size& s) {
    Node::setContentSize(s);
    if (m_background) m_background->setPosition(s.width * 0.5f, s.height * 0.5f);
    if (m_label) m_label->setPosition(kPadding, s.height * 0.5f);
    if (m_label) refresh();
}

size_t EditBox::characterCount(const std::string& utf8) {
    return utf8Length(utf8);
}

// Replaces the text from code rather than from the keyboard: malformed bytes, control characters
// (below 0x20, and 0x7F) and anything beyond the maximum length are dropped, and the delegate is
// told nothing.
void EditBox::setText(const std::string& text) {
    m_text.clear();
    for (size_t i = 0; i < text.size();) {
        size_t n = utf8StrictBytes(text, i);
        auto c = static_cast<unsigned char>(text[i]);
        if (n == 1 && (c < 0x20 || c == 0x7F)) n = 0;
        if (n == 0) {
            ++i;
            continue;
        }
        m_text.append(text, i, n);
        i += n;
    }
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

// Disabling during an entry ends it, and the delegate gets its editBoxEditingDidEnd. Enabling does
// not reopen the keyboard.
void EditBox::setEnabled(bool on) {
    m_enabled = on;
    if (!on) closeKeyboard();
}

// Returns false without side effects when the box is disabled, already editing or has no text
// input service. Visibility is not checked here but in the touch handler, so a direct call can
// open the keyboard for a hidden box.
bool EditBox::openKeyboard() {
    if (!m_enabled || m_editing) return false;
    TextInput* ti = services().textInput;
    if (!ti) return false;
    TextInput::_tRequest req;
    const View& view = SceneRunner::shared().view();
    Rect box =
        getNodeToWorldTransform().applyToRect(Rect(0, 0, getContentSize().width, getContentSize().height));
    // Converts two opposite corners, left with max y and right with min y, so the height comes out
    // positive where pixel y runs downwards while design y runs upwards.
    Vec2 a = view.designToPixel({box.getMinX(), box.getMaxY()});
    Vec2 b = view.designToPixel({box.getMaxX(), box.getMinY()});
    req.area = Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    req.text = m_text;
    req.singleLine = m_mode != InputMode::Any;
    req.secret = m_flag == InputFlag::Password;
    req.returnLabel = returnLabel(m_return);
    // Set before begin, because a call from the service is ignored while m_editing is false. The
    // refresh after begin then lets tellCaret find this box as the active client and send the
    // first caret position.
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

// Common end of an entry. tellBackend is false when the service itself reported the end, so it is
// not told again.
void EditBox::finishEditing(bool tellBackend) {
    if (!m_editing) return;
    // Cleared before the service and the delegate are called: if either calls back into
    // closeKeyboard or inputEnded, the guard above returns and the delegate hears of the end only
    // once.
    m_editing = false;
    m_composition.clear();
    unschedule(kBlinkKey);
    TextInput* ti = services().textInput;
    if (tellBackend && ti && ti->activeClient() == this) ti->end(this);
    refresh();
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
}

// Returns the well-formed, printable part of s. Each kind of refusal is reported at most once per
// call, after the scan, however many characters were dropped. The delegate runs inside this call,
// so the caller must check its state again afterwards.
std::string EditBox::sanitize(const std::string& s) {
    std::string out;
    bool invalid = false, control = false;
    for (size_t i = 0; i < s.size();) {
        size_t n = utf8StrictBytes(s, i);
        if (n == 0) {
            invalid = true;
            ++i;
            continue;
        }
        auto c = static_cast<unsigned char>(s[i]);
        if (n == 1 && (c < 0x20 || c == 0x7F)) {
            control = true;
        } else {
            out.append(s, i, n);
        }
        i += n;
    }
    if (invalid) refuse(EditBoxRefusal::InvalidText);
    if (control) refuse(EditBoxRefusal::ControlCharacter);
    return out;
}

void EditBox::refuse(EditBoxRefusal why) {
    if (m_delegate) m_delegate->editBoxTextRefused(this, why);
}

// Committed text replaces the pending composition and is added at the end of m_text until the
// limit is reached. With a maximum of 5 and "abc" in the box, inserting "defg" takes "de", refuses
// the rest with one TooLong, and then reports the change to "abcde".
void EditBox::insertText(const std::string& utf8) {
    if (!m_editing) return;
    m_composition.clear();
    std::string before = m_text;
    std::string taken = sanitize(utf8);
    if (!m_editing) return;  // the delegate ended the entry
    // Counted after sanitize, because the delegate may have changed the text while being told of a
    // refusal.
    size_t count = utf8Length(m_text);
    bool full = false;
    for (size_t i = 0; i < taken.size();) {
        // The lenient length is enough here, since sanitize let only well-formed characters
        // through.
        size_t n = utf8CharBytes(taken, i);
        if (m_maxLength > 0 && count >= static_cast<size_t>(m_maxLength)) {
            full = true;  // refused: the box is full
            break;
        }
        m_text.append(taken, i, n);
        ++count;
        i += n;
    }
    refresh();
    if (full) refuse(EditBoxRefusal::TooLong);
    if (m_text != before && m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

// Removes a whole character, which may be several bytes. On empty text it returns early, so the
// delegate gets no change call.
void EditBox::deleteBackward() {
    if (!m_editing || m_text.empty()) return;
    utf8PopBack(m_text);
    refresh();
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

// Replaces the previous composition as a whole; it is not part of m_text, does not count towards
// the maximum length and causes no editBoxTextChanged.
void EditBox::setComposition(const std::string& utf8) {
    if (!m_editing) return;
    // A composition is only shown: damaged bytes (a platform cutting a long
    // composition mid-character) are left out quietly.
    std::string shown;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = utf8StrictBytes(utf8, i);
        auto c = static_cast<unsigned char>(utf8[i]);
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
            i += n == 0 ? 1 : n;
            continue;
        }
        shown.append(utf8, i, n);
        i += n;
    }
    m_composition = shown;
    refresh();
}

// The delegate hears of the return key while the entry is still open and the text intact. If it
// closes the keyboard itself, finishEditing returns at its guard and the end is not reported
// twice.
void EditBox::returnPressed() {
    if (!m_editing) return;
    if (m_delegate) m_delegate->editBoxReturn(this);
    finishEditing(true);
}

void EditBox::inputEnded() {
    finishEditing(false);
}

// A box leaving the scene must not keep the keyboard, so the entry ends before the base class runs
// its exit.
void EditBox::onExit() {
    closeKeyboard();
    Node::onExit();
}

void EditBox::blink(float dt) {
    m_caretTime += dt;
    if (Scheduler::due(m_caretTime, 2.0f * CARET_BLINK)) {
        // Keeps the remainder instead of restarting at zero, so a late frame does not shift the
        // rhythm. The caret shows in the first half of each period of 2 * CARET_BLINK.
        m_caretTime = std::fmod(m_caretTime, 2.0f * CARET_BLINK);
        if (Scheduler::due(m_caretTime, 2.0f * CARET_BLINK)) m_caretTime = 0.0f;  // a hair short of a period
    }
}

bool EditBox::isCaretShown() const {
    return m_editing && m_enabled && !Scheduler::due(m_caretTime, CARET_BLINK);
}

// Places the caret after the text and the composition: a label at x 5 with text 40 wide and a
// composition 12 wide gives 5 + 40 + 12 = 57. The label's width counts only when m_text is not
// empty, because otherwise the label may hold the placeholder and the caret belongs at its start.
Rect EditBox::getCaretRect() const {
    float x = kPadding;
    if (m_label) {
        x = m_label->getPositionX();
        if (!m_text.empty()) x += m_label->getContentSize().width;
        if (!m_composition.empty() && m_compLabel) x += m_compLabel->getContentSize().width;
    }
    float h = m_fontSize;
    return Rect(x, (getContentSize().height - h) * 0.5f, CARET_WIDTH, h);
}

Rect EditBox::compositionRect() const {
    if (m_composition.empty() || !m_compLabel) return Rect();
    float x = m_compLabel->getPositionX();
    // Puts the line directly below the text's height: a box 40 high with font size 20 gives 10 -
    // 1.5 = 8.5, so the line covers 8.5 to 10.
    float y = (getContentSize().height - m_fontSize) * 0.5f - kUnderline;
    return Rect(x, y, m_compLabel->getContentSize().width, kUnderline);
}

void EditBox::draw(DrawListBuilder& out, const AffineTransform& world) {
    uint8_t alpha = drawnOpacity();
    if (alpha == 0 || !m_editing) return;
    if (isCaretShown())
        out.addRect(0, world, getCaretRect(), Rect(0, 0, 1, 1), false, m_fontColor.withAlpha(alpha));
    Rect under = compositionRect();
    if (under.size.width > 0.0f)
        out.addRect(0, world, under, Rect(0, 0, 1, 1), false, m_fontColor.withAlpha(alpha));
}

// Reports the caret in pixels, as a strip of the box's full height rather than the font's. Does
// nothing unless this box is the active client, so refresh may call it at any time.
void EditBox::tellCaret() {
    TextInput* ti = services().textInput;
    if (!m_editing || !ti || ti->activeClient() != this) return;
    const View& view = SceneRunner::shared().view();
    Rect caret = getCaretRect();
    Rect r =
        getNodeToWorldTransform().applyToRect(Rect(caret.getMinX(), 0, CARET_WIDTH, getContentSize().height));
    Vec2 a = view.designToPixel({r.getMinX(), r.getMaxY()});
    Vec2 b = view.designToPixel({r.getMaxX(), r.getMinY()});
    ti->moveCaret(this, Rect(a.x, a.y, b.x - a.x, b.y - a.y));
}

// Rebuilds what is shown from the members. The order matters: the label gets its string first, as
// its width decides where the composition starts, and tellCaret comes last, as it measures both
// labels.
void EditBox::refresh() {
    if (!m_label) return;
    m_caretTime = 0.0f;  // a change shows the caret at once
    std::string shown = m_text;
    // One star per character, not per byte, so the mask is as long as what the user typed.
    if (m_flag == InputFlag::Password) shown.assign(utf8Length(m_text), '*');
    m_label->setFontName(m_fontName);
    // The placeholder appears only when there is neither text nor composition. With a composition
    // alone the label is set to an empty string, so the two do not overlap.
    if (shown.empty() && m_composition.empty()) {
        m_label->setFontSize(m_placeholderSize);
        m_label->setColor(m_placeholderColor);
        m_label->setString(m_placeholder);
    } else {
        m_label->setFontSize(m_fontSize);
        m_label->setColor(m_fontColor);
        m_label->setString(shown);
    }
    if (m_compLabel) {
        m_compLabel->setFontName(m_fontName);
        m_compLabel->setFontSize(m_fontSize);
        m_compLabel->setColor(m_fontColor);
        m_compLabel->setString(m_composition);
        float x = m_label->getPositionX() + (shown.empty() ? 0.0f : m_label->getContentSize().width);
        m_compLabel->setPosition(x, getContentSize().height * 0.5f);
        m_compLabel->setVisible(!m_composition.empty());
    }
    tellCaret();
}

}  // namespace engine
