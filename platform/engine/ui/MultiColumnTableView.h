#pragma once
// A table view laid out as a grid: floor(view width / cell width) columns (at least one),
// filled row by row, scrolling vertically.

#include "engine/ui/TableView.h"

namespace engine {

class MultiColumnTableView : public TableView
{
public:
    static MultiColumnTableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                                        Node* container = nullptr);
    unsigned getColumns() const override;
};

} // namespace engine
