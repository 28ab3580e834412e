/*
 * Declares the loader for labels, which overrides just the five value kinds in which a label has
 * properties of its own.
 */
#pragma once
// Layout loader: A text label.

#include "engine/layout/NodeLoader.h"

namespace engine {

class LabelLoader : public NodeLoader
{
public:
    // Each call makes a new loader, handed over under deferred release.
    static LabelLoader* loader();
    const char* kindName() const override { return "Label"; }
    void onHandlePropTypeString(Node* node, Node* parent, const char* name, const char* value,
        LayoutReader* reader) override;
    void onHandlePropTypeFont(Node* node, Node* parent, const char* name, const char* value,
        LayoutReader* reader) override;
    void onHandlePropTypeFloatScale(Node* node, Node* parent, const char* name, float value,
        LayoutReader* reader) override;
    void onHandlePropTypeSize(Node* node, Node* parent, const char* name, const Size& value,
        LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* name, int value,
        LayoutReader* reader) override;

protected:
    // Makes a label with nothing set from the file yet; the handlers above fill it in afterwards.
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
