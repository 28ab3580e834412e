/*
 * Builds image paths from ids and puts a loaded image on a sprite. Chip, trophy and gift paths
 * start at the folder named in Config, while the table backgrounds have a fixed one. Building a
 * path does not check that the file exists; a missing image shows up only on loading.
 */
#include "blackjack/utils/CBJImageHelper.h"

#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "engine/nodes/Sprite.h"

#include <cstdio>

namespace blackjack
{
namespace utils
{

std::string CBJImageHelper::Folder()
{
    return "media/" + Config::s_strCommonImgFolderName;
}

std::string CBJImageHelper::GiftFolder(long long itemId)
{
    return Folder() + "/common/gift/" + std::to_string(itemId) + "/";
}

std::string CBJImageHelper::GetChipImage(int colour)
{
    if (colour < 1 || colour > 7)
        return std::string();
    return Folder() + "/common/coin/" + std::to_string(colour) + ".png";
}

std::string CBJImageHelper::GetTrophyImage(int id, bool dim)
{
    // The id names both folder and file: 12 dimmed ends in trophy/12/12_dim.png.
    const std::string name = std::to_string(id);
    return Folder() + "/common/trophy/" + name + "/" + name + (dim ? "_dim.png" : ".png");
}

std::string CBJImageHelper::GetGiftImage(long long itemId)
{
    return GiftFolder(itemId) + std::to_string(itemId) + "_1.png";
}

std::string CBJImageHelper::GetGiftImageForAnimation(long long itemId)
{
    return GiftFolder(itemId) + std::to_string(itemId) + "_%d.png";
}

int CBJImageHelper::GetNumberOfGiftImage(long long itemId)
{
    return QVTemplate::utils::CCommonUtil::GetImageCountInFolder(GiftFolder(itemId), ".png");
}

std::string CBJImageHelper::GetTableImage(int style)
{
    // C++ remainders go toward zero, as the styles' numbering expects.
    const int number = 151000 + ((style - 151000) % 1000) % 6;
    // Style 152007 is 1007 past the base; the remainders give 7 and then 1, so the file is
    // 151001.jpg. The number stays within five of 151000, so the path fits the buffer.
    char path[64];
    std::snprintf(path, sizeof(path), "media/BJInGame/4_in_game/table/%d.jpg", number);
    return path;
}

void CBJImageHelper::SpriteSetTexture(engine::Sprite* sprite, const std::string& path)
{
    if (!sprite || path.empty())
        return;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture)
        return;
    sprite->setTexture(texture);
    const engine::Size size = texture->getContentSize();
    // Resets the shown area to the whole new texture, so the sprite does not keep a rectangle
    // sized for its earlier image.
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
}

} // namespace utils
} // namespace blackjack
