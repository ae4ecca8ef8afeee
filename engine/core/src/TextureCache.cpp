/*
 * Keeps loaded textures under the name they were asked for, so a repeated addImage returns the
 * same object. The map holds a counted reference, so a texture stays loaded until a remove call
 * drops it and other holders let go.
 */
#include "engine/TextureCache.h"

#include "engine/Log.h"
#include "engine/Services.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache s_cache;
    return s_cache;
}

RefPtr<Texture2D> TextureCache::addImage(const std::string& name) {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second;
    TextureLoader* loader = services().textures;
    if (!loader) {
        log("TextureCache: no texture loader for \"%s\"", name.c_str());
        return nullptr;
    }
    // The full path serves the loader; the map key stays the name as passed in.
    std::string path = services().files ? services().files->fullPath(name) : name;
    TextureInfo info;
    if (!loader->loadImage(path, info)) {
        log("TextureCache: cannot load \"%s\"", name.c_str());
        return nullptr;
    }
    RefPtr<Texture2D> tex = Texture2D::adopt(info, loader);
    if (tex) m_textures[name] = tex;
    return tex;
}

// The pointer is borrowed: removing the entry can free the texture unless the caller takes a
// reference.
Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    m_textures.erase(name);
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            // Erasing invalidates the iterator, so the loop must not go on.
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 means the map holds the last reference.
    std::erase_if(m_textures, [](const auto& kv) { return kv.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}

}  // namespace engine
