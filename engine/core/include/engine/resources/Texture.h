#pragma once
// A texture made by the backend's TextureLoader, released through the installed
// loader when the last owner lets go, and only while that loader is still the one
// that made it (compared by serial, so a later loader at the same address is not
// mistaken for it). A texture that outlives its loader is simply dropped: the loader
// freed its textures when it ended. Sizes in pixels; the design size divides by the
// content scale factor.
//
//   Texture::adopt(info, loader)    wrap a loaded texture (loader may be null: nothing to release)
//   getId()                           handle for the draw list
//   getPixelWidth() / getPixelHeight()
//   getContentSize()                  size in design units at the SceneRunner's content scale factor

#include <cstdint>

#include "engine/base/RefCounted.h"
#include "engine/base/Size.h"
#include "engine/platform/TextureLoader.h"

namespace engine {

class Texture : public RefCounted {
public:
    static IntrusivePtr<Texture> adopt(const TextureInfo& info, TextureLoader* loader);

    TextureId getId() const { return m_info.id; }
    int getPixelWidth() const { return m_info.width; }
    int getPixelHeight() const { return m_info.height; }
    Size getContentSize() const;

    Texture(const TextureInfo& info, TextureLoader* loader)
        : m_info(info), m_loaderSerial(loader ? loader->serial() : 0) {}

protected:
    ~Texture() override;

private:
    TextureInfo m_info;
    uint64_t m_loaderSerial;  // 0: nothing to release
};

}  // namespace engine
