#pragma once
// Implemented by the target of a layout file's callbacks: turns a selector name into a
// handler, or an empty one when the name is not known (the item then does nothing).

#include "engine/ui/Control.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class SelectorResolver
{
public:
    virtual ~SelectorResolver() = default;
    virtual MenuHandler onResolveMenuItemSelector(Object* target, const char* name) = 0;
    virtual ControlHandler onResolveControlSelector(Object*, const char*) { return nullptr; }
};

} // namespace engine
