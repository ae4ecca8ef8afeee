#include "AssetCheck.h"

#include "SoundCheck.h"
#include "engine/BMFontConfiguration.h"
#include "engine/PropertyList.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace treeline_assets {

namespace {

using engine::services;

void checkAtlases(const AssetManifest::_tScreen& screen, std::vector<std::string>& problems) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    for (const std::string& atlas : screen.atlases) {
        engine::PropertyList plist;
        std::string error;
        if (!engine::PropertyList::load(services().files->fullPath(atlas), plist, error)) {
            problems.push_back("atlas " + atlas + ": " + error);
            continue;
        }
        const engine::PropertyList* frames = plist.get("frames");
        if (frames) {
            for (const std::string& name : frames->keys()) {
                if (cache.hasSpriteFrame(name)) problems.push_back("frame " + name + " of " + atlas + " is also in an earlier atlas");
            }
        }
        if (!cache.addSpriteFramesWithFile(atlas)) problems.push_back("atlas " + atlas + ": " + cache.lastError());
    }
    for (const std::string& name : screen.frames) {
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        if (!frame) {
            problems.push_back("no frame " + name);
            continue;
        }
        const engine::Rect& r = frame->getRectInPixels();
        engine::Texture2D* tex = frame->getTexture();
        if (!tex || r.getMinX() < 0 || r.getMinY() < 0 || r.getMaxX() > static_cast<float>(tex->getPixelsWide()) ||
            r.getMaxY() > static_cast<float>(tex->getPixelsHigh())) {
            problems.push_back("frame " + name + " lies outside its texture");
        }
    }
}

void checkFonts(const AssetManifest::_tScreen& screen, std::vector<std::string>& problems) {
    for (const AssetManifest::_tFont& font : screen.fonts) {
        std::string error;
        engine::RefPtr<engine::BMFontConfiguration> config = engine::BMFontConfiguration::load(font.file, error);
        if (!config) {
            problems.push_back("font " + font.file + ": " + error);
            continue;
        }
        for (char c : font.chars) {
            const engine::BMFontConfiguration::_tGlyph* g = config->getGlyph(static_cast<unsigned char>(c));
            if (!g) {
                problems.push_back("font " + font.file + " has no '" + std::string(1, c) + "'");
                continue;
            }
            engine::Texture2D* page = config->getPageTexture(static_cast<size_t>(g->page));
            if (!page || g->x < 0 || g->y < 0 || g->x + g->width > page->getPixelsWide() ||
                g->y + g->height > page->getPixelsHigh()) {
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
        bool wav = sound.file.size() > 4 && sound.file.compare(sound.file.size() - 4, 4, ".wav") == 0;
        if (!wav) {
            if (!checkMp3(bytes, error)) problems.push_back("sound " + sound.file + ": " + error);
            if (sound.loop) problems.push_back("sound " + sound.file + ": a looping sound must be a WAV");
            continue;
        }
        WavData data;
        if (!readWav(bytes, data, error)) {
            problems.push_back("sound " + sound.file + ": " + error);
            continue;
        }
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
        if (!engine::TextureCache::shared().addImage(image)) problems.push_back("no image " + image);
    }
    checkFonts(screen, problems);
    checkSounds(screen, problems);
    return problems;
}

}  // namespace treeline_assets
