/*
 * Makes textures from image files, image bytes in memory and text. Each path ends in an SDL
 * surface that fill uploads through the SdlRenderer, and the surface is freed right after. The
 * caller gets the texture's id and size and gives the id back through release.
 */
#include "engine/sdl/SdlTextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SystemFonts.h"
#include "engine/services/Services.h"

namespace engine::sdl {

namespace {

// Without a file service the name is read as given; with one it is first resolved to a full path.
bool readResource(const std::string& name, std::vector<uint8_t>& out) {
    FileService* files = services().files;
    if (!files) {
        StdFileService plain("", "");
        return plain.readFile(name, out);
    }
    return files->readFile(files->fullPath(name), out);
}

// out is written only on success, and the surface stays the caller's to free.
bool fill(SdlRenderer& renderer, SDL_Surface* surface, TextureInfo& out) {
    TextureId id = renderer.addTexture(surface);
    if (id == 0) return false;
    out.id = id;
    out.width = surface->w;
    out.height = surface->h;
    return true;
}

}  // namespace

bool SdlTextureLoader::loadImage(const std::string& path, TextureInfo& out) {
    std::vector<uint8_t> data;
    if (!readResource(path, data) || data.empty()) return false;
    // SDL reads straight from data without copying, so the vector must live until decoding is
    // done. The final 1 makes SDL_image close the stream, also on failure.
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
    if (!surface) {
        logWarning("image: cannot decode %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    bool ok = fill(m_renderer, surface, out);
    SDL_FreeSurface(surface);
    return ok;
}

bool SdlTextureLoader::loadImageData(const std::vector<uint8_t>& bytes, TextureInfo& out, const char* type) {
    // The stream takes its length as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = type ? IMG_LoadTyped_RW(rw, 1, type) : IMG_Load_RW(rw, 1);
    if (!surface) return false;
    bool ok = fill(m_renderer, surface, out);
    SDL_FreeSurface(surface);
    return ok;
}

bool SdlTextureLoader::renderText(const std::string& font, float size, const std::string& text, TextureInfo& out) {
    // Sizes are rounded to whole points: 23.5 asks for 24.
    TTF_Font* f = m_fonts.font(font, static_cast<int>(std::lround(size)));
    if (!f) return false;
    SDL_Surface* surface = nullptr;
    // SDL_ttf reports an error for text without width, so empty or newline-only text gets a
    // transparent surface one pixel wide. It keeps the height of its lines: two newlines count as
    // three.
    bool blank = text.find_first_not_of('\n') == std::string::npos;
    if (blank) {
        int lines = 1;
        for (char c : text) lines += c == '\n';
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1, TTF_FontLineSkip(f) * lines, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) SDL_FillRect(surface, nullptr, 0);
    } else {
        // A wrap width of 0 breaks only at newlines. White glyphs take on the vertex colour they
        // are drawn with.
        surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    }
    if (!surface) {
        logWarning("text: cannot render \"%s\": %s", text.c_str(), TTF_GetError());
        return false;
    }
    bool ok = fill(m_renderer, surface, out);
    SDL_FreeSurface(surface);
    return ok;
}

void SdlTextureLoader::release(TextureId id) { m_renderer.release(id); }

}  // namespace engine::sdl
