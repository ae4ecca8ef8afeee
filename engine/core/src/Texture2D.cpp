#include "engine/Texture2D.h"

#include "engine/Director.h"
#include "engine/Services.h"

namespace engine {

RefPtr<Texture2D> Texture2D::adopt(const TextureInfo& info, TextureLoader* loader) {
    return makeRef<Texture2D>(info, loader);
}

Texture2D::~Texture2D() {
    // Only the loader that made the texture may free it; any other (or none) is left alone.
    TextureLoader* installed = services().textures;
    if (m_loaderSerial != 0 && m_info.id != 0 && installed && installed->serial() == m_loaderSerial) {
        installed->release(m_info.id);
    }
}

Size Texture2D::getContentSize() const {
    float f = Director::shared().getContentScaleFactor();
    return {m_info.width / f, m_info.height / f};
}

}  // namespace engine
