#include "DesktopPanel.h"

#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"

namespace {

const char* const kFont = "Arial-BoldMT";

}  // namespace

engine::IntrusivePtr<DesktopPanel> DesktopPanel::create(float width, float height) {
    return engine::create<DesktopPanel>(width, height);
}

bool DesktopPanel::init(float width, float height) {
    if (!engine::Layer::init()) return false;
    const engine::Size win = getContentSize();

    engine::IntrusivePtr<engine::ColorLayer> dim = engine::ColorLayer::createShade(engine::Color(0, 0, 0, 170));
    engine::IntrusivePtr<engine::ColorLayer> panel =
        engine::ColorLayer::create(engine::Color(250, 248, 240, 255), width, height);
    if (!dim || !panel) return false;
    dim->setContentSize(win);
    panel->setPosition((win.width - width) * 0.5f, (win.height - height) * 0.5f);
    m_panel = panel.get();
    addChild(dim, 0);
    addChild(panel, 1);

    engine::IntrusivePtr<engine::TouchListener> touches = engine::TouchListener::create();
    engine::IntrusivePtr<engine::KeyListener> keys = engine::KeyListener::create();
    if (!touches || !keys) return false;
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& list, engine::InputEvent* event) {
        engine::IntrusivePtr<DesktopPanel> keep(this);
        if (!list.empty()) tap(list.front()->getLocation());
        event->stopPropagation();
    };
    auto swallow = [](const std::vector<engine::Touch*>&, engine::InputEvent* event) { event->stopPropagation(); };
    touches->onTouchesMoved = swallow;
    touches->onTouchesEnded = swallow;
    touches->onTouchesCancelled = swallow;
    keys->onKeyPressed = [this](engine::KeyCode key, engine::InputEvent* event) {
        engine::IntrusivePtr<DesktopPanel> keep(this);
        event->stopPropagation();
        if (key == engine::KeyCode::Back && onBack) {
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
    return label.get();
}

engine::Node* DesktopPanel::addButton(const std::string& text, float x, float y, float w, float h,
                                      std::function<void()> onTap) {
    engine::IntrusivePtr<engine::ColorLayer> button = engine::ColorLayer::create(engine::Color(60, 120, 70, 255), w, h);
    engine::IntrusivePtr<engine::SystemText> label = engine::SystemText::create(text, kFont, 16.0f);
    if (!button || !label) return nullptr;
    const engine::Size box = m_panel->getContentSize();
    button->setPosition(box.width * 0.5f + x - w * 0.5f, box.height * 0.5f + y - h * 0.5f);
    label->setPosition(w * 0.5f, h * 0.5f);
    button->addChild(label);
    m_panel->addChild(button, 3);
    m_buttons.push_back({button.get(), std::move(onTap)});
    return button.get();
}

void DesktopPanel::tap(const engine::Vec2& location) {
    for (const _tButton& b : m_buttons) {
        if (!b.node->isVisible()) continue;
        const engine::Vec2 local = b.node->getParent()->convertToNodeSpace(location);
        if (b.node->getBoundingBox().containsPoint(local) && b.onTap) {
            std::function<void()> onTap = b.onTap;  // the panel may drop its buttons inside
            onTap();
            return;
        }
    }
}
