/*
 * Shows the ranked friend list in a table and sends its requests to the running friends scene's
 * controller. Init schedules the list request, and the answer comes back through
 * RefreshFriendList, which stores the list and builds or reloads the table. The table then asks
 * tableCellAtIndex for its rows, and touches look up the player in the same stored list. The layer
 * keeps no controller but finds it anew for each action.
 */
#include "QVTemplate/ui/society/CFriendListLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/CSocietySceneAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "QVTemplate/ui/popup/ListCells.h"

#include <cstring>

namespace QVTemplate
{
namespace ui
{

namespace
{
const int kListViewTag = 1;
const int kCellLayerTag = 2;

// Null when the running scene is not a friends scene, so each caller tests the result.
Poco::AutoPtr<controller::CSocietyControllerAbstract> RunningController()
{
    return RunningSceneController(&CSocietySceneAbstract::GetSocietyController);
}
} // namespace

const std::string CFriendListLayerAbstract::s_strCCBPath = "ccb/FriendListLayer.ccbi";
// A replaceable row maker; when it is null the table cells stay without a row.
CFriendListCellLayerAbstract* (*CFriendListLayerAbstract::s_fpCreateFriendListCellLayer)(
    storage::CPlayer, int) = &CreateFriendListCellLayer;

CFriendListLayerAbstract* CreateFriendListLayer()
{
    return CBaseLayer::MakeLayer<CFriendListLayerAbstract>();
}

CFriendListLayerAbstract::~CFriendListLayerAbstract()
{
    // Only the nodes bound from the layout are released here; the table view is a child and goes
    // with the layer.
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
}

bool CFriendListLayerAbstract::Init()
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Next frame: the scene is built and holds its controller by then.
    scheduleOnce(&CFriendListLayerAbstract::GetFriendListData, 0.0f);
    return true;
}

void CFriendListLayerAbstract::GetFriendListData(float)
{
    // Another scene may be running by the time this fires; then no request is made.
    if (Poco::AutoPtr<controller::CSocietyControllerAbstract> controller = RunningController())
        controller->GetFriendList();
}

void CFriendListLayerAbstract::RefreshFriendList(storage::CPlayerValueListPtr list)
{
    // Stored before the empty test, so the row and touch checks below work on the newest list even
    // when it is null or empty.
    m_spList = list;
    if (list.isNull() || list->empty())
        return;
    // The row size comes from the layout's dummy cell. Size and count must be set before
    // reloadData, which builds the rows from them.
    InitTableViewDataSource(m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : engine::Size(),
                            static_cast<int>(list->size()));
    // The table is made once, for the first list with entries; later lists only reload it.
    if (m_pListView)
    {
        m_pListView->reloadData();
        return;
    }
    m_pListView = MakeColumnList(this, m_pTableViewLayer, kListViewTag);
    addChild(m_pListView);
    m_pListView->reloadData();
}

engine::TableViewCell* CFriendListLayerAbstract::tableCellAtIndex(engine::TableView* table, unsigned idx)
{
    engine::TableViewCell* cell = ReusableCell(table);
    // The index is checked against the list in use now. If it is out of range or no row is made,
    // the cell is still returned, just without a new row.
    if (!m_spList.isNull() && idx < m_spList->size() && s_fpCreateFriendListCellLayer)
        if (CFriendListCellLayerAbstract* row =
                s_fpCreateFriendListCellLayer((*m_spList)[idx], static_cast<int>(idx)))
            cell->addChild(row, 0, kCellLayerTag);
    return cell;
}

void CFriendListLayerAbstract::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    // A missing cell becomes -1, which the test below rejects.
    const int index = cell ? static_cast<int>(cell->getIdx()) : -1;
    QV_LOG_DEBUG("CFriendListLayerAbstract row touched: %d", index);
    // The negative test must come before the cast, as -1 would turn into a huge size_t. With 5
    // friends, indexes 0 to 4 pass.
    if (index < 0 || m_spList.isNull() || static_cast<size_t>(index) >= m_spList->size())
        return;
    if (Poco::AutoPtr<controller::CSocietyControllerAbstract> controller = RunningController())
        controller->ShowPlayerProfilePopup((*m_spList)[index].GetPid());
}

void CFriendListLayerAbstract::OnAddFrdBtnPressed()
{
    QV_LOG_DEBUG("OnAddFrdBtnPressed");
    if (Poco::AutoPtr<controller::CSocietyControllerAbstract> controller = RunningController())
        controller->AddFriendPopup();
}

void CFriendListLayerAbstract::OnInviteFrdBtnPressed()
{
    QV_LOG_DEBUG("OnInviteFrdBtnPressed");
    if (Poco::AutoPtr<controller::CSocietyControllerAbstract> controller = RunningController())
        controller->InviteFriendPopup();
}

bool CFriendListLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // These names must match the layout. Without the dummy cell, RefreshFriendList falls back to a
    // default Size.
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    return CBaseLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CFriendListLayerAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                        const char* name)
{
    // The callback holds a plain pointer to this layer, so it must not be called after the layer
    // is gone.
    if (target == this && std::strcmp(name, "OnAddFrdBtnPressed") == 0)
        return [this](engine::Object*) { OnAddFrdBtnPressed(); };
    if (target == this && std::strcmp(name, "OnInviteFrdBtnPressed") == 0)
        return [this](engine::Object*) { OnInviteFrdBtnPressed(); };
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CFriendListLayerAbstract::onResolveControlSelector(engine::Object* target,
                                                                          const char* name)
{
    // This layer has no control callbacks of its own.
    return CBaseLayer::onResolveControlSelector(target, name);
}

} // namespace ui
} // namespace QVTemplate
