/*
 * Declares the loader for plain sprites, which adds a picture and two flip switches to what
 * NodeLoader handles.
 */
#pragma once
// Layout loader: A sprite; "displayFrame" names its picture.

#include "engine/layout/NodeLoader.h"

namespace engine {

class SpriteLoader : public NodeLoader
{
public:
    static SpriteLoader* loader();
    const char* kindName() const override { return "Sprite"; }
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value,
        LayoutReader* reader) override;
    // Takes "flipX" and "flipY"; other checks go to the base class.
    void onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
