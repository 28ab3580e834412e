#pragma once
#include <string>

namespace engine {
class Sprite;
}

namespace QVTemplate {
namespace utils {

class CCommonUtil
{
public:
    // Shows image on the sprite, or fallbackImage when image cannot be loaded; the texture rectangle
    // covers the whole picture. Neither loading leaves the sprite as it was. Render thread only.
    static void SetSpriteTexture(engine::Sprite* sprite, const std::string& image, const std::string& fallbackImage);
    // The number of files in the asset folder whose names contain namePart, as the asset manager
    // counts them (0 for an empty or missing folder).
    static int GetImageCountInFolder(const std::string& folder, const std::string& namePart);
};

} // namespace utils
} // namespace QVTemplate
