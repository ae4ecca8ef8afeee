#pragma once
// A number that names one service object for the whole run: no two objects ever
// get the same one, even when a later object takes the memory of an earlier one.
// Objects that outlive a backend (textures, web views held by singletons) keep the
// serial of the service that made them, never a pointer to it, and compare it with
// the installed service's before reaching it.
//
//   ServiceSerial()      a fresh serial (a copy gets a fresh one too; assignment keeps its own)
//   value()              never 0

#include <cstdint>

namespace engine {

class ServiceSerial {
public:
    ServiceSerial();
    ServiceSerial(const ServiceSerial&) : ServiceSerial() {}
    ServiceSerial& operator=(const ServiceSerial&) { return *this; }

    uint64_t value() const { return m_value; }

private:
    uint64_t m_value;
};

}  // namespace engine
