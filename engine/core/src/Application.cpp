/*
 * Keeps the latest constructed application as the shared one; shared() is null before that and
 * once that application is destroyed.
 */
#include "engine/Application.h"

namespace engine {

namespace {
Application* s_application = nullptr;
}

Application::Application() {
    s_application = this;
}

Application::~Application() {
    if (s_application == this) s_application = nullptr;
}

Application* Application::shared() {
    return s_application;
}

}  // namespace engine
