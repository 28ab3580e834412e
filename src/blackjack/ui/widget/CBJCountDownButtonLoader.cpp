/*
 * Feeds layout data into CBJCountDownButton. createNode makes the button, then
 * onHandlePropTypeFloat presets its count from one property and hands the other floats to the base
 * loader.
 */
#include "blackjack/ui/widget/CBJCountDownButtonLoader.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/widget/CBJCountDownButton.h"

#include <cstring>

namespace blackjack
{
namespace ui
{

CBJCountDownButtonLoader* CBJCountDownButtonLoader::loader()
{
    return QVTemplate::ui::Autoreleased(new CBJCountDownButtonLoader());
}

engine::Node* CBJCountDownButtonLoader::createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/)
{
    return CBJCountDownButton::create();
}

void CBJCountDownButtonLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                                     const char* name, float value,
                                                     engine::LayoutReader* reader)
{
    // The property is used up here even when the node is of another type, so the base loader does
    // not see it. A value of 7.9 presets 7.
    if (name && std::strcmp(name, "Timeout") == 0)
    {
        if (auto* button = dynamic_cast<CBJCountDownButton*>(node))
            button->SetTimeout(static_cast<int>(value));
        return;
    }
    QVTemplate::ui::CMenuItemImageLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

} // namespace ui
} // namespace blackjack
