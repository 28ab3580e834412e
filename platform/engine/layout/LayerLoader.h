/*
 * Declares the loader for layers, which is also the base that LayerColorLoader falls back to for
 * names it does not know.
 */
#pragma once
// Layout loader: A full-window layer.

#include "engine/layout/NodeLoader.h"

namespace engine {

class LayerLoader : public NodeLoader
{
public:
    // Each call makes a new loader under deferred release.
    static LayerLoader* loader();
    const char* kindName() const override { return "Layer"; }
    void onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
        LayoutReader* reader) override;
    void onHandlePropTypeInteger(Node* node, Node* parent, const char* name, int value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
