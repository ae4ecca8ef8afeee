/*
 * Reads sprite atlases from property lists and keeps their frames by name. addAtlas goes through
 * load(), which parses the document, loads the texture and only then stores frames, so a failed
 * call leaves the stored ones as they were. Names share one table across atlases, and a later
 * frame replaces an earlier one of the same name. Each entry also records its plist, which
 * removeAtlas goes by. m_error holds the reason of the last failed load and is emptied when the
 * next begins.
 */
#include "engine/resources/SpriteFrameStore.h"

#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/TextureStore.h"

namespace engine {

namespace {

// Numbers of a geometry text such as "{{1,2},{3,4}}" or "{5,6}".
bool numbers(const PropertyList* v, size_t want, float* out) {
    if (!v || v->type() != PropertyList::Type::String) return false;
    std::string s = v->asString();
    const char* p = s.c_str();
    size_t n = 0;
    // Reads numbers and skips braces, commas and spaces without checking how they nest:
    // "{{1,2},{3,4}}" with want 4 gives 1, 2, 3, 4. Other characters fail the text.
    while (*p) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            double d = std::strtod(p, &end);
            if (end == p) return false;
            // Tested before the write, as out has room for want numbers only.
            if (n == want) return false;
            out[n++] = static_cast<float>(d);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return false;
        }
    }
    return n == want;
}

// Numbers written as strings are refused, and out is unchanged on failure.
bool number(const PropertyList* v, float& out) {
    if (!v) return false;
    if (v->type() != PropertyList::Type::Integer && v->type() != PropertyList::Type::Real) return false;
    out = static_cast<float>(v->asFloat());
    return true;
}

// Keeps the slash, so a file name can be appended directly: "ui/a.plist" gives "ui/".
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

template <class ParsedFrame>
bool parseFrame(const std::string& name, const PropertyList& f, int format, ParsedFrame& out,
                std::string& why) {
    out.name = name;
    float r[4] = {}, o[2] = {}, s[2] = {};
    if (format == 0) {
        float x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, ow = 0, oh = 0;
        if (!number(f.get("x"), x) || !number(f.get("y"), y) || !number(f.get("width"), w) ||
            !number(f.get("height"), h) || !number(f.get("offsetX"), ox) || !number(f.get("offsetY"), oy) ||
            !number(f.get("originalWidth"), ow) || !number(f.get("originalHeight"), oh)) {
            why = "frame \"" + name + "\" lacks a number of format 0";
            return false;
        }
        out.rect = Rect(x, y, w, h);
        out.offset = Vec2(ox, oy);
        // Only the original size loses its sign; a negative width or height of the rectangle is
        // still refused below.
        out.original = Size(std::abs(ow), std::abs(oh));
    } else if (format == 1 || format == 2) {
        if (!numbers(f.get("frame"), 4, r)) {
            why = "frame \"" + name + "\" has no valid \"frame\" rectangle";
            return false;
        }
        // The offset is optional. Both values are reset because numbers() may have stored the
        // first before it failed.
        if (!numbers(f.get("offset"), 2, o)) o[0] = o[1] = 0.0f;
        if (!numbers(f.get("sourceSize"), 2, s)) {
            // Without a source size the frame counts as untrimmed and takes the size of its
            // rectangle.
            s[0] = r[2];
            s[1] = r[3];
        }
        out.rect = Rect(r[0], r[1], r[2], r[3]);
        out.rotated = format == 2 && f.get("rotated") && f.get("rotated")->asBool();
        out.offset = Vec2(o[0], o[1]);
        out.original = Size(s[0], s[1]);
    } else if (format == 3) {
        if (!numbers(f.get("textureRect"), 4, r)) {
            why = "frame \"" + name + "\" has no valid \"textureRect\"";
            return false;
        }
        if (!numbers(f.get("spriteOffset"), 2, o)) o[0] = o[1] = 0.0f;
        if (!numbers(f.get("spriteSourceSize"), 2, s)) {
            s[0] = r[2];
            s[1] = r[3];
        }
        out.rect = Rect(r[0], r[1], r[2], r[3]);
        out.rotated = f.get("textureRotated") && f.get("textureRotated")->asBool();
        out.offset = Vec2(o[0], o[1]);
        out.original = Size(s[0], s[1]);
    } else {
        why = "unknown frame format " + std::to_string(format);
        return false;
    }
    if (out.rect.size.width < 0 || out.rect.size.height < 0) {
        why = "frame \"" + name + "\" has a negative size";
        return false;
    }
    return true;
}

}  // namespace

SpriteFrameStore& SpriteFrameStore::shared() {
    static SpriteFrameStore s_cache;
    return s_cache;
}

// The result is false in every case, so callers can report and leave in one return statement.
bool SpriteFrameStore::fail(const std::string& plist, const std::string& why) {
    m_error = "\"" + plist + "\": " + why;
    logWarning("SpriteFrameStore: %s", m_error.c_str());
    return false;
}

