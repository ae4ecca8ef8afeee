/*
 * Turns the command line into a RunnerOptions, accepting values as "--name value" or
 * "--name=value". parse() separates name and value first, then checks and stores them with the
 * help of toInt() and parseSize(). Arguments it does not recognise are collected in rest instead
 * of being refused.
 */
#include "engine/sdl/RunnerOptions.h"

#include <charconv>
#include <cstring>

namespace engine::sdl {

namespace {

// Succeeds only if the whole string is a number that fits: "12" passes, while "", "12px" and "+5"
// fail.
bool toInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Splits at the first x: "640x1136" gives 640 and 1136, while "1x2x3" fails because "2x3" is not a
// number. w and h may have been written even when it returns false.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    return toInt(s.substr(0, x), w) && toInt(s.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

const char* RunnerOptions::usage() {
    return "  --window WxH       window size in pixels (default 640x1136, shrunk to fit the display)\n"
           "  --fullscreen       start fullscreen (F11 toggles)\n"
           "  --screenshot FILE  write a frame as PNG and quit (with --frames N: frame N)\n"
           "  --frames N         run N frames, then quit\n"
           "  --data-dir DIR     where the game keeps its files\n"
           "  --assets DIR       where the game's resources are\n"
           "  --no-vsync         do not wait for the display\n";
}

// Stops at the first bad value with a message in error; out then keeps whatever was stored before
// it.
bool RunnerOptions::parse(int argc, const char* const* argv, RunnerOptions& out, std::string& error) {
    static const char* const kWithValue[] = {"--window", "--screenshot", "--frames", "--data-dir", "--assets"};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string name = arg, value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--data-dir=a=b" yields the value "a=b". Arguments
        // without the leading dashes are left whole.
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        bool needsValue = false;
        for (const char* known : kWithValue) needsValue = needsValue || name == known;
        if (needsValue && !inlineValue) {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            // The next argument is taken as it is, even if it starts with "--", and the loop skips
            // it.
            value = argv[++i];
        }
        if (name == "--window") {
            if (!parseSize(value, out.windowWidth, out.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT in pixels, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--screenshot") {
            if (value.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            out.screenshotPath = value;
        } else if (name == "--frames") {
            if (!toInt(value, out.frames) || out.frames < 1) {
                error = "--frames wants a whole number of at least 1, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--data-dir") {
            if (value.empty()) {
                error = "--data-dir needs a directory";
                return false;
            }
            out.dataDir = value;
        } else if (name == "--assets") {
            if (value.empty()) {
                error = "--assets needs a directory";
                return false;
            }
            // The two switches below are compared with the full argument, so "--fullscreen=1" does
            // not match and ends up in rest.
            out.assetRoot = value;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--no-vsync") {
            out.vsync = false;
        } else {
            out.rest.push_back(arg);
        }
    }
    // A screenshot needs a counted run, so without --frames the first frame is the one written. A
    // count of 0 means running until quit.
    if (!out.screenshotPath.empty() && out.frames == 0) out.frames = 1;
    return true;
}

}  // namespace engine::sdl
