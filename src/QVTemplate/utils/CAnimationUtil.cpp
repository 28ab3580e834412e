/*
 * Builds engine animate actions from numbered frames. Both creation paths turn each number from
 * first to last into a name with FormatFrameName, collect the sprite frames found under those
 * names, either as image files or in a sprite sheet, and pass the list to MakeAnimate. Frames keep
 * their numeric order, and one that is missing shortens the sequence instead of leaving a gap.
 */
#include "QVTemplate/utils/CAnimationUtil.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/actions/motion/Animate.h"
#include "engine/media/Animation.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"

namespace QVTemplate {
namespace utils {

namespace {

// The engine's animation has no loop count: a count of n plays the frame list n times over.
engine::Animate* MakeAnimate(const std::vector<engine::SpriteFrame*>& frames, float delay, unsigned int loops,
                             bool restore)
{
    std::vector<engine::SpriteFrame*> played;
    // Zero loops counts as one pass. With 3 frames and loops of 2 the list holds 6 entries.
    const unsigned int passes = loops == 0 ? 1 : loops;
    for (unsigned int i = 0; i < passes; ++i)
        played.insert(played.end(), frames.begin(), frames.end());
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(played, delay);
    animation->setRestoreOriginalFrame(restore);
    return engine::Animate::create(animation);
}

} // namespace

// The pattern is checked before it reaches snprintf, which gets a single int: "%s" or a second
// conversion would read an argument that was not passed. For example "win_%02d.png" with 7 gives
// "win_07.png". On failure name is left unchanged.
bool CAnimationUtil::FormatFrameName(const std::string& format, int number, std::string& name)
{
    // Exactly one conversion of the form %[flags][width]d or i; "%%" is a literal percent sign.
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%')
            continue;
        size_t j = i + 1;
        if (j < format.size() && format[j] == '%')
        {
            // Skips the second percent sign, so that it isn't taken for the start of a conversion.
            i = j;
            continue;
        }
        while (j < format.size() && std::strchr("-+ 0#", format[j]))
            ++j;
        size_t widthDigits = 0;
        // At most three width digits are taken, which keeps the width at 999 or less and within
        // the buffer. In "%1000d" the fourth digit stands where 'd' is expected, and the pattern
        // is refused.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && widthDigits < 3)
        {
            ++j;
            ++widthDigits;
        }
        // Also refuses a lone '%' at the end, a precision such as "%.2d" and a length such as
        // "%ld".
        if (j >= format.size() || (format[j] != 'd' && format[j] != 'i'))
            return false;
        ++conversions;
        i = j;
    }
    // A pattern without a number is refused too, since it would give the same name for each frame.
    if (conversions != 1)
        return false;
    char buffer[1024];
    const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), number);
    // snprintf returns the length it needed, so a value of the buffer size or more means the name
    // was cut off.
    if (n < 0 || static_cast<size_t>(n) >= sizeof buffer)
        return false;
    name.assign(buffer, static_cast<size_t>(n));
    return true;
}

engine::Animate* CAnimationUtil::CreateAnimateWithMultiFile(std::string fileFormat, int first, int last,
                                                            float delayPerFrame, unsigned int loops,
                                                            bool restoreOriginalFrame)
{
    if (last < first)
        return nullptr;
    std::vector<engine::SpriteFrame*> frames;
    if (first >= 0)
    {
        for (int i = first; i <= last; ++i)
        {
            std::string file;
            // The pattern check does not depend on the number, so a refused pattern would be
            // refused for the next one as well.
            if (!FormatFrameName(fileFormat, i, file))
                break;
            if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file))
                frames.push_back(engine::SpriteFrame::createWithTexture(texture));
        }
    }
    return MakeAnimate(frames, delayPerFrame, loops, restoreOriginalFrame);
}

engine::Animate* CAnimationUtil::CreateAnimateWithMultiFile(std::string fileFormat, int first, int last,
                                                            float delayPerFrame)
{
    return CreateAnimateWithMultiFile(fileFormat, first, last, delayPerFrame, 1, false);
}

engine::Animate* CAnimationUtil::CreateAnimateWithPlist(std::string plistFile, std::string frameFormat, int first,
                                                        int last, float delayPerFrame, unsigned int loops,
                                                        bool restoreOriginalFrame)
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // The sheet has to be in the cache before the names are looked up below.
    cache->addSpriteFramesWithFile(plistFile);
    std::vector<engine::SpriteFrame*> frames;
    for (int i = first; i <= last; ++i)
    {
        std::string name;
        if (!FormatFrameName(frameFormat, i, name))
            break;
        if (engine::SpriteFrame* frame = cache->spriteFrameByName(name))
            frames.push_back(frame);
    }
    return MakeAnimate(frames, delayPerFrame, loops, restoreOriginalFrame);
}

engine::Animate* CAnimationUtil::CreateAnimateWithPlist(std::string plistFile, std::string frameFormat, int first,
                                                        int last, float delayPerFrame)
{
    return CreateAnimateWithPlist(plistFile, frameFormat, first, last, delayPerFrame, 1, false);
}

} // namespace utils
} // namespace QVTemplate
