#pragma once
// Layout loader: An image menu item: normal, selected and disabled pictures.

#include "engine/layout/MenuItemLoader.h"

namespace engine {

class MenuItemImageLoader : public MenuItemLoader
{
public:
    static MenuItemImageLoader* loader();
    const char* kindName() const override { return "MenuItemImage"; }
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
