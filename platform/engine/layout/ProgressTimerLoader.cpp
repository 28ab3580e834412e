/*
 * Builds ProgressTimer nodes and applies the properties read for them from a layout. createNode
 * makes the timer, then each handler receives one property by name and passes it to the matching
 * setter. A handler that doesn't know the name, or gets a node that is not a ProgressTimer, hands
 * the call unchanged to NodeLoader, which deals with the common properties.
 */
#include "engine/layout/ProgressTimerLoader.h"

#include "engine/ui/Control.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

// The result is autoreleased, so whoever keeps it must retain it, as
// NodeLoaderLibrary::registerNodeLoader does.
ProgressTimerLoader* ProgressTimerLoader::loader()
{
    auto* l = new ProgressTimerLoader();
    l->autorelease();
    return l;
}

Node* ProgressTimerLoader::createNode(Node*, LayoutReader*)
{
    // The timer starts with a plain sprite, which a later "spriteFrame" property replaces.
    return ProgressTimer::create(Sprite::create());
}

void ProgressTimerLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ProgressTimer*>(node);
    if (n && std::strcmp(name, "spriteFrame") == 0)
    {
        // A null frame leaves the current sprite in place. The name still counts as handled and
        // does not reach NodeLoader.
        if (value)
            n->setSprite(Sprite::createWithSpriteFrame(value));
    }
    else
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, value, reader);
}

void ProgressTimerLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* name, int value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ProgressTimer*>(node);
    if (n && std::strcmp(name, "type") == 0)
    {
        // Only 1 gives a bar; 0 and every other number, such as 7, fall back to radial.
        n->setType(value == 1 ? ProgressTimer::Type::Bar : ProgressTimer::Type::Radial);
    }
    else
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
}

void ProgressTimerLoader::onHandlePropTypeFloat(Node* node, Node* parent, const char* name, float value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ProgressTimer*>(node);
    if (n && std::strcmp(name, "percentage") == 0)
    {
        n->setPercentage(value);
    }
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ProgressTimerLoader::onHandlePropTypePoint(Node* node, Node* parent, const char* name, const Point& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ProgressTimer*>(node);
    // Both point properties are passed on as read, with no clamping or conversion here.
    if (n && std::strcmp(name, "midpoint") == 0)
    {
        n->setMidpoint(value);
    }
    else if (n && std::strcmp(name, "barChangeRate") == 0)
    {
        n->setBarChangeRate(value);
    }
    else
        NodeLoader::onHandlePropTypePoint(node, parent, name, value, reader);
}

void ProgressTimerLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ProgressTimer*>(node);
    if (n && std::strcmp(name, "reverseDirection") == 0)
    {
        n->setReverseDirection(value);
    }
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

} // namespace engine
