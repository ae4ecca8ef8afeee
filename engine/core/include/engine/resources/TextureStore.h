#pragma once
// Textures by resource name, loaded through services().textures on first use.
// The cache holds one owner of each; removing drops it (sprites still drawing the
// texture keep it alive until they go).
//
//   TextureStore::shared()                 the process-wide cache
//   load(name)                         cached or newly loaded texture; null when it cannot load
//   find(name)                 cached texture or null; never loads
//   remove(name)              unload one
//   remove(tex)                     unload by pointer
//   removeUnused()                 unload those nothing else holds
//   clear()                    unload everything (at exit, between tests)
//   count()                                number of cached textures

#include <map>
#include <string>

#include "engine/resources/Texture.h"

namespace engine {

class TextureStore {
public:
    static TextureStore& shared();

    IntrusivePtr<Texture> load(const std::string& name);
    Texture* find(const std::string& name) const;
    void remove(const std::string& name);
    void remove(Texture* texture);
    void removeUnused();
    void clear();
    size_t count() const { return m_textures.size(); }

private:
    std::map<std::string, IntrusivePtr<Texture>> m_textures;
};

}  // namespace engine
