/*
 * Creates a Layer and sets whether it takes touches and at what priority; names not matched here
 * go on to NodeLoader.
 */
#include "engine/layout/LayerLoader.h"

#include "engine/ui/Control.h"
#include "engine/nodes/Layer.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

// The loader is handed over under deferred release; retain it to keep it.
LayerLoader* LayerLoader::loader()
{
    auto* l = new LayerLoader();
    l->autorelease();
    return l;
}

Node* LayerLoader::createNode(Node*, LayoutReader*)
{
    return Layer::create();
}

// Both spellings of the touch flag call the same setter, so when a file has both, the later entry
// is applied last.
void LayerLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Layer*>(node);
    if (n && std::strcmp(name, "touchEnabled") == 0)
    {
        n->setTouchEnabled(value);
    }
    else if (n && std::strcmp(name, "isTouchEnabled") == 0)
    {
        n->setTouchEnabled(value);
    }
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void LayerLoader::onHandlePropTypeInteger(Node* node, Node* parent, const char* name, int value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Layer*>(node);
    if (n && std::strcmp(name, "touchPriority") == 0)
    {
        n->setTouchPriority(value);
    }
    else
        NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

} // namespace engine
