#pragma once
#include "engine/base/Geometry.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace QVTemplate { namespace ui {

// Data source and delegate of a list of identical cells. A list layer mixes it in, tells it
// the cell size and the row count whenever its data changes, and supplies the cell of a row.
class CTableViewSuite : public engine::TableViewDelegate, public engine::TableViewDataSource
{
public:
    CTableViewSuite();
    ~CTableViewSuite() override;

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override = 0;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;

    bool InitTableViewDataSource(const engine::Size& cellSize, int rowCount);

protected:
    engine::Size m_cellSize;
    int m_iRowCount;
};

}} // namespace QVTemplate::ui
