/*
 * Holds the process-wide Services object, built on the first call.
 */
#include "engine/services/Services.h"

namespace engine {

Services& services() {
    static Services s_services;
    return s_services;
}

}  // namespace engine
