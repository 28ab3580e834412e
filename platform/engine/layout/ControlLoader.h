#pragma once
// Layout loader: A control; "ccControl" names its callback and event mask.

#include "engine/layout/NodeLoader.h"

namespace engine {

class ControlLoader : public NodeLoader
{
public:
    static ControlLoader* loader();
    const char* kindName() const override { return "Control"; }
    void onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
        LayoutReader* reader) override;
    void onHandlePropTypeBlockControl(Node* node, Node* parent, const char* name, const LayoutBlock& value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
