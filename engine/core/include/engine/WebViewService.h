#pragma once
// Makes and destroys web views. Views are owned by the service.
//
//   create()          a new hidden view, or null when the platform cannot make one
//   destroy(view)     remove and free it; the pointer is invalid afterwards

#include "engine/WebView.h"

namespace engine {

class WebViewService {
public:
    virtual ~WebViewService() = default;
    virtual WebView* create() = 0;
    virtual void destroy(WebView* view) = 0;
};

}  // namespace engine
