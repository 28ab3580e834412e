#pragma once
#include <cstdarg>
#include <vector>

#include "QVTemplate/ui/base/Autoreleased.h"
#include "engine/ui/MenuItem.h"

namespace QVTemplate { namespace ui {

// The items of a null-terminated argument list that starts with first.
inline std::vector<engine::MenuItem*> MenuItemsFromList(engine::MenuItem* first, va_list rest)
{
    std::vector<engine::MenuItem*> items;
    for (engine::MenuItem* i = first; i; i = va_arg(rest, engine::MenuItem*))
        items.push_back(i);
    return items;
}

// A menu of class T over the items, under deferred release; null when it cannot be made.
template <class T> T* MakeMenuWithItems(const std::vector<engine::MenuItem*>& items)
{
    T* menu = new T();
    return AutoreleasedIf(menu, menu->initWithArray(items));
}

}} // namespace QVTemplate::ui
