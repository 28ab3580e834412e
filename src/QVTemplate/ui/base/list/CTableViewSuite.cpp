#include "QVTemplate/ui/base/list/CTableViewSuite.h"

namespace QVTemplate { namespace ui {

CTableViewSuite::CTableViewSuite() : m_cellSize(100.0f, 100.0f), m_iRowCount(1) {}

CTableViewSuite::~CTableViewSuite() {}

void CTableViewSuite::scrollViewDidScroll(engine::ScrollView*) {}
void CTableViewSuite::scrollViewDidZoom(engine::ScrollView*) {}
void CTableViewSuite::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

engine::Size CTableViewSuite::cellSizeForTable(engine::TableView*) { return m_cellSize; }

unsigned CTableViewSuite::numberOfCellsInTableView(engine::TableView*)
{
    // A negative count from a caller's arithmetic is an empty list, not four billion rows.
    return m_iRowCount > 0 ? static_cast<unsigned>(m_iRowCount) : 0u;
}

bool CTableViewSuite::InitTableViewDataSource(const engine::Size& cellSize, int rowCount)
{
    m_cellSize = cellSize;
    m_iRowCount = rowCount;
    return true;
}

}} // namespace QVTemplate::ui
