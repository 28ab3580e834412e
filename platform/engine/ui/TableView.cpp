/*
 * Keeps cells only for the indexes whose rectangles overlap the view and reuses those that leave
 * it. Scrolling reaches didScroll, which recycles the cells out of sight and has updateCellAtIndex
 * ask the data source for the missing ones; the source can take a spare from dequeueCell. m_free
 * owns a reference to each queued cell, while m_used holds plain pointers to cells living in the
 * container. reloadData has to follow a change in the number or size of cells, because it
 * recomputes the container size.
 */
#include "engine/ui/TableView.h"

#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "engine/touch/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container)
{
    auto* t = new TableView();
    if (!t->initWithViewSize(viewSize, container))
    {
        delete t;
        return nullptr;
    }
    t->m_dataSource = dataSource;
    t->autorelease();
    return t;
}

TableView::~TableView()
{
    // Only the queued cells carry a reference of the table's own; the used ones belong to the
    // container.
    for (TableViewCell* c : m_free)
        c->release();
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!ScrollView::initWithViewSize(viewSize, container))
        return false;
    m_direction = kDirectionVertical;
    return true;
}

void TableView::setTableDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    // The same object receives the scroll callbacks too.
    setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (m_fillOrder == order)
        return;
    m_fillOrder = order;
    // With no cells in place there is nothing to lay out again; the next reload uses the new
    // order.
    if (!m_used.empty())
        reloadData();
}

unsigned TableView::cellCount() const
{
    return m_dataSource ? m_dataSource->numberOfCellsInTableView(const_cast<TableView*>(this)) : 0;
}

void TableView::recycle(TableViewCell* cell)
{
    if (m_tableDelegate)
        m_tableDelegate->tableCellWillRecycle(this, cell);
    // Taken before the cell leaves its parent below, which may drop the only other reference.
    cell->retain(); // the queue's reference
    m_free.push_back(cell);
    m_used.erase(std::remove(m_used.begin(), m_used.end(), cell), m_used.end());
    cell->reset();
    if (cell->getParent())
        cell->removeFromParentAndCleanup(true);
}

void TableView::reloadData()
{
    // recycle() erases from m_used, so the loop walks a copy.
    std::vector<TableViewCell*> used = m_used;
    for (TableViewCell* c : used)
        recycle(c);
    m_used.clear();
    updateContentSize();
    // All cells are gone at this point, and this call fills the visible area again.
    didScroll();
}

void TableView::updateContentSize()
{
    if (!m_dataSource)
        return;
    Size cell = m_dataSource->cellSizeForTable(this);
    unsigned n = cellCount();
    unsigned cols = std::max(1u, getColumns());
    // Rounds up so a partly filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
    // rows.
    unsigned rows = (n + cols - 1) / cols;
    Size size(std::max(m_viewSize.width, cell.width * cols), cell.height * rows);
    if (m_container)
        m_container->setContentSize(size);
    // Top-down fill starts with the first row at the top of the view.
    Point offset = m_fillOrder == kFillTopDown ? minContainerOffset() : Point();
    // For content wider than the view the minimum x is negative and would start at the right edge;
    // zero starts at the first column.
    offset.x = 0;
    // The position is set directly, so didScroll does not run from here; reloadData calls it
    // afterwards.
    if (m_container)
        m_container->setPosition(offset);
}

Point TableView::offsetFromIndex(unsigned idx) const
{
    if (!m_dataSource)
        return Point();
    Size cell = m_dataSource->cellSizeForTable(const_cast<TableView*>(this));
    unsigned cols = std::max(1u, getColumns());
    unsigned row = idx / cols, col = idx % cols;
    float y = cell.height * row;
    if (m_fillOrder == kFillTopDown)
        y = getContainerSize().height - cell.height * (row + 1);
    return Point(cell.width * col, y);
}

