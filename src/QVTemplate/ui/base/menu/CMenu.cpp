/*
 * Collects a null-terminated argument list into a vector and builds the menu from it; create()
 * passes only the terminator, giving an empty list.
 */
#include "QVTemplate/ui/base/menu/CMenu.h"

#include "QVTemplate/ui/base/menu/MenuItemList.h"

namespace QVTemplate { namespace ui {

CMenu* CMenu::create()
{
    return create(nullptr);
}

CMenu* CMenu::create(engine::MenuItem* item, ...)
{
    va_list args;
    va_start(args, item);
    std::vector<engine::MenuItem*> items = MenuItemsFromList(item, args);
    va_end(args);
    return MakeMenuWithItems<CMenu>(items);
}

}} // namespace QVTemplate::ui
