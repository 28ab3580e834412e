#pragma once
// An off-screen target, headless: a texture of the given size and a sprite showing it
// (flipped in y, as render targets come out). Between begin() and end(), every sprite
// drawn (visit) is recorded with its texture, blend function and filtering, in order.

#include "engine/base/BlendFunc.h"
#include "engine/nodes/Node.h"

#include <string>
#include <vector>

namespace engine {

class Sprite;
class Texture2D;

class RenderTexture : public Node
{
public:
    struct Pass
    {
        const Sprite* sprite;
        std::string texture;
        BlendFunc blend;
        bool aliased;
        Point worldPosition;
        float scaleX;
        float scaleY;
    };

    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isRecording() const { return s_current == this; }
    Sprite* getSprite() const { return m_sprite; }
    const std::vector<Pass>& getPasses() const { return m_passes; }
    bool wasCleared() const { return m_cleared; }

    // The target being drawn into, if any (the sprite's draw reports to it).
    static RenderTexture* current() { return s_current; }
    void record(const Sprite* sprite);

private:
    static RenderTexture* s_current;
    RenderTexture* m_previous = nullptr;
    Sprite* m_sprite = nullptr;
    std::vector<Pass> m_passes;
    bool m_cleared = false;
};

} // namespace engine
