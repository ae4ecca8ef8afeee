/*
 * Draws the engine's DrawLists through an SDL_Renderer and owns the textures they refer to by id.
 * addTexture uploads a surface and returns its id, with 0 meaning failure or no texture. render
 * clears the frame and then calls renderOver, which draws without clearing and so can put further
 * lists on top. readPixels and savePng read the result back from the current target.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/render/TexelBleed.h"

namespace engine::sdl {

// renderOver hands SDL a pointer to the r member of the first vertex as an SDL_Color array, so the
// four channels must be adjacent bytes in the order r, g, b, a.
static_assert(sizeof(SDL_Color) == 4, "vertex colours are passed to SDL as they are");
static_assert(offsetof(DrawVertex, g) == offsetof(DrawVertex, r) + 1 &&
                  offsetof(DrawVertex, b) == offsetof(DrawVertex, r) + 2 &&
                  offsetof(DrawVertex, a) == offsetof(DrawVertex, r) + 3,
              "DrawVertex colour must be laid out like SDL_Color");

// Packs a pixel as 0xRRGGBBAA: bytes 255, 128, 0, 255 give 0xFF8000FF. Outside the image the
// answer is 0, the same as for a fully transparent black pixel.
uint32_t SdlRenderer::Pixels_t::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

namespace {

// True when a triangle's texture runs across the screen turned by a quarter: moving
// along screen x changes v, not u (atlas frames stored turned, in an axis-aligned box).
bool quarterTurned(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    // Screen-space derivatives of u and v from the two edges out of a.
    float x1 = b.x - a.x, y1 = b.y - a.y, x2 = c.x - a.x, y2 = c.y - a.y;
    float det = x1 * y2 - x2 * y1;
    // A triangle without area has no gradients, and dividing by det would fail.
    if (det == 0.0f) return false;
    // Example: corners (0,0), (10,0), (0,10) with uv (0,0), (0,1), (1,0) give det 100, dudx and
    // dvdy 0, dudy and dvdx 0.1, so the texture is turned.
    float u1 = b.u - a.u, u2 = c.u - a.u, v1 = b.v - a.v, v2 = c.v - a.v;
    float dudx = (u1 * y2 - u2 * y1) / det, dudy = (u2 * x1 - u1 * x2) / det;
    float dvdx = (v1 * y2 - v2 * y1) / det, dvdy = (v2 * x1 - v1 * x2) / det;
    // Compares squares, so a gradient counts as zero when it is at most 1/10000 of the length of
    // all four together, whatever the texture's scale.
    auto tiny = [](float f, float ref) { return f * f <= 1e-8f * ref; };
    float ref = dudx * dudx + dudy * dudy + dvdx * dvdx + dvdy * dvdy;
    return ref > 0.0f && tiny(dudx, ref) && tiny(dvdy, ref);
}

// The part of a that lies in b; a width or height of 0 or less when they do not meet.
ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // The size is -1 rather than 0 because a clip width of 0 means "no clip" to renderOver, which
    // would then draw what should be hidden.
    if (x1 <= x0 || y1 <= y0) return ClipRect{x0, y0, -1, -1};
    return ClipRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Works in place and leaves surfaces of any other format, or ones that cannot be locked,
// unchanged.
void SdlRenderer::bleedIntoTransparent(SDL_Surface* rgba) {
    if (!rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32) return;
    if (SDL_LockSurface(rgba) != 0) return;
    engine::bleedIntoTransparent(static_cast<uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_UnlockSurface(rgba);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer) {
    SDL_RendererInfo info;
    // Remembered because renderOver has to split some draws for the software renderer.
    m_software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The SDL_Renderer is not destroyed here. It must still exist at this point, since destroying it
// frees its textures too.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, t] : m_textures) SDL_DestroyTexture(t.texture);
}

// The caller keeps ownership of surface: the pixels are converted into a copy, and only that copy
// is altered and freed.
TextureId SdlRenderer::addTexture(SDL_Surface* surface) {
    if (!m_renderer || !surface) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        logWarning("render: cannot convert an image: %s", SDL_GetError());
        return 0;
    }
    bleedIntoTransparent(rgba);
    // The copy has no blending of its own, so its alpha reaches the texture unchanged.
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             rgba->w, rgba->h);
    if (!texture || SDL_UpdateTexture(texture, nullptr, rgba->pixels, rgba->pitch) != 0) {
        logWarning("render: cannot create a %dx%d texture: %s", rgba->w, rgba->h, SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        SDL_FreeSurface(rgba);
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextureId id = m_nextId++;
    // On wrap-around 0 is skipped, as it stands for "no texture".
    if (m_nextId == 0) m_nextId = 1;
    m_textures[id] = Texture_t{texture, rgba->w, rgba->h};
    SDL_FreeSurface(rgba);
    return id;
}

void SdlRenderer::release(TextureId id) {
    auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    m_textures.erase(it);
}

// width and height are left as they were when the id is unknown.
bool SdlRenderer::textureSize(TextureId id, int& width, int& height) const {
    auto it = m_textures.find(id);
    if (it == m_textures.end()) return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

bool SdlRenderer::outputSize(int& width, int& height) const {
    return m_renderer && SDL_GetRendererOutputSize(m_renderer, &width, &height) == 0;
}

void SdlRenderer::render(const DrawList& list) {
    if (!m_renderer) return;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, list.clearR, list.clearG, list.clearB, 255);
    SDL_RenderClear(m_renderer);
    renderOver(list);
}

void SdlRenderer::renderOver(const DrawList& list) {
    if (!m_renderer) return;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

    const size_t vertexCount = list.vertices.size();
    if (vertexCount == 0) return;
    const DrawVertex* v = list.vertices.data();
    const int stride = static_cast<int>(sizeof(DrawVertex));
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        // Added as size_t so that two large 32-bit values do not wrap on a 64-bit build and pass
        // the test.
        if (static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size()) continue;
        SDL_Texture* texture = nullptr;
        if (cmd.texture != 0) {
            auto it = m_textures.find(cmd.texture);
            // A command whose texture has been released is skipped; drawn without one, it would
            // show as plain coloured triangles.
            if (it == m_textures.end()) continue;
            texture = it->second.texture;
        }
        if (cmd.clip.w != 0 && (cmd.clip.w < 0 || cmd.clip.h <= 0)) continue;  // an empty clip shows nothing
        // A clip width of 0 means unlimited, for the command and the viewport alike. With both
        // set, clip 0..100 and viewport 50..300 leave 50..100; with neither, the whole output is
        // open.
        ClipRect clip = cmd.clip.w != 0 ? cmd.clip : list.viewport;
        if (cmd.clip.w != 0 && list.viewport.w != 0) clip = intersect(cmd.clip, list.viewport);
        if (clip.w != 0 && (clip.w < 0 || clip.h <= 0)) continue;  // wholly in the letter-box bars
        if (clip.w > 0) {
            SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
            SDL_RenderSetClipRect(m_renderer, &r);
        } else {
            SDL_RenderSetClipRect(m_renderer, nullptr);
        }
        // SDL checks every index against the vertex count.
        const uint32_t* idx = list.indices.data() + cmd.firstIndex;
        auto submit = [&](const uint32_t* first, uint32_t count) {
            SDL_RenderGeometryRaw(m_renderer, texture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r),
                                  stride, &v->u, stride, static_cast<int>(vertexCount), first,
                                  static_cast<int>(count), static_cast<int>(sizeof(uint32_t)));
        };
        if (!m_software || !texture) {
            submit(idx, cmd.indexCount);
            continue;
        }
        // The software renderer draws a pair of triangles that makes an axis-aligned box
        // as one rectangle copy, which cannot turn the texture by a quarter; such
        // triangles go one at a time so they are rasterised as triangles.
        uint32_t runStart = 0;
        // Ordinary triangles gather in a run from runStart to t, and a turned one first flushes
        // that run, which keeps the drawing order. If only the triangle at 6 of 12 indices is
        // turned, the calls are 0..5, 6..8 and 9..11.
        for (uint32_t t = 0; t + 3 <= cmd.indexCount; t += 3) {
            // quarterTurned would read past the vertices, so the scan stops; the rest goes out
            // below, where SDL refuses it.
            if (idx[t] >= vertexCount || idx[t + 1] >= vertexCount || idx[t + 2] >= vertexCount) break;
            if (!quarterTurned(v[idx[t]], v[idx[t + 1]], v[idx[t + 2]])) continue;
            if (t > runStart) submit(idx + runStart, t - runStart);
            submit(idx + t, 3);
            runStart = t + 3;
        }
        if (runStart < cmd.indexCount) submit(idx + runStart, cmd.indexCount - runStart);
    }
    // Keeps the last command's clip from affecting later drawing by others.
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

// On a failed read, out may already have its size and buffer changed, so its content counts only
// when true is returned.
bool SdlRenderer::readPixels(Pixels_t& out) const {
    int w = 0, h = 0;
    if (!outputSize(w, h) || w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        logWarning("render: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::savePng(const std::string& path) const {
    Pixels_t px;
    if (!readPixels(px)) return false;
    for (size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;  // a screenshot is opaque
    // The surface borrows the buffer of px instead of copying it, so px has to outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.rgba.data(), px.width, px.height, 32, px.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) logWarning("render: cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine::sdl
