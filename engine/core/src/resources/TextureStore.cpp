/*
 * Keeps loaded textures in a map by name, so asking again for a name returns the same object. The
 * map holds a reference of its own, which keeps a texture alive until an entry is removed or the
 * map is cleared.
 */
#include "engine/resources/TextureStore.h"

#include "engine/base/Log.h"
#include "engine/services/Services.h"

namespace engine {

TextureStore& TextureStore::shared() {
    static TextureStore s_cache;
    return s_cache;
}

IntrusivePtr<Texture> TextureStore::load(const std::string& name) {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second;
    TextureLoader* loader = services().textures;
    if (!loader) {
        logWarning("TextureStore: no texture loader for \"%s\"", name.c_str());
        return nullptr;
    }
    std::string path = services().files ? services().files->fullPath(name) : name;
    TextureInfo info;
    // A failed load leaves no entry behind, so a later call with the same name tries again.
    if (!loader->loadImage(path, info)) {
        logWarning("TextureStore: cannot load \"%s\"", name.c_str());
        return nullptr;
    }
    IntrusivePtr<Texture> tex = Texture::adopt(info, loader);
    if (tex) m_textures[name] = tex;
    return tex;
}

Texture* TextureStore::find(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureStore::remove(const std::string& name) {
    m_textures.erase(name);
}

void TextureStore::remove(Texture* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            return;
        }
    }
}

void TextureStore::removeUnused() {
    // A count of 1 means the map holds the last reference; a texture that anyone else still holds
    // has 2 or more and stays.
    std::erase_if(m_textures, [](const auto& kv) { return kv.second->referenceCount() == 1; });
}

void TextureStore::clear() {
    m_textures.clear();
}

}  // namespace engine
