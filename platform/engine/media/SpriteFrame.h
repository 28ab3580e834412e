#pragma once
// A rectangle of a texture (pixels) a sprite can show.

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Object
{
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    const Size& getOriginalSize() const { return m_rect.size; }

private:
    Texture2D* m_texture = nullptr;
    Rect m_rect;
};

} // namespace engine
