/*
 * Builds Scale9Sprite nodes and routes their frame, size and inset properties to the sprite's
 * setters. Properties arrive one at a time, so the frame handler carries over the insets and size
 * already on the node. Names not matched here, and nodes of another type, go on to NodeLoader.
 */
#include "engine/layout/Scale9SpriteLoader.h"

#include "engine/ui/Control.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

Scale9SpriteLoader* Scale9SpriteLoader::loader()
{
    auto* l = new Scale9SpriteLoader();
    l->autorelease();
    return l;
}

Node* Scale9SpriteLoader::createNode(Node*, LayoutReader*)
{
    return Scale9Sprite::create();
}

void Scale9SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Scale9Sprite*>(node);
    if (n && std::strcmp(name, "spriteFrame") == 0)
    {
        if (value)
        {
            // The size is read before initWithSpriteFrame and set again after it, so changing the
            // picture of a sized sprite keeps its size. Without a texture or a positive width, the
            // size is whatever initWithSpriteFrame leaves.
            Size preferred = n->getPreferredSize();
            bool keep = preferred.width > 0 && n->getTexture();
            n->initWithSpriteFrame(value, n->getCapInsets());
            if (keep)
                n->setPreferredSize(preferred);
        }
    }
    else
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, value, reader);
}

void Scale9SpriteLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* name, const Size& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Scale9Sprite*>(node);
    // Both spellings are accepted as layout property names; dropping this one would send it to
    // NodeLoader instead of setting the size.
    if (n && std::strcmp(name, "preferedSize") == 0)
    {
        n->setPreferredSize(value);
    }
    else if (n && std::strcmp(name, "preferredSize") == 0)
    {
        n->setPreferredSize(value);
    }
    else if (n && std::strcmp(name, "contentSize") == 0)
    {
        // A plain "contentSize" also becomes the preferred size and does not reach NodeLoader. If
        // several of these names occur, the last one read wins.
        n->setPreferredSize(value);
    }
    else
        NodeLoader::onHandlePropTypeSize(node, parent, name, value, reader);
}

void Scale9SpriteLoader::onHandlePropTypeFloat(Node* node, Node* parent, const char* name, float value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Scale9Sprite*>(node);
    if (n && std::strcmp(name, "insetLeft") == 0)
    {
        n->setInsetLeft(value);
    }
    else if (n && std::strcmp(name, "insetTop") == 0)
    {
        n->setInsetTop(value);
    }
    else if (n && std::strcmp(name, "insetRight") == 0)
    {
        n->setInsetRight(value);
    }
    else if (n && std::strcmp(name, "insetBottom") == 0)
    {
        n->setInsetBottom(value);
    }
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

} // namespace engine
