#pragma once
// Sprite frames by name, loaded from atlases described by XML property lists
// (a "frames" dictionary and a "metadata" dictionary naming the texture; frame
// formats 0-3 of the common atlas packers). Frames remember the atlas they came
// from so an atlas can be removed as a whole.
//
//   SpriteFrameCache::shared()                       the process-wide cache
//   addSpriteFramesWithFile(plist)                   load an atlas; texture from its metadata,
//                                                    else the plist name ending in ".png"
//   addSpriteFramesWithFile(plist, textureName)      load with an explicit texture
//   removeSpriteFramesFromFile(plist)                forget the frames of an atlas
//   getSpriteFrameByName(name)                       a frame or null (a miss is logged)
//   addSpriteFrame(frame, name) / removeSpriteFrameByName(name)
//   removeSpriteFrames()                             forget everything
//   lastError()                                      why the last load failed
//   count()                                          number of frames

#include <map>
#include <string>

#include "engine/SpriteFrame.h"

namespace engine {

class PropertyList;

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureName);
    void removeSpriteFramesFromFile(const std::string& plist);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    const std::string& lastError() const { return m_error; }
    size_t count() const { return m_frames.size(); }

private:
    struct _tEntry {
        RefPtr<SpriteFrame> frame;
        std::string atlas;
    };
    bool load(const std::string& plist, const std::string* textureName);
    bool fail(const std::string& plist, const std::string& why);

    std::map<std::string, _tEntry> m_frames;
    std::string m_error;
};

}  // namespace engine
