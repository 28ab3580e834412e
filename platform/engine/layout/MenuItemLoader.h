#pragma once
// Layout loader: A plain menu item; "block" names its callback.

#include "engine/layout/NodeLoader.h"

namespace engine {

class MenuItemLoader : public NodeLoader
{
public:
    static MenuItemLoader* loader();
    const char* kindName() const override { return "MenuItem"; }
    void onHandlePropTypeBlock(Node* node, Node* parent, const char* name, const LayoutBlock& value,
        LayoutReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
