#pragma once
// Draws the core's DrawList with SDL_RenderGeometry and owns the textures it samples.
// Works with every SDL renderer, the software one of offscreen runs included.
// Main thread only; the SDL_Renderer must outlive this object.
//
//   SdlRenderer(renderer)      wrap an SDL renderer (not owned)
//   addTexture(surface)        upload a copy of a surface as a straight-alpha texture; 0 on failure
//   bleedIntoTransparent(s)    what addTexture does to its RGBA32 copy: every fully transparent
//                              pixel takes the colour of its visible neighbours (alpha stays 0),
//                              so linear filtering at a picture's edge does not darken it
//   release(id)                free a texture; unknown ids are ignored
//   textureSize(id, w, h)      pixel size of a texture; false for an unknown id
//   textureCount()             textures alive
//   outputSize(w, h)           pixel size of the drawing surface
//   render(list)               clear to the list's colour, then draw every command in order (no present)
//   readPixels(out)            the drawn frame as RGBA bytes, rows top to bottom; call before present
//   savePng(path)              readPixels written as a PNG file
//
// A command draws indexed triangles with its texture (0 = solid white) and its clip
// rectangle, never outside the list's viewport (the letter-box bars keep the clear
// colour); the texel is multiplied by the vertex colour and blended source-over
// with straight alpha. Commands with an unknown texture or indices out of range are skipped.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::sdl {

class SdlRenderer {
public:
    struct Pixels_t {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;   // width * height * 4
        // One pixel as 0xRRGGBBAA.
        uint32_t at(int x, int y) const;
    };

    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureId addTexture(SDL_Surface* surface);
    static void bleedIntoTransparent(SDL_Surface* rgba);
    void release(TextureId id);
    bool textureSize(TextureId id, int& width, int& height) const;
    size_t textureCount() const { return m_textures.size(); }
    bool outputSize(int& width, int& height) const;
    void render(const DrawList& list);
    bool readPixels(Pixels_t& out) const;
    bool savePng(const std::string& path) const;
    SDL_Renderer* sdlRenderer() const { return m_renderer; }

private:
    struct Texture_t {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    SDL_Renderer* m_renderer;
    bool m_software = false;
    std::map<TextureId, Texture_t> m_textures;
    TextureId m_nextId = 1;
};

}  // namespace engine::sdl
