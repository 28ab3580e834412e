#pragma once
// A scroll view of equal cells from a data source. Only cells in view exist; a cell that
// scrolls out goes to a reuse queue (dequeueCell). reloadData drops every cell into the
// queue, sizes the container and, filling top-down, shows the first cell at the top.
// A tap (no drag) on a cell tells the delegate. Columns: 1 here; see MultiColumnTableView.

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

class TableView : public ScrollView
{
public:
    enum VerticalFillOrder
    {
        kFillTopDown = 0,
        kFillBottomUp = 1,
    };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    ~TableView() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container) override;

    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setTableDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return m_tableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    virtual void reloadData();
    // A cell from the reuse queue (handed over under deferred release), or null.
    TableViewCell* dequeueCell();
    // The live cell showing idx, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    void updateCellAtIndex(unsigned idx);
    const std::vector<TableViewCell*>& getCellsInUse() const { return m_used; }
    size_t getFreeCellCount() const { return m_free.size(); }

    virtual unsigned getColumns() const { return 1; }
    // Cell origin in the container.
    Point offsetFromIndex(unsigned idx) const;
    // Index at a container point, or TableViewCell::kInvalidIndex.
    unsigned indexFromOffset(const Point& containerPoint) const;

    void onTouchEnded(Touch* touch) override;

protected:
    void didScroll() override;
    void updateContentSize();
    void recycle(TableViewCell* cell);
    unsigned cellCount() const;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = kFillTopDown;
    std::vector<TableViewCell*> m_used;
    std::vector<TableViewCell*> m_free;
    bool m_updating = false;
};

} // namespace engine
