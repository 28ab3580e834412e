/*
 * Creates image menu items from a layout and gives them their pictures. A sprite-frame property is
 * matched by name to the normal, selected or disabled picture; other names, and nodes of another
 * class, go on to MenuItemLoader.
 */
#include "engine/layout/MenuItemImageLoader.h"

#include "engine/ui/Control.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace engine {

MenuItemImageLoader* MenuItemImageLoader::loader()
{
    auto* l = new MenuItemImageLoader();
    l->autorelease();
    return l;
}

Node* MenuItemImageLoader::createNode(Node*, LayoutReader*)
{
    return MenuItemImage::create();
}

void MenuItemImageLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value, LayoutReader* reader)
{
    auto* n = dynamic_cast<MenuItemImage*>(node);
    // A null value, which means the picture could not be loaded, still counts as handled: it goes
    // to the setter unchanged and is not reported as an unhandled property.
    if (n && std::strcmp(name, "normalSpriteFrame") == 0)
    {
        n->setNormalSpriteFrame(value);
    }
    else if (n && std::strcmp(name, "selectedSpriteFrame") == 0)
    {
        n->setSelectedSpriteFrame(value);
    }
    else if (n && std::strcmp(name, "disabledSpriteFrame") == 0)
    {
        n->setDisabledSpriteFrame(value);
    }
    else
        MenuItemLoader::onHandlePropTypeSpriteFrame(node, parent, name, value, reader);
}

} // namespace engine
