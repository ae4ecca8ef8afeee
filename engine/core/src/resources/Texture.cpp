#include "engine/resources/Texture.h"

#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"

namespace engine {

IntrusivePtr<Texture> Texture::adopt(const TextureInfo& info, TextureLoader* loader) {
    return makeIntrusive<Texture>(info, loader);
}

Texture::~Texture() {
    // Only the loader that made the texture may free it; any other (or none) is left alone.
    TextureLoader* installed = services().textures;
    if (m_loaderSerial != 0 && m_info.id != 0 && installed && installed->serial() == m_loaderSerial) {
        installed->release(m_info.id);
    }
}

Size Texture::getContentSize() const {
    float f = SceneRunner::shared().getContentScaleFactor();
    return {m_info.width / f, m_info.height / f};
}

}  // namespace engine
