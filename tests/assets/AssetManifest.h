#pragma once
// The resources the game refers to by name, read from assets/manifest.txt
// (format described at the top of that file), grouped by the screen that
// loads them.
//
//   AssetManifest::load(path, out, error)   read and parse the manifest; false with a message
//   AssetManifest::parse(text, out, error)  parse manifest text
//   expandPattern(format, index)            one frame name of a printf pattern ("walk%d.png", 2)

#include <string>
#include <vector>

namespace treeline_assets {

struct AssetManifest {
    struct _tFont {
        std::string file;   // "Image/font/score.fnt"
        std::string chars;  // the characters its labels show (ASCII)
    };
    struct _tSound {
        std::string file;   // "Sound/hit.wav"
        bool loop = false;  // played looping: its end must join its start
    };
    struct _tScreen {
        std::string name;
        std::vector<std::string> atlases;  // property lists, in load order
        std::vector<std::string> frames;   // every frame it creates, patterns expanded
        std::vector<std::string> images;   // pictures loaded as files
        std::vector<_tFont> fonts;
        std::vector<_tSound> sounds;
    };

    std::vector<_tScreen> screens;

    static bool load(const std::string& path, AssetManifest& out, std::string& error);
    static bool parse(const std::string& text, AssetManifest& out, std::string& error);
};

std::string expandPattern(const std::string& format, int index);

}  // namespace treeline_assets
