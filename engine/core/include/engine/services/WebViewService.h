#pragma once
// Makes and destroys web views. Views are owned by the service.
//
//   create()          a new hidden view, or null when the platform cannot make one
//   destroy(view)     remove and free it; the pointer is invalid afterwards
//   serial()          names this service for the whole run (see ServiceSerial)

#include "engine/services/ServiceSerial.h"
#include "engine/services/WebView.h"

namespace engine {

class WebViewService {
public:
    virtual ~WebViewService() = default;
    virtual WebView* create() = 0;
    virtual void destroy(WebView* view) = 0;
    uint64_t serial() const { return m_serial.value(); }

private:
    ServiceSerial m_serial;
};

}  // namespace engine
