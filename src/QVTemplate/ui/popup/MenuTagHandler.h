#pragma once
#include "engine/nodes/Node.h"
#include "engine/ui/MenuItem.h"

namespace QVTemplate { namespace ui {

// The menu-item callback of a view whose items report their presses as (sender, the item's own
// tag), as every "OnButtonPressed" of the popups does.
template <class TView>
engine::MenuHandler MenuTagHandler(TView* view, void (TView::*pressed)(engine::Object*, unsigned int))
{
    return [view, pressed](engine::Object* sender) {
        auto* node = dynamic_cast<engine::Node*>(sender);
        (view->*pressed)(sender, node ? static_cast<unsigned int>(node->getTag()) : 0);
    };
}

}} // namespace QVTemplate::ui