bool SpriteFrameStore::addAtlas(const std::string& plist) {
    return load(plist, nullptr);
}

bool SpriteFrameStore::addAtlas(const std::string& plist, const std::string& textureName) {
    return load(plist, &textureName);
}

bool SpriteFrameStore::load(const std::string& plist, const std::string* textureName) {
    m_error.clear();
    _tParsedAtlas fresh;
    const _tParsedAtlas* atlas = &fresh;
    // The second line break stands for "no texture name given", which keeps that case apart from
    // an empty name.
    const std::string key = plist + "\n" + (textureName ? *textureName : std::string("\n"));
    if (auto kept = m_parsed.find(key); kept != m_parsed.end()) {
        atlas = &kept->second;
    } else {
        if (!parse(plist, textureName, fresh)) return false;
        // The move empties fresh, so atlas must point at the kept copy from here on.
        if (m_keepParsed) atlas = &(m_parsed[key] = std::move(fresh));
    }
    // Asked for on every call, even when the parsed document was kept, since only names and
    // geometry are kept with it.
    IntrusivePtr<Texture> tex = TextureStore::shared().load(atlas->texture);
    if (!tex) return fail(plist, "cannot load its texture \"" + atlas->texture + "\"");

    for (const _tParsedFrame& pf : atlas->frames) {
        IntrusivePtr<SpriteFrame> frame =
            SpriteFrame::create(tex, pf.rect, pf.rotated, pf.offset, pf.original);
        // A replaced frame now belongs to this plist, so removing the earlier atlas no longer
        // removes it.
        if (frame) m_frames[pf.name] = {frame, plist};
    }
    return true;
}

bool SpriteFrameStore::parse(const std::string& plist, const std::string* textureName, _tParsedAtlas& out) {
    PropertyList doc;
    std::string error;
    if (!PropertyList::load(plist, doc, error)) {
        m_error = error;
        logWarning("SpriteFrameStore: %s", m_error.c_str());
        return false;
    }
    if (!doc.isDict()) return fail(plist, "the document is not a dictionary");
    const PropertyList* frames = doc.get("frames");
    if (!frames || !frames->isDict()) return fail(plist, "no \"frames\" dictionary");
    const PropertyList* meta = doc.get("metadata");
    int format = 0;
    if (meta && meta->get("format")) format = static_cast<int>(meta->get("format")->asInt());

    for (const std::string& name : frames->keys()) {
        const PropertyList* f = frames->get(name);
        if (!f || !f->isDict()) return fail(plist, "frame \"" + name + "\" is not a dictionary");
        _tParsedFrame pf;
        // One bad frame refuses the whole atlas.
        if (!parseFrame(name, *f, format, pf, error)) return fail(plist, error);
        out.frames.push_back(pf);
    }

    // A name given by the caller is used as it stands. Names from the metadata are taken relative
    // to the plist's directory, realTextureFileName first. With neither, the extension is swapped:
    // "ui/a.plist" gives "ui/a.png".
    if (textureName) {
        out.texture = *textureName;
    } else {
        std::string metaName;
        if (meta && meta->get("realTextureFileName")) metaName = meta->get("realTextureFileName")->asString();
        if (metaName.empty() && meta && meta->get("textureFileName"))
            metaName = meta->get("textureFileName")->asString();
        if (!metaName.empty()) {
            out.texture = directoryOf(plist) + metaName;
        } else {
            size_t dot = plist.find_last_of('.');
            out.texture = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
        }
    }
    return true;
}

void SpriteFrameStore::keepParsedAtlases(bool on) {
    m_keepParsed = on;
    // Frames already made are not touched; only the parsed documents go.
    if (!on) m_parsed.clear();
}

void SpriteFrameStore::removeAtlas(const std::string& plist) {
    std::erase_if(m_frames, [&plist](const auto& kv) { return kv.second.atlas == plist; });
}

// The pointer is borrowed: the store holds the reference, so a caller that keeps the frame must
// take its own. A missing name is logged, so ask contains() first where that is normal.
SpriteFrame* SpriteFrameStore::find(const std::string& name) const {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        logWarning("SpriteFrameStore: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second.frame.get();
}

bool SpriteFrameStore::contains(const std::string& name) const {
    return m_frames.count(name) != 0;
}

void SpriteFrameStore::add(IntrusivePtr<SpriteFrame> frame, const std::string& name) {
    // Stored without a plist name, so removing an atlas by its path leaves the frame in place.
    if (frame) m_frames[name] = {std::move(frame), std::string()};
}

void SpriteFrameStore::remove(const std::string& name) {
    m_frames.erase(name);
}

void SpriteFrameStore::clear() {
    m_frames.clear();
    // The next addAtlas reads its document again, even with keeping turned on.
    m_parsed.clear();
}

}  // namespace engine
