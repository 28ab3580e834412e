#pragma once
// Named sprite frames. A sheet is our own JSON file:
//   {"texture": "media/cards.png",
//    "frames": {"ace_spades.png": {"x": 0, "y": 0, "w": 80, "h": 120}, ...}}
// (frame rectangles in texture pixels, origin at the top-left as image editors give them).

#include <map>
#include <string>

namespace engine {

class SpriteFrame;

class SpriteFrameCache
{
public:
    static SpriteFrameCache* getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Number of frames added; 0 when the sheet or its texture cannot be read.
    size_t addSpriteFramesWithFile(const std::string& sheetPath);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();

private:
    SpriteFrameCache() = default;
    std::map<std::string, SpriteFrame*> m_frames;
};

} // namespace engine
