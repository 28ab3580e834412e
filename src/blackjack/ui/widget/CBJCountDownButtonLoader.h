#pragma once
#include "QVTemplate/ui/base/menu/CMenuItemImageLoader.h"

namespace blackjack
{
namespace ui
{

// Loader of "CBJCountDownButton": the float "Timeout" presets the count (truncated).
class CBJCountDownButtonLoader : public QVTemplate::ui::CMenuItemImageLoader
{
public:
    static CBJCountDownButtonLoader* loader();

    void onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const char* name, float value,
                               engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

} // namespace ui
} // namespace blackjack
