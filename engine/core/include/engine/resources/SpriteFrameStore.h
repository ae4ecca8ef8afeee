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
//   clear()                             forget everything
//   lastError()                                      why the last load failed
//   count()                                          number of frames

#include <map>
#include <string>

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

private:
    struct _tEntry {
        IntrusivePtr<SpriteFrame> frame;
        std::string atlas;
    };
    bool load(const std::string& plist, const std::string* textureName);
    bool fail(const std::string& plist, const std::string& why);

    std::map<std::string, _tEntry> m_frames;
    std::string m_error;
};

}  // namespace engine
