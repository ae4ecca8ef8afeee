/*
 * Tracks the most recently constructed AppLifecycle; destroying an older instance does not clear
 * the pointer to a newer one.
 */
#include "engine/platform/AppLifecycle.h"

namespace engine {

namespace {
AppLifecycle* s_application = nullptr;
}

AppLifecycle::AppLifecycle() {
    s_application = this;
}

AppLifecycle::~AppLifecycle() {
    if (s_application == this) s_application = nullptr;
}

AppLifecycle* AppLifecycle::shared() {
    return s_application;
}

}  // namespace engine
