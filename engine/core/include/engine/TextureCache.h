#pragma once
// Textures by resource name, loaded through services().textures on first use.
// The cache holds one owner of each; removing drops it (sprites still drawing the
// texture keep it alive until they go).
//
//   TextureCache::shared()                 the process-wide cache
//   addImage(name)                         cached or newly loaded texture; null when it cannot load
//   getTextureForKey(name)                 cached texture or null; never loads
//   removeTextureForKey(name)              unload one
//   removeTexture(tex)                     unload by pointer
//   removeUnusedTextures()                 unload those nothing else holds
//   removeAllTextures()                    unload everything (at exit, between tests)
//   count()                                number of cached textures

#include <map>
#include <string>

#include "engine/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    RefPtr<Texture2D> addImage(const std::string& name);
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeTexture(Texture2D* texture);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return m_textures.size(); }

private:
    std::map<std::string, RefPtr<Texture2D>> m_textures;
};

}  // namespace engine
