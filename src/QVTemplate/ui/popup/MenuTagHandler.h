#pragma once
#include "engine/nodes/Node.h"
#include "engine/ui/Control.h"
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

// The same for a control's callback: a press reports (sender, the control's own tag) whatever the
// event.
template <class TView>
engine::ControlHandler ControlTagHandler(TView* view, void (TView::*pressed)(engine::Object*, unsigned int))
{
    engine::MenuHandler press = MenuTagHandler(view, pressed);
    return [press](engine::Object* sender, unsigned int) { press(sender); };
}

}} // namespace QVTemplate::ui
