/*
 * Builds a modal board from stacked colour layers and directs touches and keys to it. init lays
 * out the layers and attaches the listeners, and it must succeed before addText or addButton,
 * which place their nodes relative to the centre of m_panel. addButton also records the node and
 * its call-back in m_buttons, which tap searches when a touch begins. m_panel and m_buttons hold
 * plain pointers; the node tree keeps those nodes alive.
 */
#include "DesktopPanel.h"

#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"

namespace {

const char* const kFont = "Arial-BoldMT";
// The game's colours: its wood, cream and leaf green.
constexpr float kRim = 7.0f;  // design units of wood around the face
const engine::Color kWood(0xb0, 0x71, 0x3a);
const engine::Color kWoodDark(0x8a, 0x52, 0x28);
const engine::Color kCream(0xff, 0xf4, 0xdc);
const engine::Color kLeaf(0x6c, 0xb3, 0x3f);
const engine::Color kLeafDark(0x4e, 0x8a, 0x2c);

}  // namespace

engine::IntrusivePtr<DesktopPanel> DesktopPanel::create(float width, float height) {
    return engine::create<DesktopPanel>(width, height);
}

bool DesktopPanel::init(float width, float height) {
    if (!engine::Layer::init()) return false;
    const engine::Size win = getContentSize();

    engine::IntrusivePtr<engine::ColorLayer> dim = engine::ColorLayer::createShade(engine::Color(0, 0, 0, 170));
    // A wooden board with a cream face, as the game's own panels: a shadow, the dark
    // rim, the wood, then the face the texts and buttons stand on.
    engine::IntrusivePtr<engine::ColorLayer> shadow =
        engine::ColorLayer::create(engine::Color(0, 0, 0, 64), width + 2.0f * kRim, height + 2.0f * kRim);
    engine::IntrusivePtr<engine::ColorLayer> rim =
        engine::ColorLayer::create(kWoodDark, width + 2.0f * kRim, height + 2.0f * kRim);
    // For a 280 by 340 face the rim is 294 by 354 and the wood 290 by 350, set in by 2. That
    // leaves a dark edge of 2 units and 5 units of wood around the face.
    engine::IntrusivePtr<engine::ColorLayer> wood =
        engine::ColorLayer::create(kWood, width + 2.0f * kRim - 4.0f, height + 2.0f * kRim - 4.0f);
    engine::IntrusivePtr<engine::ColorLayer> panel = engine::ColorLayer::create(kCream, width, height);
    // Checked before the first addChild, so a failed creation leaves no half-built board.
    if (!dim || !shadow || !rim || !wood || !panel) return false;
    dim->setContentSize(win);
    const float x = (win.width - width) * 0.5f, y = (win.height - height) * 0.5f;
    // The same size as the rim but 3 units lower, so only a thin strip shows beneath the board.
    shadow->setPosition(x - kRim, y - kRim - 3.0f);
    rim->setPosition(x - kRim, y - kRim);
    wood->setPosition(x - kRim + 2.0f, y - kRim + 2.0f);
    panel->setPosition(x, y);
    m_panel = panel.get();
    addChild(dim, 0);
    // Shadow, rim, wood and face share one z-order, so the order of these four calls stacks them.
    addChild(shadow, 1);
    addChild(rim, 1);
    addChild(wood, 1);
    addChild(panel, 1);

    engine::IntrusivePtr<engine::TouchListener> touches = engine::TouchListener::create();
    engine::IntrusivePtr<engine::KeyListener> keys = engine::KeyListener::create();
    if (!touches || !keys) return false;
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& list, engine::InputEvent* event) {
        // A button's call-back may remove the panel; this reference keeps it alive until the
        // handler has finished.
        engine::IntrusivePtr<DesktopPanel> keep(this);
        // Only the first touch of a batch counts, so two fingers landing together press one button
        // at most.
        if (!list.empty()) tap(list.front()->getLocation());
        event->stopPropagation();
    };
    // Later phases are stopped as well, or the game would receive the end of a touch whose
    // beginning it never saw.
    auto swallow = [](const std::vector<engine::Touch*>&, engine::InputEvent* event) { event->stopPropagation(); };
    touches->onTouchesMoved = swallow;
    touches->onTouchesEnded = swallow;
    touches->onTouchesCancelled = swallow;
    keys->onKeyPressed = [this](engine::KeyCode key, engine::InputEvent* event) {
        engine::IntrusivePtr<DesktopPanel> keep(this);
        event->stopPropagation();
        if (key == engine::KeyCode::Back && onBack) {
            // Runs a copy, so the handler may replace or clear onBack while it is executing.
            std::function<void()> back = onBack;
            back();
        }
    };
    keys->onKeyReleased = [](engine::KeyCode, engine::InputEvent* event) { event->stopPropagation(); };
    engine::InputRouter& dispatcher = engine::SceneRunner::shared().inputRouter();
    dispatcher.attach(touches, this);
    dispatcher.attach(keys, this);
    // What was held down in the game when the panel opened ends there now, as a
    // cancel (as a dialog does on the phone); the panel takes only its own touches.
    dispatcher.cancelAllTouches();
    return true;
}

