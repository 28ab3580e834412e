/*
 * Builds Sprite nodes and applies their picture and mirroring, leaving other properties to
 * NodeLoader.
 */
#include "engine/layout/SpriteLoader.h"

#include "engine/ui/Control.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

SpriteLoader* SpriteLoader::loader()
{
    auto* l = new SpriteLoader();
    l->autorelease();
    return l;
}

Node* SpriteLoader::createNode(Node*, LayoutReader*)
{
    return Sprite::create();
}

void SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Sprite*>(node);
    // The picture's property is "displayFrame" here, while the nine-slice and progress timer
    // loaders use "spriteFrame"; on a sprite that other name falls through to NodeLoader.
    if (n && std::strcmp(name, "displayFrame") == 0)
    {
        // With a null frame the sprite keeps what it shows, and the property still counts as
        // handled.
        if (value)
            n->setDisplayFrame(value);
    }
    else
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, value, reader);
}

void SpriteLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Sprite*>(node);
    // The two flips are separate properties, so setting one does not touch the other.
    if (n && std::strcmp(name, "flipX") == 0)
    {
        n->setFlipX(value);
    }
    else if (n && std::strcmp(name, "flipY") == 0)
    {
        n->setFlipY(value);
    }
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

} // namespace engine
