#pragma once
// A nine-slice image: corners keep their size, edges and centre stretch to the preferred
// size. Headless it records the texture, the cap insets and the preferred size.

#include "engine/nodes/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node
{
public:
    static Scale9Sprite* create();
    // Null when the file cannot be loaded.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    ~Scale9Sprite() override;
    bool init() override;
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    virtual void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_preferred; }
    void setCapInsets(const Rect& insets) { m_insets = insets; }
    const Rect& getCapInsets() const { return m_insets; }
    void setInsetLeft(float v) { m_insets.origin.x = v; }
    void setInsetTop(float v) { m_insets.origin.y = v; }
    void setInsetRight(float v) { m_insets.size.width = v; }
    void setInsetBottom(float v) { m_insets.size.height = v; }
    const Size& getOriginalSize() const { return m_original; }
    Texture2D* getTexture() const { return m_texture; }
    const std::string& getFileName() const { return m_file; }
    void setContentSize(const Size& size) override;
    std::string getDumpText() const override { return m_file; }

private:
    Texture2D* m_texture = nullptr;
    std::string m_file;
    Rect m_insets;
    Size m_original;
    Size m_preferred;
};

} // namespace engine
