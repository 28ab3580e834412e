/*
 * Ties a rectangle to a texture and keeps that texture alive for as long as the frame exists.
 */
#include "engine/media/SpriteFrame.h"

#include "engine/media/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture)
        return nullptr;
    auto* f = new SpriteFrame();
    texture->retain();
    f->m_texture = texture;
    f->m_rect = rect;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture)
{
    // Checked here as well, because the texture's size is read before the other overload can test
    // for null.
    if (!texture)
        return nullptr;
    return createWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

SpriteFrame::~SpriteFrame()
{
    if (m_texture)
        m_texture->release();
}

} // namespace engine
