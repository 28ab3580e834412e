#pragma once
#include "engine/layout/ControlButtonLoader.h"

namespace QVTemplate { namespace ui {

// Layout loader of edit boxes: "preferedSize" (size), "TextColor" (RRGGBB text) and
// "MaxLength" (integer); every other property is a control button's.
class CEditBoxLoader : public engine::ControlButtonLoader
{
public:
    static CEditBoxLoader* loader();
    const char* kindName() const override { return "CEditBox"; }

    void onHandlePropTypeSize(engine::Node* node, engine::Node* parent, const char* name, const engine::Size& value,
                              engine::LayoutReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const char* name, int value,
                                 engine::LayoutReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const char* name, const char* value,
                                engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}} // namespace QVTemplate::ui
