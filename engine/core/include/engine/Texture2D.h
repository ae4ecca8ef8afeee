#pragma once
// A texture made by the backend's TextureLoader, released through the installed
// loader when the last owner lets go, and only while that loader is still the one
// that made it (compared by serial, so a later loader at the same address is not
// mistaken for it). A texture that outlives its loader is simply dropped: the loader
// freed its textures when it ended. Sizes in pixels; the design size divides by the
// content scale factor.
//
//   Texture2D::adopt(info, loader)    wrap a loaded texture (loader may be null: nothing to release)
//   getId()                           handle for the draw list
//   getPixelsWide() / getPixelsHigh()
//   getContentSize()                  size in design units at the Director's content scale factor

#include <cstdint>

#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/TextureLoader.h"

namespace engine {

class Texture2D : public Ref {
public:
    static RefPtr<Texture2D> adopt(const TextureInfo& info, TextureLoader* loader);

    TextureId getId() const { return m_info.id; }
    int getPixelsWide() const { return m_info.width; }
    int getPixelsHigh() const { return m_info.height; }
    Size getContentSize() const;

    Texture2D(const TextureInfo& info, TextureLoader* loader)
        : m_info(info), m_loaderSerial(loader ? loader->serial() : 0) {}

protected:
    ~Texture2D() override;

private:
    TextureInfo m_info;
    uint64_t m_loaderSerial;  // 0: nothing to release
};

}  // namespace engine
