#pragma once
// System fonts for text labels: a font name is mapped to a face that renders
// Japanese, looked up by path through a fallback list, and opened once per size.
//
//   SystemFonts(resolve)        resolve turns a resource name into a path ("" when absent); may be empty
//   font(name, pixelSize)       the open face for a name at an em size in pixels; null when no face opens
//   faceFor(name)               which file and face index a name maps to (for logs and tests)
//   clear()                     close every open face
//
// Names: "Arial-BoldMT" and any name containing "Bold" map to the bold face; a name
// ending in .ttf/.ttc/.otf that resolves to a file is used as it is; everything else
// maps to the regular face. Faces are tried in order: Noto Sans CJK JP, IPA Gothic,
// Takao Gothic, VL Gothic, Motoya L Maruberi, DejaVu Sans (no Japanese: last resort).
// When no bold file exists the regular face is drawn with a synthesised bold style.

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class SystemFonts {
public:
    struct Face_t {
        std::string path;
        long index = 0;
        bool synthBold = false;
    };
    using Resolver = std::function<std::string(const std::string& name)>;

    explicit SystemFonts(Resolver resolve = {});
    ~SystemFonts();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    TTF_Font* font(const std::string& name, int pixelSize);
    Face_t faceFor(const std::string& name) const;
    void clear();

private:
    Resolver m_resolve;
    bool m_ttf = false;
    std::map<std::tuple<std::string, long, bool, int>, TTF_Font*> m_open;
};

}  // namespace engine::sdl
