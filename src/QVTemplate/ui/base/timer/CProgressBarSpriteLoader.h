#pragma once
#include "engine/layout/SpriteLoader.h"

namespace QVTemplate { namespace ui {

// Layout loader of progress bars: "Direction" (integer), "MaxWidth" and "Percentage" (float).
// A file gives the picture before "Percentage", which scales against the width it has then.
class CProgressBarSpriteLoader : public engine::SpriteLoader
{
public:
    static CProgressBarSpriteLoader* loader();
    const char* kindName() const override { return "CProgressBarSprite"; }

    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const char* name, int value,
                                 engine::LayoutReader* reader) override;
    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const char* name, float value,
                               engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}} // namespace QVTemplate::ui
