#pragma once
// Sprite frames by name, read from atlas descriptions: Apple XML property
// lists of the usual texture-packer shape,
//   <plist><dict>
//     <key>frames</key><dict>
//       <key>a.png</key><dict> ...frame keys... </dict>
//     </dict>
//     <key>metadata</key><dict><key>textureFileName</key><string>x.png</string></dict>
//   </dict></plist>
// A frame's keys may be any of the three common styles: numbers x, y, width,
// height, offsetX, offsetY, originalWidth, originalHeight; or strings frame
// "{{x,y},{w,h}}", offset "{x,y}", rotated <true/>, sourceSize "{w,h}"; or
// textureRect, spriteOffset, textureRotated, spriteSourceSize.
// The texture is the one given, else the metadata's textureFileName (next to
// the plist), else the plist's name with ".png". A frame with unreadable keys
// is skipped; an unreadable file adds nothing. Main thread only.
#include <map>
#include <string>

#include "engine/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // True when the file was read and its texture loaded.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null when the name is unknown.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    SpriteFrame* getSpriteFrameByName(const std::string& name) const { return spriteFrameByName(name); }

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that this file added (and that no later file replaced).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    void removeAll() { removeSpriteFrames(); }
    size_t frameCount() const { return m_frames.size(); }

    ~SpriteFrameCache();

private:
    SpriteFrameCache() = default;
    bool addFromFile(const std::string& plist, const std::string& textureFile, Texture2D* texture);

    struct Entry {
        SpriteFrame* frame;  // retained
        std::string file;    // the plist that added it, empty when added directly
    };
    std::map<std::string, Entry> m_frames;
};

}  // namespace eng
