#pragma once
#include <string>

namespace engine {
class Animate;
}

namespace QVTemplate {
namespace utils {

// Frame animations for the engine, from numbered image files or from a sprite sheet. Render thread only.
// Each returns an autoreleased animate action, or null when there is no frame to show.
class CAnimationUtil
{
public:
    // fileFormat: a printf pattern with one integer conversion ("media/win_%02d.png"); any other
    // conversion makes the pattern unusable and gives null. Files that cannot be loaded are skipped.
    static engine::Animate* CreateAnimateWithMultiFile(std::string fileFormat, int first, int last, float delayPerFrame,
                                                       unsigned int loops, bool restoreOriginalFrame);
    static engine::Animate* CreateAnimateWithMultiFile(std::string fileFormat, int first, int last, float delayPerFrame);

    // The sheet is added to the sprite-frame cache; frames missing from it are skipped.
    static engine::Animate* CreateAnimateWithPlist(std::string plistFile, std::string frameFormat, int first, int last,
                                                   float delayPerFrame, unsigned int loops, bool restoreOriginalFrame);
    static engine::Animate* CreateAnimateWithPlist(std::string plistFile, std::string frameFormat, int first, int last,
                                                   float delayPerFrame);

    // The pattern with the number filled in; false when the pattern is not one integer conversion.
    static bool FormatFrameName(const std::string& format, int number, std::string& name);
};

} // namespace utils
} // namespace QVTemplate
