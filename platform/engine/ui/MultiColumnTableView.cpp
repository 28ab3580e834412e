/*
 * Works out how many columns fit the view, for the base table's row and column arithmetic.
 */
#include "engine/ui/MultiColumnTableView.h"

#include "engine/ui/TableViewDataSource.h"

#include <cmath>

namespace engine {

MultiColumnTableView* MultiColumnTableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                                                   Node* container)
{
    auto* t = new MultiColumnTableView();
    if (!t->initWithViewSize(viewSize, container))
    {
        delete t;
        return nullptr;
    }
    t->setDataSource(dataSource);
    t->autorelease();
    return t;
}

unsigned MultiColumnTableView::getColumns() const
{
    if (!m_dataSource)
        return 1;
    Size cell = m_dataSource->cellSizeForTable(const_cast<MultiColumnTableView*>(this));
    if (cell.width <= 0)
        return 1;
    // A view 320 wide with cells 100 wide gives 3 columns. A cell wider than the view gives 0,
    // raised to 1 so callers can divide by the result.
    unsigned cols = static_cast<unsigned>(std::floor(m_viewSize.width / cell.width));
    return cols == 0 ? 1 : cols;
}

} // namespace engine
