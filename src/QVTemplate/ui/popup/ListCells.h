#pragma once
#include "QVTemplate/ui/base/Autoreleased.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/MultiColumnTableView.h"
#include "engine/ui/TableViewCell.h"

#include <utility>

namespace QVTemplate { namespace ui {


// A row T after its Init with the arguments succeeded, under deferred release; null (and freed)
// otherwise.
template <class T, class... Args> T* MakeRow(Args&&... args)
{
    T* row = new T();
    return AutoreleasedIf(row, row->Init(std::forward<Args>(args)...));
}

// A row T constructed from the arguments, after its Init() succeeded, under deferred release; null
// (and freed) otherwise.
template <class T, class... Args> T* MakeRowFrom(Args&&... args)
{
    T* row = new T(std::forward<Args>(args)...);
    return AutoreleasedIf(row, row->Init());
}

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

// The size of a list over the list area (an area the layout lacks gives the engine's default).
inline engine::Size ListSize(engine::Layer* area)
{
    return area ? area->getContentSize() : engine::Size(200, 200);
}

// A new list over the suite at the list area's position (the origin without one), filled from the
// top, scrolling vertically.
template <class TSuite>
engine::TableView* SetUpList(engine::TableView* list, TSuite* suite, engine::Layer* area, int tag)
{
    list->setDirection(engine::ScrollView::kDirectionVertical);
    list->setVerticalFillOrder(engine::TableView::kFillTopDown);
    if (area)
        list->setPosition(area->getPosition());
    list->setTableDelegate(suite);
    list->setTag(tag);
    return list;
}

// A grid list over the suite of that size at the list area's position: as many columns as whole
// cells fit across.
template <class TSuite>
engine::TableView* MakeGridList(TSuite* suite, engine::Layer* area, const engine::Size& size, int tag)
{
    return SetUpList(engine::MultiColumnTableView::create(suite, size), suite, area, tag);
}

// The same with the list area's size.
template <class TSuite>
engine::TableView* MakeGridList(TSuite* suite, engine::Layer* area, int tag)
{
    return MakeGridList(suite, area, ListSize(area), tag);
}

// A list of one column over the suite with the list area's size.
template <class TSuite>
engine::TableView* MakeColumnList(TSuite* suite, engine::Layer* area, int tag)
{
    return SetUpList(engine::TableView::create(suite, ListSize(area)), suite, area, tag);
}

}} // namespace QVTemplate::ui
