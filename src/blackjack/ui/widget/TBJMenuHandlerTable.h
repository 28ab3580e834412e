#pragma once
#include "engine/layout/SelectorResolver.h"

#include <cstddef>
#include <cstring>

namespace blackjack
{
namespace ui
{

// One row of a layer's callback names: the name in the layout file and the handler it runs.
template <class T> struct TBJMenuHandlerEntry
{
    const char* name;
    void (T::*handler)(engine::Object* sender, unsigned int event);
};

// The handler of the row named `name`, bound to `layer` (the event word is 0); empty when no
// row has that name.
template <class T, std::size_t N>
engine::MenuHandler ResolveMenuHandler(T* layer, const char* name, const TBJMenuHandlerEntry<T> (&rows)[N])
{
    for (const TBJMenuHandlerEntry<T>& row : rows)
        if (std::strcmp(name, row.name) == 0)
        {
            void (T::*handler)(engine::Object*, unsigned int) = row.handler;
            return [layer, handler](engine::Object* sender) { (layer->*handler)(sender, 0); };
        }
    return nullptr;
}

// A layer's onResolveMenuItemSelector: its own rows when the layout asks the layer itself, else
// what its base class `Base` resolves.
template <class Base, class T, std::size_t N>
engine::MenuHandler ResolveMenuHandlerOr(T* layer, engine::Object* target, const char* name,
                                         const TBJMenuHandlerEntry<T> (&rows)[N])
{
    if (target == layer)
        if (engine::MenuHandler handler = ResolveMenuHandler(layer, name, rows))
            return handler;
    return layer->Base::onResolveMenuItemSelector(target, name);
}

} // namespace ui
} // namespace blackjack
