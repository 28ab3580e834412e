#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "engine/layout/MenuLoader.h"
#include "engine/ui/Menu.h"

namespace QVTemplate { namespace ui {

// The engine's menu as a template class; it adds no behaviour.
class CMenu : public engine::Menu, public TNodeBindable<CMenu, engine::MenuLoader>
{
public:
    static CMenu* create();
    // Null-terminated list of items.
    static CMenu* create(engine::MenuItem* item, ...);
};

}} // namespace QVTemplate::ui
