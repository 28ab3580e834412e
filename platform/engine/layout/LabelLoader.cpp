/*
 * Creates a Label and fills in its text, font, dimensions and alignment from layout properties.
 * LayoutReader picks the handler by the property's kind, and the handler picks the setter by its
 * name. Names not matched here go on to NodeLoader.
 */
#include "engine/layout/LabelLoader.h"

#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

// The loader comes back under deferred release, so retain it to keep it.
LabelLoader* LabelLoader::loader()
{
    auto* l = new LabelLoader();
    l->autorelease();
    return l;
}

Node* LabelLoader::createNode(Node*, LayoutReader*)
{
    return Label::create();
}

// The kinds "string" and "text" both arrive here; value is valid only during the call.
void LabelLoader::onHandlePropTypeString(Node* node, Node* parent, const char* name, const char* value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(name, "string") == 0)
    {
        n->setString(value);
    }
    else
        NodeLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void LabelLoader::onHandlePropTypeFont(Node* node, Node* parent, const char* name, const char* value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(name, "fontName") == 0)
    {
        n->setFontName(value);
    }
    else
        NodeLoader::onHandlePropTypeFont(node, parent, name, value, reader);
}

// The entry ["fontSize", "floatScale", 29] sets size 29, while the kind "float" would not reach
// this handler.
void LabelLoader::onHandlePropTypeFloatScale(Node* node, Node* parent, const char* name, float value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(name, "fontSize") == 0)
    {
        n->setFontSize(value);
    }
    else
        NodeLoader::onHandlePropTypeFloatScale(node, parent, name, value, reader);
}

void LabelLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* name, const Size& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(name, "dimensions") == 0)
    {
        n->setDimensions(value);
    }
    else
        NodeLoader::onHandlePropTypeSize(node, parent, name, value, reader);
}

// Only the kind "integerLabeled" leads here, so an alignment written as a plain "integer" is not
// matched by this loader.
void LabelLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* name, int value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Label*>(node);
    if (n && std::strcmp(name, "horizontalAlignment") == 0)
    {
        n->setHorizontalAlignment(value);
    }
    else if (n && std::strcmp(name, "verticalAlignment") == 0)
    {
        n->setVerticalAlignment(value);
    }
    else
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
}

} // namespace engine
