#pragma once
// Layout loader: A scroll view: "contentSize" is the view size, "containerSize" the container's.

#include "engine/layout/NodeLoader.h"

namespace engine {

class ScrollViewLoader : public NodeLoader
{
public:
    static ScrollViewLoader* loader();
    const char* kindName() const override { return "ScrollView"; }
    void onHandlePropTypeSize(Node* node, Node* parent, const char* name, const Size& value,
        LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* name, int value,
        LayoutReader* reader) override;
    void onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
