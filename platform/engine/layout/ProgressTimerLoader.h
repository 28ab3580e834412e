/*
 * Declares the loader for progress timers, which overrides only the property kinds where a timer
 * has settings of its own.
 */
#pragma once
// Layout loader: A progress timer: "spriteFrame", "type" (0 radial, 1 bar), "percentage", "midpoint", "barChangeRate".

#include "engine/layout/NodeLoader.h"

namespace engine {

class ProgressTimerLoader : public NodeLoader
{
public:
    static ProgressTimerLoader* loader();
    // The same text is the key for this loader in NodeLoaderLibrary's default table.
    const char* kindName() const override { return "ProgressTimer"; }
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value,
        LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* name, int value,
        LayoutReader* reader) override;
    void onHandlePropTypeFloat(Node* node, Node* parent, const char* name, float value,
        LayoutReader* reader) override;
    void onHandlePropTypePoint(Node* node, Node* parent, const char* name, const Point& value,
        LayoutReader* reader) override;
    // Takes "reverseDirection"; other checks go to NodeLoader.
    void onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
        LayoutReader* reader) override;

protected:
    // Both arguments are ignored by the implementation, so the new timer does not depend on its
    // parent.
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
