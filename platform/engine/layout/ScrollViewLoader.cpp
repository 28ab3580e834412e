/*
 * Builds ScrollView nodes and applies their sizes, direction and switches as the layout is read.
 * Each handler matches a property by name and calls one setter; anything else goes on to
 * NodeLoader. The size names need care, since they do not line up with the setters of the same
 * name.
 */
#include "engine/layout/ScrollViewLoader.h"

#include "engine/ui/Control.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

ScrollViewLoader* ScrollViewLoader::loader()
{
    auto* l = new ScrollViewLoader();
    l->autorelease();
    return l;
}

Node* ScrollViewLoader::createNode(Node*, LayoutReader*)
{
    return ScrollView::create();
}

void ScrollViewLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* name, const Size& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ScrollView*>(node);
    if (n && std::strcmp(name, "contentSize") == 0)
    {
        // The node's "contentSize" in a layout is the visible window, so it must not go to
        // setContentSize, which here takes the size of the container. A layout with contentSize
        // 200 x 100 and containerSize 200 x 500 gives a 200 x 100 view over a container 500 high.
        n->setViewSize(value);
    }
    else if (n && std::strcmp(name, "viewSize") == 0)
    {
        n->setViewSize(value);
    }
    else if (n && std::strcmp(name, "containerSize") == 0)
    {
        n->setContentSize(value);
    }
    else
        NodeLoader::onHandlePropTypeSize(node, parent, name, value, reader);
}

void ScrollViewLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* name, int value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ScrollView*>(node);
    if (n && std::strcmp(name, "direction") == 0)
    {
        // The number is cast as it is, so the values in layout files must match those of
        // ScrollView::Direction; reordering that enum would change the meaning of existing
        // layouts.
        n->setDirection(static_cast<ScrollView::Direction>(value));
    }
    else
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
}

void ScrollViewLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ScrollView*>(node);
    if (n && std::strcmp(name, "bounces") == 0)
    {
        n->setBounceable(value);
    }
    else if (n && std::strcmp(name, "clipsToBounds") == 0)
    {
        n->setClippingToBounds(value);
    }
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

} // namespace engine
