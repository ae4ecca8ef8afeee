// SdlRenderer, SdlTextureLoader and SystemFonts drawing for real on the offscreen driver.

#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenWindow.h"

namespace {

using engine::DrawCommand;
using engine::DrawList;
using engine::DrawVertex;
using engine::TextureId;
using engine::sdl::SdlRenderer;

// The frame size is shared by the window and the draw lists, so pixels that can be probed run from
// (0,0) to (63,47). Changing it moves the bars and edges that the expected values below rely on.
constexpr int kW = 64, kH = 48;

// Appends an axis-aligned quad (two triangles) as one command.
void quad(DrawList& list, float x0, float y0, float x1, float y1, uint32_t rgba, TextureId tex = 0,
          engine::ClipRect clip = {}) {
    // Taken before the four corners go in, so the indices point at this quad's own vertices: a
    // second quad has base 4 and gets indices 4, 5, 6, 4, 6, 7.
    auto base = static_cast<uint32_t>(list.vertices.size());
    // Colours are packed red first and alpha last: 0x00ff0080 gives r 0, g 255, b 0, a 128.
    uint8_t r = uint8_t(rgba >> 24), g = uint8_t(rgba >> 16), b = uint8_t(rgba >> 8), a = uint8_t(rgba);
    // Corners go top left, top right, bottom right, bottom left, with texture coordinates spanning
    // the whole texture. Tests that overwrite u and v afterwards count on this order.
    list.vertices.push_back({x0, y0, 0, 0, r, g, b, a});
    list.vertices.push_back({x1, y0, 1, 0, r, g, b, a});
    list.vertices.push_back({x1, y1, 1, 1, r, g, b, a});
    list.vertices.push_back({x0, y1, 0, 1, r, g, b, a});
    DrawCommand cmd;
    cmd.texture = tex;
    cmd.clip = clip;
    // Must be read before the loop below appends, or the command would start after its own
    // indices.
    cmd.firstIndex = static_cast<uint32_t>(list.indices.size());
    cmd.indexCount = 6;
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
    list.commands.push_back(cmd);
}

// Gives an empty list of the window's size. The viewport and the clips keep their defaults, which
// mean no restriction.
DrawList frame(uint8_t r, uint8_t g, uint8_t b) {
    DrawList list;
    list.frameWidth = kW;
    list.frameHeight = kH;
    list.clearR = r;
    list.clearG = g;
    list.clearB = b;
    return list;
}

// Colour channels within 2 of each other; alpha is not compared (the frame's own alpha).
::testing::AssertionResult nearRgb(uint32_t got, uint32_t want) {
    // Stopping at shift 8 leaves the alpha byte out, which is why expected colours in the tables
    // can end in 00 even for opaque pixels.
    for (int shift : {24, 16, 8}) {
        int a = int((got >> shift) & 0xff), b = int((want >> shift) & 0xff);
        if (std::abs(a - b) > 2) {
            char text[64];
            std::snprintf(text, sizeof text, "got %08x, want %08x", got, want);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// GoogleTest builds a new fixture object for each test, so each starts with its own window and
// renderer and no textures left by another test.
class SdlRendererTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test draws with a window
    // that did not open.
    void SetUp() override { ASSERT_TRUE(m_win.ok()) << SDL_GetError(); }
    // Renders first and reads back second, so the returned pixels belong to this list. The check
    // is EXPECT because the ASSERT macros can only be used in functions returning void.
    SdlRenderer::Pixels_t draw(const DrawList& list) {
        m_win.renderer().render(list);
        SdlRenderer::Pixels_t px;
        EXPECT_TRUE(m_win.renderer().readPixels(px));
        return px;
    }
    fixtures::OffscreenWindow m_win{kW, kH};
};

// Each result follows source * alpha + background * (1 - alpha). For quarter white over grey,
// alpha is 64/255, so 255 * 64/255 + 100 * 191/255 is about 139, or 0x8b.
TEST_F(SdlRendererTest, SolidQuadsBlendWithStraightAlpha) {
    struct Case {
        const char* name;
        uint8_t clear[3];
        uint32_t colour;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"opaque red over blue", {0, 0, 255}, 0xff0000ff, 0xff000000},
        {"half green over black", {0, 0, 0}, 0x00ff0080, 0x00800000},
        {"quarter white over grey", {100, 100, 100}, 0xffffff40, 0x8b8b8b00},
        {"transparent leaves the background", {10, 20, 30}, 0xffffff00, 0x0a141e00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = frame(c.clear[0], c.clear[1], c.clear[2]);
        quad(list, 8, 8, 40, 40, c.colour);
        auto px = draw(list);
        EXPECT_TRUE(nearRgb(px.at(20, 20), c.expected));
        // The quad ends at 40, so (50, 44) must still show the clear colour, packed here in the
        // same byte order as the pixels.
        EXPECT_TRUE(nearRgb(px.at(50, 44), uint32_t(c.clear[0]) << 24 | uint32_t(c.clear[1]) << 16 |
                                                uint32_t(c.clear[2]) << 8))
            << "outside the quad";
    }
}

TEST_F(SdlRendererTest, TexturesAreSampledTintedAndClipped) {
    // 8 x 8 texture in 4 x 4 quarters: red, green / blue, half-transparent white.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    const struct {
        SDL_Rect r;
        uint8_t c[4];
    } quarters[] = {{{0, 0, 4, 4}, {255, 0, 0, 255}},
                    {{4, 0, 4, 4}, {0, 255, 0, 255}},
                    {{0, 4, 4, 4}, {0, 0, 255, 255}},
                    {{4, 4, 4, 4}, {255, 255, 255, 128}}};
    for (const auto& q : quarters) SDL_FillRect(s, &q.r, SDL_MapRGBA(s->format, q.c[0], q.c[1], q.c[2], q.c[3]));
    TextureId tex = m_win.renderer().addTexture(s);
    // Freed before the first draw, so the checks below also need the texture to hold its own copy
    // of the pixels.
    SDL_FreeSurface(s);
    // Id 0 is what quad() passes for an untextured command, so a real texture must never get it.
    ASSERT_NE(tex, 0u);
    int tw = 0, th = 0;
    EXPECT_TRUE(m_win.renderer().textureSize(tex, tw, th));
    EXPECT_EQ(tw, 8);
    EXPECT_EQ(th, 8);

    struct Case {
        const char* name;
        uint32_t tint;
        engine::ClipRect clip;
        int x, y;
        uint32_t expected;
    };
    // The quad covers (0,0)-(40,40); each quarter covers 20 x 20 pixels. Sample away from the seams.
    const std::vector<Case> cases = {
        {"top left quarter", 0xffffffff, {}, 5, 5, 0xff000000},
        {"top right quarter", 0xffffffff, {}, 35, 5, 0x00ff0000},
        {"bottom left quarter", 0xffffffff, {}, 5, 35, 0x0000ff00},
        {"half-transparent quarter over black", 0xffffffff, {}, 35, 35, 0x80808000},
        {"tint multiplies", 0x808080ff, {}, 5, 5, 0x80000000},
        {"vertex alpha multiplies texel alpha", 0xffffff80, {}, 35, 35, 0x40404000},
        {"clip keeps the inside", 0xffffffff, {0, 0, 20, 20}, 5, 5, 0xff000000},
        {"clip removes the outside", 0xffffffff, {0, 0, 20, 20}, 35, 5, 0x00000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = frame(0, 0, 0);
        // Texel, tint and vertex alpha multiply before blending. With texel alpha 128 and vertex
        // alpha 128, the result is 128 * 128 / 255, about 64, so white over black reads 0x40.
        quad(list, 0, 0, 40, 40, c.tint, tex, c.clip);
        auto px = draw(list);
        EXPECT_TRUE(nearRgb(px.at(c.x, c.y), c.expected));
    }

    // Texture turned by a quarter inside an axis-aligned box (atlas frames stored turned):
    // screen top left <- texture top right, top right <- bottom right, bottom left <- top left.
    DrawList turned = frame(0, 0, 0);
    quad(turned, 0, 0, 40, 40, 0xffffffff, tex);
    const float uvs[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};  // tl, tr, br, bl as quad() lays them out
    // The list holds one quad, so vertices 0 to 3 are its corners. Only the texture coordinates
    // change and the box on screen stays where it was.
    for (int i = 0; i < 4; ++i) {
        turned.vertices[static_cast<size_t>(i)].u = uvs[i][0];
        turned.vertices[static_cast<size_t>(i)].v = uvs[i][1];
    }
    auto px = draw(turned);  // the software rasteriser samples up to half a texel off: probe well inside
    // Here u falls as y grows and v grows with x. Pixel (8, 8) is a fifth of the way along both,
    // so u is about 0.8 and v about 0.2: the green top right quarter.
    EXPECT_TRUE(nearRgb(px.at(8, 8), 0x00ff0000));
    EXPECT_TRUE(nearRgb(px.at(32, 8), 0x80808000));
    EXPECT_TRUE(nearRgb(px.at(32, 32), 0x0000ff00));
    EXPECT_TRUE(nearRgb(px.at(8, 32), 0xff000000));

    m_win.renderer().release(tex);
    // Once released, the id must be unknown to the renderer, so the size query fails.
    EXPECT_FALSE(m_win.renderer().textureSize(tex, tw, th));
}

// Needs no window, because bleedIntoTransparent is static and works on the surface's memory alone.
TEST(SdlRendererBleed, TransparentTexelsTakeTheColourOfTheirVisibleNeighbours) {
    // A 6 x 3 atlas row: transparent black, then two sky texels, one half-transparent red
    // texel, then transparent black again. Drawn scaled, linear filtering mixes the
    // transparent texels next to a picture into its edge: they must carry its colour.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    // SDL_FillRect writes the alpha byte as given and does not blend, so these fills set exact
    // texels.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_Rect sky{1, 0, 2, 3}, red{3, 0, 1, 3};
    SDL_FillRect(s, &sky, SDL_MapRGBA(s->format, 139, 206, 230, 255));
    SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 128));
    SdlRenderer::bleedIntoTransparent(s);
    // Rows are stepped by pitch and not by width * 4, since SDL may pad them. Bytes are packed as
    // R, G, B, A, the memory order of RGBA32 on any byte order.
    auto texel = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    struct Case {
        const char* name;
        int x;
        uint32_t want;
    };
    // The comparison is exact and includes alpha. Column 5 stays black although its neighbour in
    // column 4 has just gained red: colour spreads one texel from visible ones and must not chain
    // through filled ones.
    const std::vector<Case> cases = {
        {"left of the sky: sky colour, still transparent", 0, 0x8bcee600},
        {"visible texels unchanged", 1, 0x8bcee6ff},
        {"visible texels unchanged", 2, 0x8bcee6ff},
        {"half-transparent texel unchanged", 3, 0xff000080},
        {"right of the red: red, still transparent", 4, 0xff000000},
        {"two texels away from anything: untouched", 5, 0x00000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int y = 0; y < 3; ++y) EXPECT_EQ(texel(c.x, y), c.want) << "x " << c.x << " y " << y;
    }
    SDL_FreeSurface(s);

    // Between two pictures the colour is the mean weighted by their alpha.
    SDL_Surface* m = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(m, nullptr);
    auto* px = static_cast<uint8_t*>(m->pixels);
    // Opaque red 200, then a fully transparent texel, then green 100 at alpha 85. A single row has
    // no padding to step over, so one copy of 12 bytes fills it.
    const uint8_t row[12] = {200, 0, 0, 255, 0, 0, 0, 0, 0, 100, 0, 85};
    std::memcpy(px, row, sizeof row);
    SdlRenderer::bleedIntoTransparent(m);
    EXPECT_EQ(px[4], 150);  // (200 * 255 + 0 * 85) / 340
    EXPECT_EQ(px[5], 25);   // (0 * 255 + 100 * 85) / 340
    // Only the colour is filled in. If alpha rose too, the gap between the pictures would become
    // visible.
    EXPECT_EQ(px[7], 0);
    SDL_FreeSurface(m);
}

TEST_F(SdlRendererTest, NothingIsDrawnInTheLetterBoxBars) {
    struct Case {
        const char* name;
        engine::ClipRect viewport, clip;
        int insideX, insideY;
        std::vector<std::pair<int, int>> outside;
    };
    // A quad larger than the frame, as a background that reaches past the design area.
    const std::vector<Case> cases = {
        {"bars left and right", {10, 0, 44, kH}, {}, 30, 20, {{9, 20}, {0, 0}, {54, 20}, {63, 47}}},
        {"a row above and below", {0, 1, kW, kH - 2}, {}, 30, 1, {{30, 0}, {0, 0}, {30, kH - 1}}},
        {"a node's clip within the viewport", {10, 0, 44, kH}, {0, 0, 20, 20}, 15, 10, {{9, 10}, {25, 10}}},
        {"no viewport: the whole frame", {}, {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = frame(0, 0, 0);
        // Rectangles are x, y, width, height: {10, 0, 44, 48} covers columns 10 to 53, so probes
        // at 9 and 54 are the first pixels in each bar.
        list.viewport = c.viewport;
        // The command's clip is cut down to the viewport. Clip {0, 0, 20, 20} leaves columns 10 to
        // 19, so (9, 10) fails on the viewport and (25, 10) on the clip.
        quad(list, -20, -20, float(kW + 20), float(kH + 20), 0xff0000ff, 0, c.clip);
        auto px = draw(list);
        EXPECT_TRUE(nearRgb(px.at(c.insideX, c.insideY), 0xff000000));
        for (auto [x, y] : c.outside) EXPECT_TRUE(nearRgb(px.at(x, y), 0)) << x << "," << y;
    }
    // A node clip wholly outside the viewport draws nothing at all.
    DrawList list = frame(0, 0, 0);
    list.viewport = {10, 0, 44, kH};
    // The clip ends at column 7 and the viewport starts at 10, so nothing is left. That empty
    // result must not be taken for the default clip, which means unrestricted; the probe at (30,
    // 20) would then turn red.
    quad(list, -20, -20, float(kW + 20), float(kH + 20), 0xff0000ff, 0, {0, 0, 8, 8});
    auto px = draw(list);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{7, 7}, std::pair{30, 20}}) EXPECT_TRUE(nearRgb(px.at(x, y), 0));
}

// Each bad command has its own area of the frame, so a probe there shows whether that command was
// dropped. The good one comes last to show that drawing carries on after the bad ones.
TEST_F(SdlRendererTest, BrokenCommandsAreSkipped) {
    DrawList list = frame(0, 0, 0);
    quad(list, 0, 0, 20, 20, 0xff0000ff, 9999);        // unknown texture
    quad(list, 20, 0, 40, 20, 0x00ff00ff);
    // This command starts at index 6, and the finished list holds 24 indices, so a run of 600 goes
    // far past the end.
    list.commands.back().indexCount = 600;            // past the end of the indices
    quad(list, 0, 20, 20, 40, 0x0000ffff);
    // Only the first of the six indices is broken, yet the probe at (10, 30) expects the quad to
    // leave no mark there.
    list.indices[list.commands.back().firstIndex] = 5000;  // index past the vertices
    quad(list, 40, 20, 60, 40, 0xffffffff);           // still drawn
    auto px = draw(list);
    EXPECT_TRUE(nearRgb(px.at(10, 10), 0));
    EXPECT_TRUE(nearRgb(px.at(30, 10), 0));
    EXPECT_TRUE(nearRgb(px.at(10, 30), 0));
    EXPECT_TRUE(nearRgb(px.at(50, 30), 0xffffff00));
}

TEST_F(SdlRendererTest, ScreenshotIsAPngOfTheFrame) {
    // A blue background with a yellow quad in one corner makes swapped channels or a flipped
    // picture show up in the two probes below.
    DrawList list = frame(0, 0, 128);
    quad(list, 0, 0, 32, 24, 0xffff00ff);
    auto px = draw(list);
    // The process id keeps test runs going on at the same time from writing to the same file.
    std::string path = (std::filesystem::temp_directory_path() / ("treeline-shot-" + std::to_string(::getpid()) +
                                                                  ".png")).string();
    // savePng is given no pixels, so the frame must have been drawn before this call.
    ASSERT_TRUE(m_win.renderer().savePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // IMG_Load picks a pixel format to suit the file. Converting to RGBA32 lets the lambda below
    // read four bytes per pixel in a known order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kW);
    EXPECT_EQ(rgba->h, kH);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    EXPECT_EQ(pixel(4, 4), 0xffff00ffu);
    // Unlike the nearRgb checks, this one is exact and covers alpha: the background must be saved
    // as fully opaque.
    EXPECT_EQ(pixel(60, 40), 0x000080ffu);
    SDL_FreeSurface(rgba);
    std::remove(path.c_str());
}

TEST_F(SdlRendererTest, SystemFontsRenderJapanese) {
    struct Case {
        const char* font;
        const char* text;
        bool bold;
    };
    const std::vector<Case> cases = {
        {"Arial-BoldMT", "通信中・・", true},
        {"Arial-BoldMT", "動画再生エラー", true},
        {"", "ランキング 100位", false},
        {"AnyOtherFont", "二行\nテキスト", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto face = m_win.fonts().faceFor(c.font);
        // Passes only where a font with CJK in its file path is installed, whatever font name was
        // asked for, including an empty or unknown one.
        EXPECT_NE(face.path.find("CJK"), std::string::npos) << face.path << ": the installed Japanese face";
        // Bold may come from a bold font file or be synthesised on a regular one. Names that are
        // not bold must get neither.
        EXPECT_EQ(face.path.find("Bold") != std::string::npos || face.synthBold, c.bold) << face.path;

        TTF_Font* f = m_win.fonts().font(c.font, 24);
        ASSERT_NE(f, nullptr);
        // Every character has a glyph of its own: no boxes.
        const char* p = c.text;
        while (*p) {
            Uint32 cp = 0;
            auto u = static_cast<unsigned char>(*p);
            // The lead byte of a UTF-8 character tells its length: below 0x80 one byte, below 0xE0
            // two, below 0xF0 three, otherwise four.
            int n = u < 0x80 ? 1 : u < 0xE0 ? 2 : u < 0xF0 ? 3 : 4;
            cp = n == 1 ? u : u & (0xFF >> (n + 1));
            // Each following byte adds six bits. For E9 80 9A, the lead gives 9, then 9 << 6 | 0
            // is 0x240, and 0x240 << 6 | 0x1A is 0x901A.
            for (int i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
            p += n;
            // Line breaks and spaces draw nothing, so they are not required to have a glyph.
            if (cp != '\n' && cp != ' ') {
                EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << "U+" << std::hex << cp;
            }
        }

        engine::TextureInfo info;
        ASSERT_TRUE(m_win.loader().renderText(c.font, 24, c.text, info));
        EXPECT_GT(info.width, 24);
        EXPECT_GE(info.height, 24);
        bool twoLines = std::string(c.text).find('\n') != std::string::npos;
        if (twoLines) {
            // Two lines must take up about two line skips, with two pixels of slack. A newline
            // drawn as part of a single line would come out too low.
            EXPECT_GE(info.height, 2 * TTF_FontLineSkip(f) - 2);
        }

        // Drawn white on black, the text leaves white and grey pixels and nothing coloured.
        DrawList list = frame(0, 0, 0);
        quad(list, 0, 0, float(std::min(info.width, kW)), float(std::min(info.height, kH)), 0xffffffff, info.id);
        // Text may be larger than the frame, so the quad is cut to fit and the right and bottom
        // texture coordinates are cut by the same share. That keeps one texel per pixel: for a
        // texture 160 wide, u ends at 64 / 160 = 0.4.
        list.vertices[1].u = list.vertices[2].u = float(std::min(info.width, kW)) / float(info.width);
        list.vertices[2].v = list.vertices[3].v = float(std::min(info.height, kH)) / float(info.height);
        auto px = draw(list);
        int lit = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                uint32_t v = px.at(x, y);
                // The shift drops alpha, so an opaque black background pixel does not count as
                // lit.
                if ((v >> 8) != 0) ++lit;
                EXPECT_EQ(v >> 24, (v >> 16) & 0xff);
            }
        }
        EXPECT_GT(lit, 20) << "glyph pixels in the frame";
        // Released on each pass, because the count at the end of the test must come back to zero.
        m_win.loader().release(info.id);
    }

    engine::TextureInfo empty;
    EXPECT_TRUE(m_win.loader().renderText("Arial-BoldMT", 20, "", empty)) << "an empty label still has a texture";
    EXPECT_EQ(empty.width, 1);
    m_win.loader().release(empty.id);
    // Textures made by the loader count in the renderer, so zero here shows that the releases
    // above reached it.
    EXPECT_EQ(m_win.renderer().textureCount(), 0u);
}

TEST_F(SdlRendererTest, ImagesLoadThroughTheLoader) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("treeline-img-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 5, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "ok.png").c_str()), 0);
    SDL_FreeSurface(s);
    {
        std::FILE* f = std::fopen((dir / "bad.png").c_str(), "wb");
        // Begins like the PNG signature but does not complete it, so the file can be opened and
        // yet not decoded. none.png covers the other failure, a file that does not exist.
        std::fputs("\x89PNG not really", f);
        std::fclose(f);
    }
    engine::StdFileService files(dir.string(), (dir / "w").string());
    engine::Services saved = engine::services();
    // The loader finds files through the global services, so they are pointed at the temporary
    // folder. The old set is copied first.
    engine::services().files = &files;
    struct Case {
        const char* name;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"ok.png", true}, {"bad.png", false}, {"none.png", false}}) {
        SCOPED_TRACE(c.name);
        engine::TextureInfo info;
        EXPECT_EQ(m_win.loader().loadImage(c.name, info), c.ok);
        if (c.ok) {
            EXPECT_EQ(info.width, 3);
            EXPECT_EQ(info.height, 5);
            m_win.loader().release(info.id);
        }
    }
    // Must happen before the local file service goes out of scope, or the global would keep a
    // dangling pointer. The checks after the swap are EXPECT, which carry on after a failure and
    // so still reach this line.
    engine::services() = saved;
    std::error_code ec;
    // The overload taking an error code does not throw, so trouble while cleaning up cannot fail
    // the test.
    fs::remove_all(dir, ec);
}

