/*
 * Loads a texture from a file or a sprite frame and records the original size, the cap insets and
 * the preferred size. Both init paths end in the same state: texture retained, original and
 * preferred size equal, and the node's content size matching them. After that, setting either the
 * preferred or the content size changes both, so the two stay in step.
 */
#include "engine/nodes/Scale9Sprite.h"

#include "engine/media/SpriteFrame.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create()
{
    auto* s = new Scale9Sprite();
    s->init();
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file)
{
    return create(file, Rect(), Rect());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets)
{
    auto* s = new Scale9Sprite();
    if (!s->initWithFile(file, rect, capInsets))
    {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    auto* s = new Scale9Sprite();
    if (!s->initWithSpriteFrame(frame, capInsets))
    {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scale9Sprite::~Scale9Sprite()
{
    if (m_texture)
        m_texture->release();
}

// Sets the anchor only; a sprite made by the plain create has no texture until one of the other
// init methods runs.
bool Scale9Sprite::init()
{
    m_anchor = Point(0.5f, 0.5f);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets)
{
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t || !init())
        return false;
    // The new texture is retained before the old one is released, because a repeated init may get
    // the same texture back.
    t->retain();
    if (m_texture)
        m_texture->release();
    m_texture = t;
    m_file = file;
    m_insets = capInsets;
    // A rect without a positive width means the whole texture: on a 64x64 texture, a 30x20 rect
    // gives 30x20, while a zero-width one gives 64x64. The rect's origin is not stored.
    m_original = rect.size.width > 0 ? rect.size : t->getContentSize();
    m_preferred = m_original;
    Node::setContentSize(m_original);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame || !init())
        return false;
    frame->getTexture()->retain();
    if (m_texture)
        m_texture->release();
    m_texture = frame->getTexture();
    m_file = m_texture->getKey();
    m_insets = capInsets;
    m_original = frame->getRect().size;
    m_preferred = m_original;
    Node::setContentSize(m_original);
    return true;
}

void Scale9Sprite::setPreferredSize(const Size& size)
{
    m_preferred = size;
    Node::setContentSize(size);
}

// Overridden so that a resize through the Node interface also updates the preferred size.
void Scale9Sprite::setContentSize(const Size& size)
{
    m_preferred = size;
    Node::setContentSize(size);
}

} // namespace engine
