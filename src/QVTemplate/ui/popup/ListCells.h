#pragma once
#include "engine/nodes/Layer.h"
#include "engine/ui/MultiColumnTableView.h"
#include "engine/ui/TableViewCell.h"

namespace QVTemplate { namespace ui {


// A cell for a row: one from the list's reuse queue, emptied, or a new one.
inline engine::TableViewCell* ReusableCell(engine::TableView* list)
{
    engine::TableViewCell* cell = list ? list->dequeueCell() : nullptr;
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::TableViewCell::create();
    return cell;
}

// A grid list over the suite, with the list area's size and position (an area the layout lacks
// gives the engine's default size at the origin): as many columns as whole cells fit across,
// filled from the top, scrolling vertically.
template <class TSuite>
engine::TableView* MakeGridList(TSuite* suite, engine::Layer* area, int tag)
{
    const engine::Size size = area ? area->getContentSize() : engine::Size(200, 200);
    engine::MultiColumnTableView* list = engine::MultiColumnTableView::create(suite, size);
    list->setDirection(engine::ScrollView::kDirectionVertical);
    list->setVerticalFillOrder(engine::TableView::kFillTopDown);
    if (area)
        list->setPosition(area->getPosition());
    list->setTableDelegate(suite);
    list->setTag(tag);
    return list;
}

}} // namespace QVTemplate::ui