// The pipeline stores each picture in the smallest exact PNG form (8-bit palette with
// translucent entries, grey, grey with alpha, RGB or RGBA): every picture of the game
// loads through the loader at the size its header gives.
TEST(SdlRendererAssets, EveryPictureOfTheGameLoadsWhateverItsPngForm) {
    namespace fs = std::filesystem;
    fixtures::OffscreenWindow win(kW, kH);
    ASSERT_TRUE(win.ok()) << SDL_GetError();
    engine::StdFileService files(TREELINE_ASSET_DIR, "");
    // The ASSERTs below leave the function early, so a destructor puts the services back. It is
    // declared after the file service and is therefore destroyed before it, and its copy is made
    // before the pointer is swapped.
    struct Restore {
        engine::Services saved = engine::services();
        ~Restore() { engine::services() = saved; }
    } restore;
    engine::services().files = &files;
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(TREELINE_ASSET_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") pictures.push_back(entry.path());
    }
    // Directory iteration has no fixed order, so sorting makes failures come out in the same order
    // on each run.
    std::sort(pictures.begin(), pictures.end());
    // Without this, a wrong or empty asset folder would pass with nothing checked.
    ASSERT_FALSE(pictures.empty());
    for (const fs::path& picture : pictures) {
        // The loader is given a path relative to the asset folder, with forward slashes on every
        // platform.
        std::string name = fs::relative(picture, TREELINE_ASSET_DIR).generic_string();
        SCOPED_TRACE(name);
        // Enough of a PNG for the 8-byte signature, the IHDR chunk's length and type, then width
        // at byte 16, height at 20, bit depth at 24 and colour type at 25.
        unsigned char head[26] = {};
        std::FILE* f = std::fopen(picture.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        size_t got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        ASSERT_EQ(got, sizeof head);
        // PNG stores numbers with the highest byte first: 00 00 01 40 is 320. The bytes are
        // widened to unsigned before shifting, as a shift by 24 could overflow a signed int.
        auto big = [&](int at) {
            return int(uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 |
                       head[at + 3]);
        };
        // Adds the colour type to any failure message, so a PNG form that does not load can be
        // told from a single bad picture.
        SCOPED_TRACE("colour type " + std::to_string(head[25]));
        engine::TextureInfo info;
        ASSERT_TRUE(win.loader().loadImage(name, info));
        EXPECT_EQ(info.width, big(16));
        EXPECT_EQ(info.height, big(20));
        win.loader().release(info.id);
    }
    // Every picture was released in its own pass, so a count above zero means that loading or
    // releasing left a texture behind.
    EXPECT_EQ(win.renderer().textureCount(), 0u);
}

}  // namespace
