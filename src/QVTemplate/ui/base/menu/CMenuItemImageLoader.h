#pragma once
#include "engine/layout/MenuItemImageLoader.h"

namespace QVTemplate { namespace ui {

// Loader of CMenuItemImage: "LabelClass" (three labels) or "Normal/Selected/DisabledLabelClass"
// (one each) make the state labels through the loader registered under that class name, and
// "LabelTitle" or "Normal/Selected/DisabledLabelTitle" set their texts. The images must come
// before the label class, and the label class before the titles.
class CMenuItemImageLoader : public engine::MenuItemImageLoader
{
public:
    static CMenuItemImageLoader* loader();

    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const char* name, const char* value,
                                engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const char* name, float value,
                               engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}} // namespace QVTemplate::ui
