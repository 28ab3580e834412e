/*
 * Creates plain menu items and handles the two properties they add to a node: the callback and the
 * enabled flag. Anything else falls through to NodeLoader, which applies it or reports it.
 */
#include "engine/layout/MenuItemLoader.h"

#include "engine/ui/Control.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/MenuItem.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

MenuItemLoader* MenuItemLoader::loader()
{
    auto* l = new MenuItemLoader();
    l->autorelease();
    return l;
}

Node* MenuItemLoader::createNode(Node*, LayoutReader*)
{
    return MenuItem::create();
}

void MenuItemLoader::onHandlePropTypeBlock(Node* node, Node* parent, const char* name, const LayoutBlock& value, LayoutReader* reader)
{
    auto* n = dynamic_cast<MenuItem*>(node);
    if (n && std::strcmp(name, "block") == 0)
    {
        // The callback is only handed to the reader here, which binds it to a target later. This
        // branch needs a non-null reader.
        reader->addMenuCallback(n, value);
    }
    else
        NodeLoader::onHandlePropTypeBlock(node, parent, name, value, reader);
}

void MenuItemLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, LayoutReader* reader)
{
    auto* n = dynamic_cast<MenuItem*>(node);
    // The name differs from the menu's own "enabled"; a check called "enabled" on an item ends up
    // reported as unhandled.
    if (n && std::strcmp(name, "isEnabled") == 0)
    {
        n->setEnabled(value);
    }
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

} // namespace engine
