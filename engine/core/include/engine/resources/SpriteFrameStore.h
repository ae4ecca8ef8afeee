#pragma once
// Sprite frames by name, loaded from atlases described by XML property lists
// (a "frames" dictionary and a "metadata" dictionary naming the texture; frame
// formats 0-3 of the common atlas packers). Frames remember the atlas they came
// from so an atlas can be removed as a whole.
//
//   SpriteFrameStore::shared()                       the process-wide cache
//   addAtlas(plist)                   load an atlas; texture from its metadata,
//                                                    else the plist name ending in ".png"
//   addAtlas(plist, textureName)      load with an explicit texture
//   removeAtlas(plist)                forget the frames of an atlas
//   find(name)                       a frame or null (a miss is logged)
//   add(frame, name) / remove(name)
//   clear()                             forget everything (the kept parses too)
//   keepParsedAtlases(on)             from now on keep what each atlas's file said after it is read,
//                                                    so that adding it again (after removeAtlas) reads
//                                                    no file; off by default, for a process that builds
//                                                    the same screens again and again (a replay worker).
//                                                    Off: the kept parses are dropped.
//   lastError()                                      why the last load failed
//   count()                                          number of frames

#include <map>
#include <string>
#include <vector>

#include "engine/resources/SpriteFrame.h"

namespace engine {

class PropertyList;

class SpriteFrameStore {
public:
    static SpriteFrameStore& shared();

    bool addAtlas(const std::string& plist);
    bool addAtlas(const std::string& plist, const std::string& textureName);
    void removeAtlas(const std::string& plist);
    SpriteFrame* find(const std::string& name) const;
    bool contains(const std::string& name) const;
    void add(IntrusivePtr<SpriteFrame> frame, const std::string& name);
    void remove(const std::string& name);
    void clear();
    const std::string& lastError() const { return m_error; }
    size_t count() const { return m_frames.size(); }
    void keepParsedAtlases(bool on);

private:
    struct _tEntry {
        IntrusivePtr<SpriteFrame> frame;
        std::string atlas;
    };
    struct _tParsedFrame {
        std::string name;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
    };
    struct _tParsedAtlas {
        std::string texture;
        std::vector<_tParsedFrame> frames;
    };
    bool load(const std::string& plist, const std::string* textureName);
    bool parse(const std::string& plist, const std::string* textureName, _tParsedAtlas& out);
    bool fail(const std::string& plist, const std::string& why);

    std::map<std::string, _tEntry> m_frames;
    bool m_keepParsed = false;
    std::map<std::string, _tParsedAtlas> m_parsed;  // by plist, then "\n" and the texture asked for
    std::string m_error;
};

}  // namespace engine
