#pragma once
// A layer filled with one colour (default: black at alpha 128, the dimmer behind popups).

#include "engine/nodes/Layer.h"

namespace engine {

class LayerColor : public Layer
{
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);

    std::string getDumpText() const override;
};

} // namespace engine