unsigned TableView::indexFromOffset(const Point& p) const
{
    if (!m_dataSource)
        return TableViewCell::kInvalidIndex;
    Size cell = m_dataSource->cellSizeForTable(const_cast<TableView*>(this));
    if (cell.width <= 0 || cell.height <= 0)
        return TableViewCell::kInvalidIndex;
    // Undoes the flip in offsetFromIndex: in a container 300 high, a point at y 250 lies 50 below
    // the top, in row 0 for cells 100 high.
    float y = m_fillOrder == kFillTopDown ? getContainerSize().height - p.y : p.y;
    if (y < 0 || p.x < 0)
        return TableViewCell::kInvalidIndex;
    unsigned cols = std::max(1u, getColumns());
    unsigned row = static_cast<unsigned>(std::floor(y / cell.height));
    unsigned col = static_cast<unsigned>(std::floor(p.x / cell.width));
    // Without this test a point right of the last column would count as the next row: with 3
    // columns, row 0 and column 3 would give index 3.
    if (col >= cols)
        return TableViewCell::kInvalidIndex;
    unsigned idx = row * cols + col;
    // Rejects the empty places after the last cell.
    return idx < cellCount() ? idx : TableViewCell::kInvalidIndex;
}

TableViewCell* TableView::dequeueCell()
{
    if (m_free.empty())
        return nullptr;
    TableViewCell* c = m_free.front();
    m_free.erase(m_free.begin());
    // The caller has to add the cell to a parent or retain it before the autorelease pool is
    // drained.
    c->autorelease(); // hands the queue's reference over
    return c;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const
{
    for (TableViewCell* c : m_used)
        if (c->getIdx() == idx)
            return c;
    return nullptr;
}

void TableView::updateCellAtIndex(unsigned idx)
{
    if (!m_dataSource || idx >= cellCount())
        return;
    // Recycled before the data source is asked, so this cell is already in the queue if the source
    // wants to reuse one.
    if (TableViewCell* old = cellAtIndex(idx))
        recycle(old);
    TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    // The index stays without a cell, and the next didScroll asks for it again if it is visible.
    if (!cell)
        return;
    cell->setIdx(idx);
    cell->setAnchorPoint(Point(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != m_container)
    {
        if (cell->getParent())
            cell->removeFromParentAndCleanup(false);
        m_container->addChild(cell);
    }
    m_used.push_back(cell);
}

void TableView::didScroll()
{
    if (m_dataSource && !m_updating)
    {
        // If a data source or delegate call made below scrolls the table, the nested didScroll
        // skips this block and does not start a second pass.
        m_updating = true;
        unsigned n = cellCount();
        Size cell = m_dataSource->cellSizeForTable(this);
        // The container-space rectangle the view shows.
        Point o = getContentOffset();
        // An offset of -300 in a view 200 high shows container y from 300 to 500.
        Rect visible(-o.x, -o.y, m_viewSize.width, m_viewSize.height);
        auto shown = [&](unsigned i) {
            Rect r(offsetFromIndex(i), cell);
            // The comparisons are strict, so a cell that only touches the view's edge does not
            // count as shown.
            return r.getMaxY() > visible.getMinY() && r.getMinY() < visible.getMaxY() &&
                   r.getMaxX() > visible.getMinX() && r.getMinX() < visible.getMaxX();
        };
        // Cells out of sight are recycled first so the fill loop below can reuse them in the same
        // pass.
        std::vector<TableViewCell*> used = m_used;
        for (TableViewCell* c : used)
            if (c->getIdx() >= n || !shown(c->getIdx()))
                recycle(c);
        for (unsigned i = 0; i < n; ++i)
            if (shown(i) && !cellAtIndex(i))
                updateCellAtIndex(i);
        m_updating = false;
    }
    // The delegate hears of the scroll once the cells are in place.
    ScrollView::didScroll();
}

void TableView::onTouchEnded(Touch* touch)
{
    // Read before the base call, which clears m_dragging.
    bool tap = m_dragging && !m_touchMoved;
    ScrollView::onTouchEnded(touch);
    if (!tap || !m_tableDelegate || !m_container)
        return;
    unsigned idx = indexFromOffset(m_container->convertToNodeSpace(touch->getLocation()));
    if (TableViewCell* c = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx))
    {
        // Keeps the table alive if the callback removes it from its parent.
        retain();
        m_tableDelegate->tableCellTouched(this, c);
        autorelease();
    }
}

} // namespace engine
