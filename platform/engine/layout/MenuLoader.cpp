/*
 * Creates menus from a layout and handles their "enabled" flag, leaving other checks to
 * LayerLoader.
 */
#include "engine/layout/MenuLoader.h"

#include "engine/ui/Control.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Menu.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

MenuLoader* MenuLoader::loader()
{
    auto* l = new MenuLoader();
    l->autorelease();
    return l;
}

Node* MenuLoader::createNode(Node*, LayoutReader*)
{
    Menu* m = Menu::create();
    // Set at creation, before the reader applies the file's properties, so a "position" in the
    // file still replaces it.
    m->setPosition(0, 0);
    return m;
}

void MenuLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, LayoutReader* reader)
{
    auto* n = dynamic_cast<Menu*>(node);
    // The cast guards the setter: a node that is not a Menu takes the base path even when the name
    // matches.
    if (n && std::strcmp(name, "enabled") == 0)
    {
        n->setEnabled(value);
    }
    else
        LayerLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

} // namespace engine
