#include "engine/Texture2D.h"

#include "engine/Director.h"
#include "engine/Services.h"

namespace engine {

RefPtr<Texture2D> Texture2D::adopt(const TextureInfo& info, TextureLoader* loader) {
    return makeRef<Texture2D>(info, loader);
}

Texture2D::~Texture2D() {
    // A loader that is no longer installed (its backend has shut down) has freed
    // its textures already.
    if (m_loader && m_info.id != 0 && services().textures == m_loader) m_loader->release(m_info.id);
}

Size Texture2D::getContentSize() const {
    float f = Director::shared().getContentScaleFactor();
    return {m_info.width / f, m_info.height / f};
}

}  // namespace engine
