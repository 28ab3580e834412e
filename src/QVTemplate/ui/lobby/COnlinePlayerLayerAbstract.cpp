/*
 * Asks for the society list each time the layer enters the stage and shows the list once it is
 * passed to RefreshUserList. That call stores the list, sets the row count and size, and reloads
 * the table, which then fetches its cells from tableCellAtIndex. The stored list is shared by the
 * building of rows and the handling of touches, so an index means the same player in both.
 */
#include "QVTemplate/ui/lobby/COnlinePlayerLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CSocietyControllerAbstract.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/ui/scene/SceneParts.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

namespace QVTemplate
{
namespace ui
{

namespace
{
const int kListViewTag = 1;
const int kCellLayerTag = 1;

Poco::AutoPtr<controller::CSocietyControllerAbstract> RunningController()
{
    // Fetched anew at each use and not stored; callers test for null before using it.
    return RunningSceneController(&CMainMenuSceneAbstract::GetSocietyController);
}
} // namespace

const std::string COnlinePlayerLayerAbstract::s_strCCBPath = "ccb/OnlinePlayerLayer.ccbi";
// A game can put its own function here to get its own row type. Null is allowed and leaves the
// cells without rows.
COnlinePlayerCellLayerAbstract* (*COnlinePlayerLayerAbstract::s_fpCreateOnlinePlayerCellLayer)(
    storage::CSociety) = &ui::CreateOnlinePlayerCellLayer;

COnlinePlayerLayerAbstract* CreateOnlinePlayerLayer()
{
    return CBaseLayer::MakeLayer<COnlinePlayerLayerAbstract>();
}

COnlinePlayerLayerAbstract::~COnlinePlayerLayerAbstract()
{
    // The list view is not released here because it is held as a child node, not by a reference of
    // this class.
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
}

bool COnlinePlayerLayerAbstract::Init()
{
    return CBaseLayer::Init() && AddCCBNode(s_strCCBPath);
}

void COnlinePlayerLayerAbstract::onEnter()
{
    // The base class enters first, so the layer is on the stage before the request goes out.
    CBaseLayer::onEnter();
    if (Poco::AutoPtr<controller::CSocietyControllerAbstract> controller = RunningController())
        controller->GetSocietyList();
}

void COnlinePlayerLayerAbstract::RefreshUserList(CSocietyListPtr users)
{
    // The list and the row count must both be in place before reloadData, which reads them back.
    // With 12 users the table gets 12 rows the size of the dummy cell layer; a null list gives 0
    // rows and so clears the table.
    m_spUsers = users;
    InitTableViewDataSource(m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : engine::Size(),
                            users.isNull() ? 0 : static_cast<int>(users->size()));
    if (m_pListView)
    {
        m_pListView->reloadData();
        return;
    }
    // Reached only the first time; later refreshes reuse the same table view.
    m_pListView = MakeColumnList(this, m_pTableViewLayer, kListViewTag);
    addChild(m_pListView);
    m_pListView->reloadData();
}

COnlinePlayerCellLayerAbstract*
COnlinePlayerLayerAbstract::CreateOnlinePlayerCellLayer(storage::CSociety society)
{
    return s_fpCreateOnlinePlayerCellLayer ? s_fpCreateOnlinePlayerCellLayer(society) : nullptr;
}

engine::TableViewCell* COnlinePlayerLayerAbstract::tableCellAtIndex(engine::TableView* table, unsigned idx)
{
    engine::TableViewCell* cell = ReusableCell(table);
    // With a null list, an index past its end or a failed row, the cell goes back without a row.
    if (!m_spUsers.isNull() && idx < m_spUsers->size())
        if (COnlinePlayerCellLayerAbstract* row = CreateOnlinePlayerCellLayer((*m_spUsers)[idx]))
            cell->addChild(row, 0, kCellLayerTag);
    return cell;
}

void COnlinePlayerLayerAbstract::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    // A missing cell becomes -1 and is refused with the other bad indexes. With 12 users, index 11
    // passes and 12 is turned away.
    const int index = cell ? static_cast<int>(cell->getIdx()) : -1;
    if (index < 0 || m_spUsers.isNull() || static_cast<size_t>(index) >= m_spUsers->size())
        return;
    if (Poco::AutoPtr<controller::CSocietyControllerAbstract> controller = RunningController())
        controller->ShowPlayerProfilePopup((*m_spUsers)[index].GetPid());
}

bool COnlinePlayerLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    return CBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
