/*
 * Turns manifest text into a list of screens with the files and frames each one needs. load reads
 * the whole file into memory and hands it to parse, which goes line by line: a screen line opens a
 * new entry and the lines after it fill that entry. The first bad line ends the parse with its
 * number in the message.
 */
#include "AssetManifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace treeline_assets {

// format must hold exactly one int conversion: tree%02d.png with index 7 gives tree07.png. A
// result longer than 255 characters is cut.
std::string expandPattern(const std::string& format, int index) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format.c_str(), index);
    return buf;
}

bool AssetManifest::load(const std::string& path, AssetManifest& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), out, error);
}

bool AssetManifest::parse(const std::string& text, AssetManifest& out, std::string& error) {
    // The screens are reset here, but after a failure out still holds those read before the bad
    // line.
    out.screens.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++number;
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        std::string name;
        if (!(words >> name)) return fail("missing name after \"" + kind + "\"");
        if (kind == "screen") {
            out.screens.push_back(_tScreen{name, {}, {}, {}, {}, {}});
            continue;
        }
        if (out.screens.empty()) return fail("\"" + kind + "\" before the first screen");
        // Taken afresh for each entry, since adding a screen can move the vector's elements.
        _tScreen& s = out.screens.back();
        if (kind == "atlas") {
            s.atlases.push_back(name);
        } else if (kind == "frame") {
            s.frames.push_back(name);
        } else if (kind == "pattern") {
            int count = 0;
            // A count that cannot be read or is below 1 is refused; a count of 3 gives the indexes
            // 0, 1 and 2.
            if (!(words >> count) || count <= 0) return fail("pattern without a count");
            for (int i = 0; i < count; ++i) s.frames.push_back(expandPattern(name, i));
        } else if (kind == "image") {
            s.images.push_back(name);
        } else if (kind == "font") {
            std::string chars;
            // Reading stops at white space, and a missing word leaves chars empty.
            words >> chars;
            s.fonts.push_back({name, chars});
        } else if (kind == "sound") {
            std::string option;
            words >> option;
            s.sounds.push_back({name, option == "loop"});
        } else {
            return fail("unknown entry \"" + kind + "\"");
        }
    }
    if (out.screens.empty()) {
        error = "no screen";
        return false;
    }
    return true;
}

}  // namespace treeline_assets
