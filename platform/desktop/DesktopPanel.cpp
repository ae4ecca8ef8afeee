#include "DesktopPanel.h"

#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"

namespace {

const char* const kFont = "Arial-BoldMT";

}  // namespace

engine::RefPtr<DesktopPanel> DesktopPanel::create(float width, float height) {
    return engine::create<DesktopPanel>(width, height);
}

bool DesktopPanel::init(float width, float height) {
    if (!engine::Layer::init()) return false;
    const engine::Size win = getContentSize();

    engine::RefPtr<engine::LayerColor> dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 170));
    engine::RefPtr<engine::LayerColor> panel =
        engine::LayerColor::create(engine::Color4B(250, 248, 240, 255), width, height);
    if (!dim || !panel) return false;
    dim->setContentSize(win);
    panel->setPosition((win.width - width) * 0.5f, (win.height - height) * 0.5f);
    m_panel = panel.get();
    addChild(dim, 0);
    addChild(panel, 1);

    engine::RefPtr<engine::EventListenerTouchAllAtOnce> touches = engine::EventListenerTouchAllAtOnce::create();
    engine::RefPtr<engine::EventListenerKeyboard> keys = engine::EventListenerKeyboard::create();
    if (!touches || !keys) return false;
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& list, engine::Event* event) {
        engine::RefPtr<DesktopPanel> keep(this);
        if (!list.empty()) tap(list.front()->getLocation());
        event->stopPropagation();
    };
    auto swallow = [](const std::vector<engine::Touch*>&, engine::Event* event) { event->stopPropagation(); };
    touches->onTouchesMoved = swallow;
    touches->onTouchesEnded = swallow;
    touches->onTouchesCancelled = swallow;
    keys->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) {
        engine::RefPtr<DesktopPanel> keep(this);
        event->stopPropagation();
        if (key == engine::KeyCode::Back && onBack) {
            std::function<void()> back = onBack;
            back();
        }
    };
    keys->onKeyReleased = [](engine::KeyCode, engine::Event* event) { event->stopPropagation(); };
    engine::EventDispatcher& dispatcher = engine::Director::shared().eventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

engine::LabelSystem* DesktopPanel::addText(const std::string& text, float size, float y,
                                           const engine::Color3B& color) {
    engine::RefPtr<engine::LabelSystem> label = engine::LabelSystem::create(text, kFont, size);
    if (!label) return nullptr;
    const engine::Size box = m_panel->getContentSize();
    label->setPosition(box.width * 0.5f, box.height * 0.5f + y);
    label->setColor(color);
    m_panel->addChild(label, 2);
    return label.get();
}

engine::Node* DesktopPanel::addButton(const std::string& text, float x, float y, float w, float h,
                                      std::function<void()> onTap) {
    engine::RefPtr<engine::LayerColor> button = engine::LayerColor::create(engine::Color4B(60, 120, 70, 255), w, h);
    engine::RefPtr<engine::LabelSystem> label = engine::LabelSystem::create(text, kFont, 16.0f);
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
