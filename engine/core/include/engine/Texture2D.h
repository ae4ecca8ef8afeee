#pragma once
// A texture made by the backend's TextureLoader, released through it when the last
// owner lets go (while that loader is still the installed one). Sizes in pixels; the design size divides by
// the content scale factor.
//
//   Texture2D::adopt(info, loader)    wrap a loaded texture (loader may be null: nothing to release)
//   getId()                           handle for the draw list
//   getPixelsWide() / getPixelsHigh()
//   getContentSize()                  size in design units at the Director's content scale factor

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

    Texture2D(const TextureInfo& info, TextureLoader* loader) : m_info(info), m_loader(loader) {}

protected:
    ~Texture2D() override;

private:
    TextureInfo m_info;
    TextureLoader* m_loader;
};

}  // namespace engine
