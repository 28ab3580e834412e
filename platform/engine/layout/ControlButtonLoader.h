/*
 * Declares the loader that LayoutReader drives for a button: it makes the node, then takes each
 * property through the handler for its kind. Only kinds with button-specific names are overridden;
 * the rest run in ControlLoader or NodeLoader.
 */
#pragma once
// Layout loader: A control button: per-state titles, fonts, colours and backgrounds ("|1" normal, "|2" highlighted, "|3" disabled).

#include "engine/layout/ControlLoader.h"

namespace engine {

class ControlButtonLoader : public ControlLoader
{
public:
    // Being static, this hides ControlLoader::loader() and is not virtual, so the class named at
    // the call decides which loader is made.
    static ControlButtonLoader* loader();
    const char* kindName() const override { return "ControlButton"; }
    void onHandlePropTypeString(Node* node, Node* parent, const char* name, const char* value,
        LayoutReader* reader) override;
    void onHandlePropTypeFont(Node* node, Node* parent, const char* name, const char* value,
        LayoutReader* reader) override;
    void onHandlePropTypeFloatScale(Node* node, Node* parent, const char* name, float value,
        LayoutReader* reader) override;
    void onHandlePropTypeColor3(Node* node, Node* parent, const char* name, const Color3B& value,
        LayoutReader* reader) override;
    void onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* name, SpriteFrame* value,
        LayoutReader* reader) override;
    void onHandlePropTypeSize(Node* node, Node* parent, const char* name, const Size& value,
        LayoutReader* reader) override;
    // The override must pass on names it does not know, or "enabled" and "selected" would stop
    // working for buttons.
    void onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
        LayoutReader* reader) override;
    void onHandlePropTypePoint(Node* node, Node* parent, const char* name, const Point& value,
        LayoutReader* reader) override;

protected:
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

} // namespace engine
