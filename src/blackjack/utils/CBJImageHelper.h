#pragma once
#include <string>

namespace engine
{
class Sprite;
}

namespace blackjack
{
namespace utils
{

// Image paths of the table's chips, trophies, gifts and backgrounds, and the texture swap of
// the table layers.
class CBJImageHelper
{
public:
    // Colours 1 to 7; the empty text for any other.
    static std::string GetChipImage(int colour);
    static std::string GetTrophyImage(int id, bool dim);
    // The gift's still image (its first frame).
    static std::string GetGiftImage(long long itemId);
    // The gift's frame names, with one %d for the frame number.
    static std::string GetGiftImageForAnimation(long long itemId);
    static int GetNumberOfGiftImage(long long itemId);
    // One of the six table backgrounds for a room style.
    static std::string GetTableImage(int style);
    // A path that does not load leaves the sprite as it was.
    static void SpriteSetTexture(engine::Sprite* sprite, const std::string& path);

private:
    static std::string Folder();
    static std::string GiftFolder(long long itemId);
};

} // namespace utils
} // namespace blackjack
