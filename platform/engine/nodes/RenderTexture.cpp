/*
 * Creates a texture with a sprite showing it, and keeps a static pointer to the target now
 * recording. Each target remembers the one it displaced, so begin and end pairs can nest: the
 * inner end makes the outer target current again. While a target is current, Sprite::draw passes
 * sprites to record.
 */
#include "engine/nodes/RenderTexture.h"

#include "engine/nodes/Sprite.h"
#include "engine/media/Texture2D.h"

namespace engine {

RenderTexture* RenderTexture::s_current = nullptr;

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* r = new RenderTexture();
    if (!r->initWithSize(width, height))
    {
        delete r;
        return nullptr;
    }
    r->autorelease();
    return r;
}

RenderTexture::~RenderTexture()
{
    // A target destroyed while recording must not stay reachable through the static pointer.
    if (s_current == this)
        s_current = m_previous;
    if (m_sprite)
        m_sprite->release();
}

bool RenderTexture::initWithSize(int width, int height)
{
    Texture2D* t = Texture2D::create(width, height, "render-texture");
    if (!t || !init())
        return false;
    m_sprite = Sprite::createWithTexture(t);
    // Own reference, beside the child list, so m_sprite stays valid until the destructor releases
    // it.
    m_sprite->retain();
    m_sprite->setFlipY(true);
    addChildDirect(m_sprite, 0, kInvalidTag);
    setContentSize(t->getContentSize());
    return true;
}

void RenderTexture::begin()
{
    // Beginning again on the current target must do nothing: m_previous would otherwise point to
    // this object and end could not restore the outer target.
    if (s_current == this)
        return;
    m_previous = s_current;
    s_current = this;
    m_passes.clear();
}

// The colour is ignored; only the fact that a clear was asked for is kept.
void RenderTexture::beginWithClear(float, float, float, float)
{
    begin();
    m_cleared = true;
}

void RenderTexture::end()
{
    if (s_current == this)
        s_current = m_previous;
    m_previous = nullptr;
}

// Position, scale and texture key are copied at draw time, so later changes to the sprite don't
// alter the pass. The sprite pointer itself is not retained.
void RenderTexture::record(const Sprite* sprite)
{
    Texture2D* t = sprite->getTexture();
    m_passes.push_back({sprite, t ? t->getKey() : std::string(), sprite->getBlendFunc(), t && t->isAliased(),
                        sprite->convertToWorldSpaceAR(Point()), sprite->getScaleX(), sprite->getScaleY()});
}

} // namespace engine
