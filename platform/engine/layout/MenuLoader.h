#pragma once
// Layout loader: A menu; its position comes from the file (default (0, 0) here, not the window centre).

#include "engine/layout/LayerLoader.h"

namespace engine {

class MenuLoader : public LayerLoader
{
public:
    static MenuLoader* loader();
    const char* kindName() const override { return "Menu"; }
    void onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
