#pragma once
// Makes one class of node from a layout file. loadNode creates the node (createNode) and
// the reader then hands it every property, in file order, to the handler of the
// property's kind. A derived loader handles its own property names and passes every
// other name to its base; what no loader handles is reported to the reader (the checker
// lists it). Loaders are counted objects, kept by the registry.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/layout/LayoutBlock.h"
#include "engine/base/Object.h"

#include <string>

namespace engine {

class LayoutReader;
class Node;
class SpriteFrame;

class NodeLoader : public Object
{
public:
    static NodeLoader* loader();

    // Creates the node (running its no-arg init); null on failure.
    virtual Node* loadNode(Node* parent, LayoutReader* reader);
    // The kind of node, for the checker and messages ("Node", "Layer", "Sprite", ...).
    virtual const char* kindName() const { return "Node"; }

    virtual void onHandlePropTypePosition(Node* node, Node* parent, const char* name, const Point& value,
                                          LayoutReader* reader);
    virtual void onHandlePropTypePoint(Node* node, Node* parent, const char* name, const Point& value,
                                       LayoutReader* reader);
    virtual void onHandlePropTypeSize(Node* node, Node* parent, const char* name, const Size& value,
                                      LayoutReader* reader);
    virtual void onHandlePropTypeScaleLock(Node* node, Node* parent, const char* name, const Point& value,
                                           LayoutReader* reader);
    virtual void onHandlePropTypeFloat(Node* node, Node* parent, const char* name, float value,
                                       LayoutReader* reader);
    virtual void onHandlePropTypeFloatScale(Node* node, Node* parent, const char* name, float value,
                                            LayoutReader* reader);
    virtual void onHandlePropTypeDegrees(Node* node, Node* parent, const char* name, float value,
                                         LayoutReader* reader);
    virtual void onHandlePropTypeInteger(Node* node, Node* parent, const char* name, int value,
                                         LayoutReader* reader);
    virtual void onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* name, int value,
                                                LayoutReader* reader);
    virtual void onHandlePropTypeByte(Node* node, Node* parent, const char* name, unsigned char value,
                                      LayoutReader* reader);
    virtual void onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
                                       LayoutReader* reader);
    virtual void onHandlePropTypeColor3(Node* node, Node* parent, const char* name, const Color3B& value,
                                        LayoutReader* reader);
    virtual void onHandlePropTypeString(Node* node, Node* parent, const char* name, const char* value,
                                        LayoutReader* reader);
    virtual void onHandlePropTypeFont(Node* node, Node* parent, const char* name, const char* value,
                                      LayoutReader* reader);
    // value is null when the file names a picture that cannot be loaded.
    virtual void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value,
                                             LayoutReader* reader);
    virtual void onHandlePropTypeBlock(Node* node, Node* parent, const char* name, const LayoutBlock& value,
                                       LayoutReader* reader);
    virtual void onHandlePropTypeBlockControl(Node* node, Node* parent, const char* name,
                                              const LayoutBlock& value, LayoutReader* reader);

protected:
    virtual Node* createNode(Node* parent, LayoutReader* reader);
    // Reports a property nobody handled.
    void unhandled(Node* node, const char* name, const char* kind, LayoutReader* reader);
};

} // namespace engine
