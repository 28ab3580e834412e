/*
 * Creates a ControlButton for a layout node and passes the node's properties to it, one handler
 * per kind of value. Each handler casts the node, compares the property name with those it knows
 * and calls the matching setter. A name it does not match goes to the ControlLoader handler for
 * the same kind, and so on up to NodeLoader. The suffix after the bar in a name picks the control
 * state the value is set for.
 */
#include "engine/layout/ControlButtonLoader.h"

#include "engine/ui/Control.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Label.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

// The creation reference goes to the autorelease pool, so a caller that wants to keep the loader
// must retain it.
ControlButtonLoader* ControlButtonLoader::loader()
{
    auto* l = new ControlButtonLoader();
    l->autorelease();
    return l;
}

// Both arguments go unused: LayoutReader adds the node to its parent later, once its properties
// and children are loaded.
Node* ControlButtonLoader::createNode(Node*, LayoutReader*)
{
    return ControlButton::create();
}

// The cast gives null for a node of another type, and the n tests then send the property to the
// base handler. A suffix outside 1 to 3, such as "title|4", goes the same way.
void ControlButtonLoader::onHandlePropTypeString(Node* node, Node* parent, const char* name, const char* value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ControlButton*>(node);
    if (n && std::strcmp(name, "title|1") == 0)
    {
        n->setTitleForState(value, Control::kStateNormal);
    }
    else if (n && std::strcmp(name, "title|2") == 0)
    {
        n->setTitleForState(value, Control::kStateHighlighted);
    }
    else if (n && std::strcmp(name, "title|3") == 0)
    {
        n->setTitleForState(value, Control::kStateDisabled);
    }
    else
        ControlLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

// value points into a string that LayoutReader keeps only for the length of this call.
void ControlButtonLoader::onHandlePropTypeFont(Node* node, Node* parent, const char* name, const char* value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ControlButton*>(node);
    if (n && std::strcmp(name, "titleTTF|1") == 0)
    {
        n->setTitleTTFForState(value, Control::kStateNormal);
    }
    else if (n && std::strcmp(name, "titleTTF|2") == 0)
    {
        n->setTitleTTFForState(value, Control::kStateHighlighted);
    }
    else if (n && std::strcmp(name, "titleTTF|3") == 0)
    {
        n->setTitleTTFForState(value, Control::kStateDisabled);
    }
    else
        ControlLoader::onHandlePropTypeFont(node, parent, name, value, reader);
}

// The entry ["titleTTFSize|2", "floatScale", 24] arrives here and sets size 24 for the highlighted
// state; under the kind "float" the same name would go to a different handler.
void ControlButtonLoader::onHandlePropTypeFloatScale(Node* node, Node* parent, const char* name, float value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ControlButton*>(node);
    if (n && std::strcmp(name, "titleTTFSize|1") == 0)
    {
        n->setTitleTTFSizeForState(value, Control::kStateNormal);
    }
    else if (n && std::strcmp(name, "titleTTFSize|2") == 0)
    {
        n->setTitleTTFSizeForState(value, Control::kStateHighlighted);
    }
    else if (n && std::strcmp(name, "titleTTFSize|3") == 0)
    {
        n->setTitleTTFSizeForState(value, Control::kStateDisabled);
    }
    else
        ControlLoader::onHandlePropTypeFloatScale(node, parent, name, value, reader);
}

void ControlButtonLoader::onHandlePropTypeColor3(Node* node, Node* parent, const char* name, const Color3B& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ControlButton*>(node);
    if (n && std::strcmp(name, "titleColor|1") == 0)
    {
        n->setTitleColorForState(value, Control::kStateNormal);
    }
    else if (n && std::strcmp(name, "titleColor|2") == 0)
    {
        n->setTitleColorForState(value, Control::kStateHighlighted);
    }
    else if (n && std::strcmp(name, "titleColor|3") == 0)
    {
        n->setTitleColorForState(value, Control::kStateDisabled);
    }
    else
        ControlLoader::onHandlePropTypeColor3(node, parent, name, value, reader);
}

// value is null when the file gives an empty name or the picture is missing. No setter is called
// then, but the name still counts as handled and does not reach the base.
void ControlButtonLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ControlButton*>(node);
    if (n && std::strcmp(name, "backgroundSpriteFrame|1") == 0)
    {
        if (value)
            n->setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrame(value), Control::kStateNormal);
    }
    else if (n && std::strcmp(name, "backgroundSpriteFrame|2") == 0)
    {
        if (value)
            n->setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrame(value), Control::kStateHighlighted);
    }
    else if (n && std::strcmp(name, "backgroundSpriteFrame|3") == 0)
    {
        if (value)
            n->setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrame(value), Control::kStateDisabled);
    }
    else
        ControlLoader::onHandlePropTypeSpriteFrame(node, parent, name, value, reader);
}

// Both spellings lead to the same setter, so if a file has both, the one listed later is applied
// last.
void ControlButtonLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* name, const Size& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ControlButton*>(node);
    if (n && std::strcmp(name, "preferedSize") == 0)
    {
        n->setPreferredSize(value);
    }
    else if (n && std::strcmp(name, "preferredSize") == 0)
    {
        n->setPreferredSize(value);
    }
    else
        ControlLoader::onHandlePropTypeSize(node, parent, name, value, reader);
}

// "enabled" and "selected" are not matched here; they reach the control through the base call.
void ControlButtonLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ControlButton*>(node);
    if (n && std::strcmp(name, "zoomOnTouchDown") == 0)
    {
        n->setZoomOnTouchDown(value);
    }
    else
        ControlLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void ControlButtonLoader::onHandlePropTypePoint(Node* node, Node* parent, const char* name, const Point& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<ControlButton*>(node);
    if (n && std::strcmp(name, "labelAnchorPoint") == 0)
    {
        // This sets the anchor of the title label, not that of the button.
        n->getTitleLabel()->setAnchorPoint(value);
    }
    else
        ControlLoader::onHandlePropTypePoint(node, parent, name, value, reader);
}

} // namespace engine
