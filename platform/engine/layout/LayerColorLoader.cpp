/*
 * Creates a LayerColor and sets its colour and opacity; names not matched here go to LayerLoader
 * and from there to NodeLoader.
 */
#include "engine/layout/LayerColorLoader.h"

#include "engine/ui/Control.h"
#include "engine/nodes/LayerColor.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

// The pool holds the creation reference, so whoever keeps the loader must retain it.
LayerColorLoader* LayerColorLoader::loader()
{
    auto* l = new LayerColorLoader();
    l->autorelease();
    return l;
}

Node* LayerColorLoader::createNode(Node*, LayoutReader*)
{
    return LayerColor::create();
}

void LayerColorLoader::onHandlePropTypeColor3(Node* node, Node* parent, const char* name, const Color3B& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<LayerColor*>(node);
    if (n && std::strcmp(name, "color") == 0)
    {
        n->setColor(value);
    }
    else
        LayerLoader::onHandlePropTypeColor3(node, parent, name, value, reader);
}

// LayoutReader refuses numbers outside 0 to 255 before it calls this, so value needs no range
// check.
void LayerColorLoader::onHandlePropTypeByte(Node* node, Node* parent, const char* name, unsigned char value, LayoutReader* reader)
{
    auto* n = dynamic_cast<LayerColor*>(node);
    if (n && std::strcmp(name, "opacity") == 0)
    {
        n->setOpacity(value);
    }
    else
        LayerLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

} // namespace engine
