/*
 * Makes cells that start without an index and are already autoreleased.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create()
{
    auto* c = new TableViewCell();
    c->init();
    c->autorelease();
    return c;
}

} // namespace engine
