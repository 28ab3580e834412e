/*
 * Cuts pictures to the shape of a mask image. The loader passes the mask path from the layout;
 * setTexture then has CreateMaskedSprite draw mask and picture into an off-screen target and shows
 * the result in place of the given texture. The path is read when a picture is set, so it has to
 * be there first.
 */
#include "blackjack/ui/widget/CBJProfilePicSprite.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "engine/base/BlendFunc.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace blackjack
{
namespace ui
{

const char* const PROPERTY_MASK_IMAGE_PATH = "MaskImgPath";

CBJProfilePicSprite::CBJProfilePicSprite() = default;

CBJProfilePicSprite::~CBJProfilePicSprite() = default;

CBJProfilePicSprite* CBJProfilePicSprite::create()
{
    auto* sprite = new CBJProfilePicSprite();
    // A sprite that fails to initialise is not yet in the autorelease pool, so it is deleted
    // directly.
    if (!sprite->init())
    {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void CBJProfilePicSprite::SetMaskImagePath(const std::string& path)
{
    // Only stores the path: a picture already on the sprite is not cut again.
    m_strMaskImagePath = path;
}

const std::string& CBJProfilePicSprite::GetMaskImagePath() const
{
    return m_strMaskImagePath;
}

std::string& CBJProfilePicSprite::GetMaskImagePath()
{
    return m_strMaskImagePath;
}

void CBJProfilePicSprite::setTexture(engine::Texture2D* texture)
{
    // With no picture, or no mask to cut it by, the texture goes straight to the base class. The
    // qualified call keeps this override from calling itself.
    if (!texture || m_strMaskImagePath.empty())
    {
        engine::Sprite::setTexture(texture);
        return;
    }
    engine::Sprite* picture = engine::Sprite::createWithTexture(texture);
    engine::Sprite* mask = engine::Sprite::create(m_strMaskImagePath);
    if (!picture || !mask)
    {
        // A mask that does not load leaves the picture uncut rather than blank.
        engine::Sprite::setTexture(texture);
        return;
    }
    engine::Texture2D* masked = CreateMaskedSprite(picture, mask);
    if (!masked)
    {
        engine::Sprite::setTexture(texture);
        return;
    }
    engine::Sprite::setTexture(masked);
    // Render targets come out upside down.
    setFlipY(true);
    // Gives back the reference that CreateMaskedSprite took for its caller, so it must come after
    // the sprite has been given the texture.
    masked->release();
}

engine::Texture2D* CBJProfilePicSprite::CreateMaskedSprite(engine::Sprite* picture, engine::Sprite* mask)
{
    if (!picture || !mask)
        return nullptr;
    const engine::Size pictureSize = picture->getContentSize();
    const engine::Size maskSize = mask->getContentSize();
    // The shorter side is scaled to the mask's width and the longer one overflows evenly around
    // the centre. A 200 by 100 picture on an unscaled 80 by 80 mask gets scale 0.8 and measures
    // 160 by 80, losing 40 at the left and right.
    const float side = pictureSize.width > pictureSize.height ? pictureSize.height : pictureSize.width;
    // A picture without width or height would make the scale below divide by zero.
    if (side <= 0)
        return nullptr;
    picture->setScale(mask->getScaleX() * maskSize.width / side);
    const engine::Point centre(mask->getScaleX() * maskSize.width * 0.5f, mask->getScaleY() * maskSize.height * 0.5f);
    picture->setPosition(centre);
    mask->setPosition(centre);
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(maskSize.width), static_cast<int>(maskSize.height));
    if (!target)
        return nullptr;
    // One and zero make the mask overwrite the target, so its alpha is stored there unmixed for
    // the picture's pass.
    engine::BlendFunc maskBlend;
    maskBlend.src = engine::kBlendOne;
    maskBlend.dst = engine::kBlendZero;
    mask->setBlendFunc(maskBlend);
    if (mask->getTexture())
        mask->getTexture()->setAliasTexParameters();
    // The picture keeps only the mask's alpha.
    engine::BlendFunc pictureBlend;
    // The picture is multiplied by the alpha already in the target and replaces what was drawn,
    // which is why the mask must be visited first.
    pictureBlend.src = engine::kBlendDstAlpha;
    pictureBlend.dst = engine::kBlendZero;
    picture->setBlendFunc(pictureBlend);
    target->begin();
    mask->visit();
    picture->visit();
    target->end();
    engine::Texture2D* texture = target->getSprite() ? target->getSprite()->getTexture() : nullptr;
    // The texture is reached through the render target; the extra reference keeps it alive once
    // the target is gone.
    if (texture)
        texture->retain();
    return texture;
}

CBJProfilePicSpriteLoader* CBJProfilePicSpriteLoader::loader()
{
    return QVTemplate::ui::Autoreleased(new CBJProfilePicSpriteLoader());
}

engine::Node* CBJProfilePicSpriteLoader::createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/)
{
    return CBJProfilePicSprite::create();
}

void CBJProfilePicSpriteLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                       const char* name, const char* value,
                                                       engine::LayoutReader* reader)
{
    auto* sprite = dynamic_cast<CBJProfilePicSprite*>(node);
    // A null value clears the mask path. Other properties, and nodes of another type, go to the
    // base loader.
    if (sprite && name && std::strcmp(name, PROPERTY_MASK_IMAGE_PATH) == 0)
        sprite->SetMaskImagePath(value ? value : "");
    else
        engine::SpriteLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

} // namespace ui
} // namespace blackjack
