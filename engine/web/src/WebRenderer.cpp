/*
 * Uploads straight-alpha textures to WebGL and draws a frame's command list with one shader
 * program. open() must succeed first, as it makes the context, program, buffers and white texture
 * that the other methods use. render() uploads the frame's vertices once, then clips each command,
 * picks its texture and sends its indices in slices small enough for 16 bits. Texture ids are the
 * renderer's own numbers, mapped to GL names, so callers never handle GL objects.
 */
#include "engine/web/WebRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include "engine/base/Log.h"

namespace engine::web {

namespace {

// Positions are in frame pixels from the top left, while clip space runs from -1 to 1 with y
// upwards, hence the negated y. In a frame 640 wide, x = 0 gives -1, 320 gives 0 and 640 gives 1.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_frame;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec2 clip = a_position / u_frame * 2.0 - 1.0;
    gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Returns 0 on failure, which is never a valid shader name, after logging the driver's message.
// The buffer starts zeroed and one byte is held back, so the text is terminated however long the
// message is.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        logError("web render: shader: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Without a context there is nothing to free and no GL call may be made. The context goes last
// because the deletions before it need it.
WebRenderer::~WebRenderer() {
    if (!m_context) return;
    for (auto& [id, tex] : m_textures) glDeleteTextures(1, &tex);
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    if (m_program) glDeleteProgram(m_program);
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(m_context));
}

bool WebRenderer::open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    // Tells the browser that the colours in the drawing buffer are not multiplied by alpha, in
    // keeping with the straight-alpha blending in render().
    attrs.premultipliedAlpha = false;
    attrs.preserveDrawingBuffer = true;  // screenshots read the last frame
    attrs.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(m_canvas, &attrs);
    if (ctx <= 0) {
        logError("web render: no WebGL context on %s", m_canvas);
        return false;
    }
    m_context = ctx;
    emscripten_webgl_make_context_current(ctx);

    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // Deleting an attached shader only marks it; GL keeps it until the program is deleted, so
    // nothing else has to remember these names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        logError("web render: the shaders do not link");
        return false;
    }
    m_attrPosition = glGetAttribLocation(m_program, "a_position");
    m_attrUv = glGetAttribLocation(m_program, "a_uv");
    m_attrColor = glGetAttribLocation(m_program, "a_color");
    m_uniformFrame = glGetUniformLocation(m_program, "u_frame");
    m_uniformTexture = glGetUniformLocation(m_program, "u_texture");
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);

    // One opaque white texel leaves the vertex colour unchanged when the fragment shader
    // multiplies them, so untextured shapes need no second program.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Rows must be tightly packed. At four bytes a pixel each row length is a multiple of 4, so the
// unpack alignment of 4 adds no padding.
TextureId WebRenderer::addTexture(const uint8_t* rgba, int width, int height) {
    if (!m_context || !rgba || width <= 0 || height <= 0) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // WebGL 1 samples textures of any size with clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    TextureId id = m_nextId++;
    // 0 means failure here and "no texture" in a draw command, so the counter skips it when it
    // wraps.
    if (m_nextId == 0) m_nextId = 1;
    m_textures[id] = tex;
    return id;
}

// An unknown or already released id is ignored, so releasing twice does no harm unless the id has
// been given out again.
void WebRenderer::release(TextureId id) {
    auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    glDeleteTextures(1, &it->second);
    m_textures.erase(it);
}

void WebRenderer::render(const DrawList& list) {
    if (!m_context || list.frameWidth <= 0 || list.frameHeight <= 0) return;
    glViewport(0, 0, list.frameWidth, list.frameHeight);
    // The scissor also limits glClear; with it off, the whole frame is cleared, including the area
    // outside the list's viewport.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(list.clearR / 255.0f, list.clearG / 255.0f, list.clearB / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (list.commands.empty()) return;

    glUseProgram(m_program);
    glUniform2f(m_uniformFrame, static_cast<float>(list.frameWidth), static_cast<float>(list.frameHeight));
    glUniform1i(m_uniformTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage is not multiplied by itself. Over the opaque
    // clear, a source alpha of 0.5 gives 0.5 + 1 * 0.5 = 1, and the frame stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(DrawVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // WebGL 1 has 32-bit indices only with an extension: frames use 16-bit ones per
    // command, rebased to the command's lowest vertex.
    const GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(m_attrPosition);
    glEnableVertexAttribArray(m_attrUv);
    glEnableVertexAttribArray(m_attrColor);

    // A viewport without a width stands for the whole frame.
    ClipRect viewport = list.viewport.w > 0 ? list.viewport : ClipRect{0, 0, list.frameWidth, list.frameHeight};
    glEnable(GL_SCISSOR_TEST);
    std::vector<uint16_t>& indices = m_indices;
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        // Clips count y from the top and glScissor from the bottom, so the rectangle is flipped:
        // with a frame height of 1000, y = 100 and h = 200 give a lower edge at 700.
        ClipRect clip = intersectClips(viewport, cmd.clip);
        if (clip.w <= 0 || clip.h <= 0) continue;
        // Commands are quads of a few hundred vertices at most; a larger one is drawn
        // in slices of whole triangles that each fit 16-bit indices.
        glScissor(clip.x, list.frameHeight - clip.y - clip.h, clip.w, clip.h);
        auto it = m_textures.find(cmd.texture);
        // Texture 0 and ids that are no longer in the map fall back to white, so such a command is
        // drawn in its plain vertex colours.
        glBindTexture(GL_TEXTURE_2D, cmd.texture != 0 && it != m_textures.end() ? it->second : m_white);
        uint32_t start = 0;
        while (start < cmd.indexCount) {
            // base and top are the lowest and highest vertex of the slice. Starting them at the
            // opposite extremes lets the first triangle set both.
            uint32_t base = UINT32_MAX, top = 0, count = 0;
            for (uint32_t i = start; i < cmd.indexCount; i += 3) {
                uint32_t tlo = base, thi = top;
                for (int k = 0; k < 3; ++k) {
                    uint32_t v = list.indices[cmd.firstIndex + i + k];
                    tlo = std::min(tlo, v);
                    thi = std::max(thi, v);
                }
                // The triangle that would stretch the range too far is left for the next slice,
                // and base and top are updated only after this test. With base 0, vertex 65535
                // still fits and 65536 starts a new slice.
                if (thi - tlo > 65535) break;
                base = tlo;
                top = thi;
                count += 3;
            }
            // A single triangle spanning more than 65535 vertices fits no slice. Leaving here ends
            // the command; otherwise start would never advance and the loop would not end.
            if (count == 0) break;
            indices.clear();
            for (uint32_t i = start; i < start + count; ++i) {
                indices.push_back(static_cast<uint16_t>(list.indices[cmd.firstIndex + i] - base));
            }
            // Moving the attribute pointers forward by base vertices makes up for the subtraction
            // above: with base 70000, index 70002 is sent as 2 and still reads vertex 70002. The
            // pointers are byte offsets into the bound vertex buffer, which therefore has to stay
            // bound throughout the loop.
            const char* first = reinterpret_cast<const char*>(static_cast<uintptr_t>(base) * stride);
            glVertexAttribPointer(m_attrPosition, 2, GL_FLOAT, GL_FALSE, stride, first + offsetof(DrawVertex, x));
            glVertexAttribPointer(m_attrUv, 2, GL_FLOAT, GL_FALSE, stride, first + offsetof(DrawVertex, u));
            glVertexAttribPointer(m_attrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, first + offsetof(DrawVertex, r));
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                         indices.data(), GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
            start += count;
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::web
