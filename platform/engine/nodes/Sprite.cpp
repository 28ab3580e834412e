/*
 * Creates sprites from files, textures or sprite frames, and reports drawn ones to the current
 * render target. The init methods form a chain: a file is resolved to a texture, a texture alone
 * gets a rectangle covering all of it, and the version taking both sets the anchor, the texture
 * and the rectangle. A sprite frame goes through that same step and is then stored as the
 * displayed frame. The sprite holds its own references to the texture and the frame.
 */
#include "engine/nodes/Sprite.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"

namespace engine {

namespace {
// Shared by the create methods: runs the given init on a new sprite, then autoreleases it on
// success or deletes it and returns null on failure.
template <class F>
Sprite* make(F init)
{
    auto* s = new Sprite();
    if (init(s))
    {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}
} // namespace

Sprite* Sprite::create()
{
    return make([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file)
{
    return make([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

// If the lookup gives null, initWithSpriteFrame refuses it and the result is null.
Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

Sprite::~Sprite()
{
    if (m_texture)
        m_texture->release();
    if (m_frame)
        m_frame->release();
}

bool Sprite::init()
{
    m_anchor = Point(0.5f, 0.5f);
    return true;
}

bool Sprite::initWithFile(const std::string& file)
{
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t)
        return false;
    // Remembered so that getDumpText can show the path instead of the texture's key.
    m_file = file;
    return initWithTexture(t);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (!texture)
        return false;
    return initWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture || !init())
        return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect()))
        return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture)
{
    // Retain first: if the same texture is set again, releasing it first could destroy it.
    if (texture)
        texture->retain();
    if (m_texture)
        m_texture->release();
    m_texture = texture;
}

// Also resizes the node: a 32x16 rectangle gives a 32x16 content size wherever it lies in the
// texture.
void Sprite::setTextureRect(const Rect& rect)
{
    m_rect = rect;
    setContentSize(rect.size);
}

// Replaces frame, texture and rectangle together, so the content size follows the new frame. Null
// is ignored and the current picture stays.
void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    frame->retain();
    if (m_frame)
        m_frame->release();
    m_frame = frame;
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    // Compares pointers: another frame object with the same texture and rectangle doesn't count.
    return frame && m_frame == frame;
}

void Sprite::draw()
{
    // Outside a begin and end pair there is no current target, and drawing has no effect.
    if (RenderTexture* target = RenderTexture::current())
        if (m_texture)
            target->record(this);
}

std::string Sprite::getDumpText() const
{
    if (!m_file.empty())
        return m_file;
    return m_texture ? m_texture->getKey() : std::string();
}

} // namespace engine
