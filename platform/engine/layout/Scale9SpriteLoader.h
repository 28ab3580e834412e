/*
 * Declares the loader for nine-slice sprites, whose size and inset properties need their own
 * setters.
 */
#pragma once
// Layout loader: A nine-slice sprite: "spriteFrame", "preferedSize"/"preferredSize", insets.

#include "engine/layout/NodeLoader.h"

namespace engine {

class Scale9SpriteLoader : public NodeLoader
{
public:
    static Scale9SpriteLoader* loader();
    const char* kindName() const override { return "Scale9Sprite"; }
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value,
        LayoutReader* reader) override;
    // Also takes "contentSize", which for this node sets the preferred size.
    void onHandlePropTypeSize(Node* node, Node* parent, const char* name, const Size& value,
        LayoutReader* reader) override;
    // Takes the four insets, "insetLeft", "insetTop", "insetRight" and "insetBottom", one edge per
    // call.
    void onHandlePropTypeFloat(Node* node, Node* parent, const char* name, float value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