engine::SystemText* DesktopPanel::addText(const std::string& text, float size, float y,
                                           const engine::Color& color) {
    engine::IntrusivePtr<engine::SystemText> label = engine::SystemText::create(text, kFont, size);
    if (!label) return nullptr;
    const engine::Size box = m_panel->getContentSize();
    label->setPosition(box.width * 0.5f, box.height * 0.5f + y);
    label->setColor(color);
    m_panel->addChild(label, 2);
    // The caller gets a borrowed pointer; the board owns the label from here on.
    return label.get();
}

engine::Node* DesktopPanel::addButton(const std::string& text, float x, float y, float w, float h,
                                      std::function<void()> onTap) {
    // A green button with a darker lip below it and a lighter band on top, as the game's pills.
    engine::IntrusivePtr<engine::ColorLayer> button = engine::ColorLayer::create(kLeaf, w, h);
    engine::IntrusivePtr<engine::ColorLayer> lip = engine::ColorLayer::create(kLeafDark, w, 4.0f);
    engine::IntrusivePtr<engine::ColorLayer> shine = engine::ColorLayer::create(engine::Color(255, 255, 255, 56), w - 8.0f,
                                                                               h * 0.3f);
    engine::IntrusivePtr<engine::SystemText> label = engine::SystemText::create(text, kFont, 16.0f);
    if (!button || !lip || !shine || !label) return nullptr;
    const engine::Size box = m_panel->getContentSize();
    // Turns the centre into a lower-left corner: on a 280 by 340 board, a 200 by 40 button at (0,
    // -30) lands at (40, 120).
    button->setPosition(box.width * 0.5f + x - w * 0.5f, box.height * 0.5f + y - h * 0.5f);
    lip->setPosition(0.0f, -4.0f);
    // For a height of 40 the band runs from 25.6 to 37.6, just short of the top edge.
    shine->setPosition(4.0f, h * 0.64f);
    label->setPosition(w * 0.5f, h * 0.5f);
    button->addChild(lip, -1);
    button->addChild(shine);
    button->addChild(label);
    m_panel->addChild(button, 3);
    m_buttons.push_back({button.get(), std::move(onTap)});
    return button.get();
}

void DesktopPanel::tap(const engine::Vec2& location) {
    for (const _tButton& b : m_buttons) {
        // Hidden buttons are skipped. Buttons are tried in the order they were added, and one
        // without a call-back does not end the search.
        if (!b.node->isVisible()) continue;
        // The bounding box is in the parent's space, so the touch is converted with the parent,
        // not the button.
        const engine::Vec2 local = b.node->getParent()->convertToNodeSpace(location);
        if (b.node->getBoundingBox().containsPoint(local) && b.onTap) {
            std::function<void()> onTap = b.onTap;  // the panel may drop its buttons inside
            onTap();
            // Leaves at once, because the call-back may have changed m_buttons and the loop could
            // not go on.
            return;
        }
    }
}
