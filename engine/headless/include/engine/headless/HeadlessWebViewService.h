#pragma once
// Makes HeadlessWebViews and remembers them.
//
//   create() / destroy(view)
//   views()                 live views, in order of creation
//   created() / destroyed() counts
//   setFailCreate(b)        make create() answer null (a platform without web views)

#include <memory>
#include <vector>

#include "engine/headless/HeadlessWebView.h"
#include "engine/services/WebViewService.h"

namespace engine {

class HeadlessWebViewService : public WebViewService {
public:
    WebView* create() override;
    void destroy(WebView* view) override;

    std::vector<HeadlessWebView*> views() const;
    int created() const { return m_created; }
    int destroyed() const { return m_destroyed; }
    void setFailCreate(bool fail) { m_fail = fail; }

private:
    std::vector<std::unique_ptr<HeadlessWebView>> m_views;
    int m_created = 0;
    int m_destroyed = 0;
    bool m_fail = false;
};

}  // namespace engine
