/*
 * Creates a plain Control, sets its enabled and selected flags, and hands a "ccControl" block back
 * to the reader as a callback to connect. Names not matched here go on to NodeLoader.
 */
#include "engine/layout/ControlLoader.h"

#include "engine/ui/Control.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

ControlLoader* ControlLoader::loader()
{
    auto* l = new ControlLoader();
    l->autorelease();
    return l;
}

Node* ControlLoader::createNode(Node*, LayoutReader*)
{
    return Control::create();
}

void ControlLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Control*>(node);
    if (n && std::strcmp(name, "enabled") == 0)
    {
        n->setEnabled(value);
    }
    else if (n && std::strcmp(name, "selected") == 0)
    {
        n->setSelected(value);
    }
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void ControlLoader::onHandlePropTypeBlockControl(Node* node, Node* parent, const char* name, const LayoutBlock& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Control*>(node);
    if (n && std::strcmp(name, "ccControl") == 0)
    {
        // The selector is only queued here; the reader resolves it in bind, once the control's
        // children are loaded and the nearest custom ancestor is at hand.
        reader->addControlCallback(n, value);
    }
    else
        NodeLoader::onHandlePropTypeBlockControl(node, parent, name, value, reader);
}

} // namespace engine
