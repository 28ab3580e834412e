/*
 * Declares the loader for colour layers; the touch properties are inherited from LayerLoader, so
 * only two value kinds are overridden.
 */
#pragma once
// Layout loader: A colour layer (default black at alpha 128).

#include "engine/layout/LayerLoader.h"

namespace engine {

class LayerColorLoader : public LayerLoader
{
public:
    // Each call makes a new loader under deferred release.
    static LayerColorLoader* loader();
    const char* kindName() const override { return "LayerColor"; }
    void onHandlePropTypeColor3(Node* node, Node* parent, const char* name, const Color3B& value,
        LayoutReader* reader) override;
    void onHandlePropTypeByte(Node* node, Node* parent, const char* name, unsigned char value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
