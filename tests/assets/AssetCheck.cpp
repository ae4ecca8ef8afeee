/*
 * Checks that the assets a screen lists can be loaded and used, and returns every problem as a
 * line of text; an empty list means that none was found. The screen's atlases go into the shared
 * sprite frame store first, since the frames are then looked up there. Images, fonts and sounds
 * follow and do not depend on each other. A bad item adds its message and the checks move on to
 * the next one, so one run reports as much as it can.
 */
#include "AssetCheck.h"

#include "SoundCheck.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/resources/TextureStore.h"
#include "engine/services/Services.h"
#include "engine/text/BitmapFont.h"

namespace treeline_assets {

namespace {

using engine::services;

void checkAtlases(const AssetManifest::_tScreen& screen, std::vector<std::string>& problems) {
    engine::SpriteFrameStore& cache = engine::SpriteFrameStore::shared();
    for (const std::string& atlas : screen.atlases) {
        engine::PropertyList plist;
        std::string error;
        // The atlas is parsed separately before the store loads it. Once addAtlas has run, its own
        // names are in the store and a duplicate could no longer be told apart.
        if (!engine::PropertyList::load(services().files->fullPath(atlas), plist, error)) {
            problems.push_back("atlas " + atlas + ": " + error);
            continue;
        }
        const engine::PropertyList* frames = plist.get("frames");
        if (frames) {
            for (const std::string& name : frames->keys()) {
                // The store is shared, so a name left there by an earlier screen counts as a
                // duplicate too.
                if (cache.contains(name)) problems.push_back("frame " + name + " of " + atlas + " is also in an earlier atlas");
            }
        }
        if (!cache.addAtlas(atlas)) problems.push_back("atlas " + atlas + ": " + cache.lastError());
    }
    for (const std::string& name : screen.frames) {
        engine::SpriteFrame* frame = cache.find(name);
        if (!frame) {
            problems.push_back("no frame " + name);
            continue;
        }
        const engine::Rect& r = frame->getRectInPixels();
        engine::Texture* tex = frame->getTexture();
        // The far edges may equal the texture size: a frame ending at 1024 fits a texture 1024
        // pixels wide.
        if (!tex || r.getMinX() < 0 || r.getMinY() < 0 || r.getMaxX() > static_cast<float>(tex->getPixelWidth()) ||
            r.getMaxY() > static_cast<float>(tex->getPixelHeight())) {
            problems.push_back("frame " + name + " lies outside its texture");
        }
    }
}

void checkFonts(const AssetManifest::_tScreen& screen, std::vector<std::string>& problems) {
    for (const AssetManifest::_tFont& font : screen.fonts) {
        std::string error;
        engine::IntrusivePtr<engine::BitmapFont> config = engine::BitmapFont::load(font.file, error);
        if (!config) {
            problems.push_back("font " + font.file + ": " + error);
            continue;
        }
        for (char c : font.chars) {
            // Characters are looked up byte by byte. The cast keeps bytes above 127 from becoming
            // negative codes where char is signed.
            const engine::BitmapFont::_tGlyph* g = config->getGlyph(static_cast<unsigned char>(c));
            if (!g) {
                problems.push_back("font " + font.file + " has no '" + std::string(1, c) + "'");
                continue;
            }
            engine::Texture* page = config->getPageTexture(static_cast<size_t>(g->page));
            if (!page || g->x < 0 || g->y < 0 || g->x + g->width > page->getPixelWidth() ||
                g->y + g->height > page->getPixelHeight()) {
                problems.push_back("font " + font.file + ": '" + std::string(1, c) + "' lies outside its page");
            }
        }
    }
}

void checkSounds(const AssetManifest::_tScreen& screen, std::vector<std::string>& problems) {
    for (const AssetManifest::_tSound& sound : screen.sounds) {
        std::vector<uint8_t> bytes;
        if (!services().files->readFile(services().files->fullPath(sound.file), bytes)) {
            problems.push_back("no sound " + sound.file);
            continue;
        }
        std::string error;
        // The ending is compared with its case, and the name must be longer than the ending
        // itself. Everything else is checked as an MP3.
        bool wav = sound.file.size() > 4 && sound.file.compare(sound.file.size() - 4, 4, ".wav") == 0;
        if (!wav) {
            if (!checkMp3(bytes, error)) problems.push_back("sound " + sound.file + ": " + error);
            // This is reported even when the MP3 check passes, so one file can add two problems.
            if (sound.loop) problems.push_back("sound " + sound.file + ": a looping sound must be a WAV");
            continue;
        }
        WavData data;
        if (!readWav(bytes, data, error)) {
            problems.push_back("sound " + sound.file + ": " + error);
            continue;
        }
        // The jump at the loop point may be as large as the largest step within the sound, but no
        // larger.
        if (sound.loop && loopSeam(data.samples) > largestStep(data.samples)) {
            problems.push_back("sound " + sound.file + " clicks where it loops");
        }
    }
}

}  // namespace

std::vector<std::string> checkScreen(const AssetManifest::_tScreen& screen) {
    std::vector<std::string> problems;
    checkAtlases(screen, problems);
    for (const std::string& image : screen.images) {
        if (!engine::TextureStore::shared().load(image)) problems.push_back("no image " + image);
    }
    checkFonts(screen, problems);
    checkSounds(screen, problems);
    return problems;
}

}  // namespace treeline_assets
