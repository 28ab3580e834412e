#pragma once
// An image on screen: a texture (or a rectangle of one). Its content size is the
// rectangle's size. A sprite without a texture draws nothing.

#include "engine/base/BlendFunc.h"
#include "engine/nodes/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node
{
public:
    static Sprite* create();
    // Null when the file cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Null clears the picture (the content size stays).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }
    virtual void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* displayFrame() const { return m_frame; }
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    // The path the sprite was made from, if any; the scene dump shows it.
    const std::string& getFileName() const { return m_file; }

    std::string getDumpText() const override;
    void draw() override;

protected:
    Texture2D* m_texture = nullptr;
    SpriteFrame* m_frame = nullptr;
    Rect m_rect;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend;
    std::string m_file;
};

} // namespace engine
