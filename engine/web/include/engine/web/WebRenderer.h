#pragma once
// Draws the engine's draw list with WebGL 1 on the page's canvas, and keeps the
// textures it is given. One batch a draw command: the vertices and indices of a
// frame go to the GPU once, each command is one indexed draw with its texture and
// its clip (a scissor, inside the viewport). Blending is straight alpha,
// source-over, like the desktop renderer.
//
//   WebRenderer(canvasSelector)    nothing is made yet
//   open()                         the WebGL context, shaders and the white texture; false without WebGL
//   addTexture(rgba, w, h)         upload straight-alpha RGBA pixels (w*4 bytes a row); 0 on failure
//   release(id)                    free a texture
//   render(list)                   clear to the list's colour and draw it
//   textureCount()                 textures alive, for tests and checks

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::web {

class WebRenderer {
public:
    explicit WebRenderer(const char* canvasSelector) : m_canvas(canvasSelector) {}
    ~WebRenderer();
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    bool open();
    TextureId addTexture(const uint8_t* rgba, int width, int height);
    void release(TextureId id);
    void render(const DrawList& list);
    size_t textureCount() const { return m_textures.size(); }

private:
    const char* m_canvas;
    intptr_t m_context = 0;
    unsigned m_program = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    unsigned m_white = 0;
    int m_attrPosition = -1, m_attrUv = -1, m_attrColor = -1;
    int m_uniformFrame = -1, m_uniformTexture = -1;
    std::unordered_map<TextureId, unsigned> m_textures;
    TextureId m_nextId = 1;
    std::vector<uint16_t> m_indices;  // one slice of a command, kept between frames
};

}  // namespace engine::web
