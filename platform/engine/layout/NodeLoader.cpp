/*
 * The end of the chain for every loader that derives from this one. Each handler compares the
 * property name with the few that any node understands and calls the matching setter; the rest go
 * through unhandled() to the reader. Both kind and name must match: "tag" is applied as an
 * integer, but the same name arriving as a float is reported. Handlers use the node without
 * checking it, so callers must pass a valid one.
 */
#include "engine/layout/NodeLoader.h"

#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

#include <cstring>

namespace engine {

NodeLoader* NodeLoader::loader()
{
    // Handed back under deferred release, so a caller that keeps the loader must retain it.
    auto* l = new NodeLoader();
    l->autorelease();
    return l;
}

Node* NodeLoader::createNode(Node*, LayoutReader*)
{
    return Node::create();
}

Node* NodeLoader::loadNode(Node* parent, LayoutReader* reader)
{
    // The virtual call lets a derived loader choose the class while callers keep one entry point.
    // No properties are applied here, and a null result is passed straight back.
    return createNode(parent, reader);
}

void NodeLoader::unhandled(Node* node, const char* name, const char* kind, LayoutReader* reader)
{
    // Without a reader the property is dropped silently, so handlers can run with a null one.
    if (reader)
        reader->reportUnhandledProperty(node, name, kind);
}

void NodeLoader::onHandlePropTypePosition(Node* node, Node*, const char* name, const Point& value,
                                          LayoutReader* reader)
{
    if (std::strcmp(name, "position") == 0)
        node->setPosition(value);
    else
        unhandled(node, name, "position", reader);
}

void NodeLoader::onHandlePropTypePoint(Node* node, Node*, const char* name, const Point& value, LayoutReader* reader)
{
    if (std::strcmp(name, "anchorPoint") == 0)
        node->setAnchorPoint(value);
    else
        unhandled(node, name, "point", reader);
}

void NodeLoader::onHandlePropTypeSize(Node* node, Node*, const char* name, const Size& value, LayoutReader* reader)
{
    if (std::strcmp(name, "contentSize") == 0)
        node->setContentSize(value);
    else
        unhandled(node, name, "size", reader);
}

void NodeLoader::onHandlePropTypeScaleLock(Node* node, Node*, const char* name, const Point& value,
                                           LayoutReader* reader)
{
    // One property carries both factors, x for width and y for height: a value of (2, 0.5) doubles
    // the width and halves the height.
    if (std::strcmp(name, "scale") == 0)
    {
        node->setScaleX(value.x);
        node->setScaleY(value.y);
    }
    else
        unhandled(node, name, "scaleLock", reader);
}

void NodeLoader::onHandlePropTypeFloat(Node* node, Node*, const char* name, float, LayoutReader* reader)
{
    // A plain node has no float property, so every name is reported; a derived loader overrides
    // this to accept its own.
    unhandled(node, name, "float", reader);
}

void NodeLoader::onHandlePropTypeFloatScale(Node* node, Node*, const char* name, float, LayoutReader* reader)
{
    unhandled(node, name, "floatScale", reader);
}

void NodeLoader::onHandlePropTypeDegrees(Node* node, Node*, const char* name, float value, LayoutReader* reader)
{
    if (std::strcmp(name, "rotation") == 0)
        node->setRotation(value);
    else
        unhandled(node, name, "degrees", reader);
}

void NodeLoader::onHandlePropTypeInteger(Node* node, Node*, const char* name, int value, LayoutReader* reader)
{
    if (std::strcmp(name, "tag") == 0)
        node->setTag(value);
    else
        unhandled(node, name, "integer", reader);
}

void NodeLoader::onHandlePropTypeIntegerLabeled(Node* node, Node*, const char* name, int, LayoutReader* reader)
{
    unhandled(node, name, "integerLabeled", reader);
}

void NodeLoader::onHandlePropTypeByte(Node* node, Node*, const char* name, unsigned char value, LayoutReader* reader)
{
    if (std::strcmp(name, "opacity") == 0)
        node->setOpacity(value);
    else
        unhandled(node, name, "byte", reader);
}

void NodeLoader::onHandlePropTypeCheck(Node* node, Node*, const char* name, bool value, LayoutReader* reader)
{
    // Derived loaders reach these names by passing on what they do not know: "visible" on a menu
    // item fails the "isEnabled" test in MenuItemLoader and is applied here.
    if (std::strcmp(name, "visible") == 0)
        node->setVisible(value);
    else if (std::strcmp(name, "ignoreAnchorPointForPosition") == 0)
        node->ignoreAnchorPointForPosition(value);
    else
        unhandled(node, name, "check", reader);
}

void NodeLoader::onHandlePropTypeColor3(Node* node, Node*, const char* name, const Color3B& value,
                                        LayoutReader* reader)
{
    if (std::strcmp(name, "color") == 0)
        node->setColor(value);
    else
        unhandled(node, name, "color3", reader);
}

void NodeLoader::onHandlePropTypeString(Node* node, Node*, const char* name, const char*, LayoutReader* reader)
{
    unhandled(node, name, "string", reader);
}

void NodeLoader::onHandlePropTypeFont(Node* node, Node*, const char* name, const char*, LayoutReader* reader)
{
    unhandled(node, name, "font", reader);
}

void NodeLoader::onHandlePropTypeSpriteFrame(Node* node, Node*, const char* name, SpriteFrame*, LayoutReader* reader)
{
    // Reported whether or not the picture loaded, since a plain node has nowhere to show it.
    unhandled(node, name, "spriteFrame", reader);
}

void NodeLoader::onHandlePropTypeBlock(Node* node, Node*, const char* name, const LayoutBlock&, LayoutReader* reader)
{
    unhandled(node, name, "block", reader);
}

void NodeLoader::onHandlePropTypeBlockControl(Node* node, Node*, const char* name, const LayoutBlock&,
                                              LayoutReader* reader)
{
    // Kept apart from the "block" kind, so a loader that accepts one does not thereby accept the
    // other.
    unhandled(node, name, "blockControl", reader);
}

} // namespace engine
