/*
 * Numbers each default-constructed ServiceSerial from one process-wide atomic counter starting at
 * 1.
 */
#include "engine/services/ServiceSerial.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> s_next{1};
}  // namespace

ServiceSerial::ServiceSerial() : m_value(s_next.fetch_add(1, std::memory_order_relaxed)) {}

}  // namespace engine
