#pragma once
// A one-field text entry. A tap inside it (while enabled) begins entry through
// services().textInput; the text shows in a system-font label, the placeholder
// while the text is empty, and the IME's composition after the text while
// composing. The maximum length counts characters (UTF-8 code points), so eight
// Japanese characters fit a length of 8 and a ninth is refused; text longer than
// the limit is cut at a character boundary. Anchored at its centre.
// Only well-formed UTF-8 is taken: damaged bytes (and overlong forms, surrogates,
// values above U+10FFFF) and control characters are dropped, and the delegate is
// told (editBoxTextRefused), as it is when the box is full. Backspace removes one
// whole character. The IME's composition shows after the text, underlined, with the
// caret at its end; the candidate window is told where the caret is. When the
// platform ends the entry (Escape on the desktop, a soft keyboard closed) the
// committed text stays and the composition is dropped.
// While the box is being edited (and enabled) a caret, a thin bar in the font's
// colour, blinks at the insertion point: after the text and any composition, at
// the start when the box is empty (the placeholder shows). It blinks through the
// node's steps, CARET_BLINK seconds on then as long off, and shows steadily again
// from the start of a period whenever what the box shows changes (typing, deleting,
// composing).
//
//   EditBox::create(size[, background])       background node (not required) is stretched behind
//   setText(t) / getText()                    UTF-8; setText cuts to the limit, notifies nothing
//   setPlaceHolder(t) / setPlaceholderFontColor(c) / setPlaceholderFontSize(s)
//   setFontName(n) / setFontSize(s) / setFontColor(c)
//   setMaxLength(n) / getMaxLength()           characters; 0 = no limit
//   setInputMode(m) / setInputFlag(f) / setReturnType(r)
//   setDelegate(d)                            not owned; may be null
//   setEnabled(b) / isEnabled()               a disabled box ignores taps (and ends entry)
//   openKeyboard() / closeKeyboard() / isEditing()
//   getCompositionText()
//   isCaretShown()                            the caret is drawn in this frame
//   getCaretRect()                            where the caret is drawn, node space (design units)
//   EditBox::characterCount(utf8)             code points in a UTF-8 text

#include <string>

#include "engine/input/InputListener.h"
#include "engine/scene/Node.h"
#include "engine/services/TextInputClient.h"
#include "engine/text/SystemText.h"
#include "engine/widgets/EditBoxDelegate.h"

namespace engine {

class EditBox : public Node, public TextInputClient {
public:
    enum class InputMode { Any, SingleLine, EmailAddress, Numeric, PhoneNumber, Url, Decimal };
    enum class InputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAll };
    enum class ReturnType { Default, Done, Send, Search, Go, Next };

    static IntrusivePtr<EditBox> create(const Size& size, IntrusivePtr<Node> background = nullptr);
    bool init() override;
    bool init(const Size& size, IntrusivePtr<Node> background);

    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setPlaceholderFontColor(const Color& c);
    void setPlaceholderFontSize(float size);
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setFontColor(const Color& c);
    void setMaxLength(int characters) {
        m_maxLength = characters < 0 ? 0 : characters;
        setText(m_text);
    }
    int getMaxLength() const { return m_maxLength; }
    void setInputMode(InputMode m) { m_mode = m; }
    InputMode getInputMode() const { return m_mode; }
    void setInputFlag(InputFlag f) { m_flag = f; }
    InputFlag getInputFlag() const { return m_flag; }
    void setReturnType(ReturnType r) { m_return = r; }
    ReturnType getReturnType() const { return m_return; }
    void setDelegate(EditBoxDelegate* d) { m_delegate = d; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    bool openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return m_editing; }
    const std::string& getCompositionText() const { return m_composition; }
    bool isCaretShown() const;
    Rect getCaretRect() const;

    // Seconds the caret stays on, and then off, in one blink.
    static constexpr float CARET_BLINK = 0.5f;
    // Width of the caret, design units.
    static constexpr float CARET_WIDTH = 2.0f;

    static size_t characterCount(const std::string& utf8);

    // TextInputClient
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void setComposition(const std::string& utf8) override;
    void returnPressed() override;
    void inputEnded() override;

    void setContentSize(const Size& s) override;
    void onExit() override;
    void draw(DrawListBuilder& out, const AffineTransform& world) override;

protected:
    ~EditBox() override;

private:
    void refresh();
    void refuse(EditBoxRefusal why);
    void tellCaret();
    Rect compositionRect() const;
    // s with what the box never takes removed; refusals are reported
    std::string sanitize(const std::string& s);
    void finishEditing(bool tellBackend);
    void blink(float dt);

    IntrusivePtr<Node> m_background;
    IntrusivePtr<SystemText> m_label;
    IntrusivePtr<SystemText> m_compLabel;  // the composition, after the text
    IntrusivePtr<TouchListener> m_listener;
    std::string m_text;
    std::string m_placeholder;
    std::string m_composition;
    std::string m_fontName = "Arial";
    float m_fontSize = 20.0f;
    Color m_fontColor = Color::WHITE;
    float m_placeholderSize = 20.0f;
    Color m_placeholderColor = Color::GRAY;
    int m_maxLength = 0;
    InputMode m_mode = InputMode::SingleLine;
    InputFlag m_flag = InputFlag::None;
    ReturnType m_return = ReturnType::Default;
    EditBoxDelegate* m_delegate = nullptr;
    bool m_enabled = true;
    bool m_editing = false;
    int m_tapId = -1;          // touch that began inside the box
    float m_caretTime = 0.0f;  // seconds into the current blink period
};

}  // namespace engine
