/*
 * Helpers for putting a picture on a sprite, with a second picture to fall back on, and for
 * counting images in an asset folder, which is left to the asset manager.
 */
#include "QVTemplate/utils/CCommonUtil.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CAndroidAssetManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/media/TextureCache.h"

namespace QVTemplate {
namespace utils {

void CCommonUtil::SetSpriteTexture(engine::Sprite* sprite, const std::string& image, const std::string& fallbackImage)
{
    if (!sprite)
        return;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache->addImage(image);
    if (!texture)
        texture = cache->addImage(fallbackImage);
    // The sprite has not been touched yet, so returning here keeps its old picture. The log names
    // the first image only.
    if (!texture)
    {
        QVFramework::IQVLogger* logger =
            QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->GetQVLogger(
                QVFramework::IQVLogger::LOG_LEVEL_DEBUG);
        if (logger)
            logger->Log("CommonUtil", "SetSpriteTexture", QVFramework::IQVLogger::LOG_LEVEL_DEBUG,
                        "CCommonUtil::SetSpriteTexture fail, the image is %s", image.c_str());
        return;
    }
    sprite->setTexture(texture);
    // The size comes from the texture actually loaded, as the fallback may differ in size from the
    // wanted image.
    const engine::Size size = texture->getContentSize();
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
}

int CCommonUtil::GetImageCountInFolder(const std::string& folder, const std::string& namePart)
{
    return manager::CAndroidAssetManager::GetImageCountInFolder(folder, namePart);
}

} // namespace utils
} // namespace QVTemplate
