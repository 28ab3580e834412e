/*
 * Shows the friends who are online as a column of rows. Init loads the layout and asks for the
 * data one frame later through the running scene's controller; the list then comes in by
 * RefreshOnlineFriendList, which replaces the whole list view. For each cell the room is looked up
 * from the player's game and room ids, turned into display texts and passed to a replaceable row
 * factory. The list is held by shared pointer, so cells are built from its contents at that
 * moment.
 */
#include "QVTemplate/ui/society/COnlineFriendListLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/ui/scene/COnlineFriendSceneAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"
#include "QVTemplate/utils/CStringUtil.h"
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
const int kCellLayerTag = 2;

// Fills the three output arguments and returns the room's JSON. If the core or its game info
// manager is absent, it returns a null JSON value and leaves the outputs as they were, so callers
// must set them beforehand.
Json::Value LookUpRoom(const storage::CPlaying& playing, std::string& roomName, long long& minimum,
                       int& roomType)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    Poco::SharedPtr<manager::CGameInfoManager> info = core.isNull() ? nullptr : core->GetGameInfoManager();
    if (info.isNull())
        return Json::Value();
    return info->GetRoomInfo(roomName, minimum, roomType, playing.GetGamebleId(), playing.GetRoomId());
}
} // namespace

const std::string COnlineFriendListLayerAbstract::s_strCCBPath = "ccb/OnlineFriendListLayer.ccbi";
// Can be pointed at another factory to change the row type; while it is null, tableCellAtIndex
// returns cells without a row.
COnlineFriendListCellLayerAbstract* (*COnlineFriendListLayerAbstract::s_fpCreateOnlineFriendListCellLayer)(
    std::string, std::string, std::string, std::string, int, long long, int, int,
    Json::Value) = &CreateOnlineFriendListCellLayer;

COnlineFriendListLayerAbstract* CreateOnlineFriendListLayer()
{
    return CBaseLayer::MakeLayer<COnlineFriendListLayerAbstract>();
}

COnlineFriendListLayerAbstract::~COnlineFriendListLayerAbstract()
{
    // Just the two bound layout nodes are released. The container is a child and goes with the
    // node tree, taking the list view along.
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
}

bool COnlineFriendListLayerAbstract::Init()
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Next frame: the scene is built and holds its controller by then.
    scheduleOnce(&COnlineFriendListLayerAbstract::GetFriendListData, 0.0f);
    return true;
}

void COnlineFriendListLayerAbstract::GetFriendListData(float)
{
    // If the running scene gives no controller, no request is made and the list stays as it is;
    // nothing here tries again.
    if (Poco::AutoPtr<controller::COnlineFriendListControllerAbstract> controller =
            RunningSceneController(&COnlineFriendSceneAbstract::GetOnlineFriendListController))
        controller->GetOnlineFriendList();
}

void COnlineFriendListLayerAbstract::RefreshOnlineFriendList(storage::CPlayerValueListPtr list)
{
    m_spList = list;
    // The list view is a child of the container, so removing the container takes both away. Both
    // pointers must be cleared, or GetListView would hand out a dead view after an empty list.
    if (m_pContainer)
    {
        m_pContainer->removeFromParentAndCleanup(true);
        m_pContainer = nullptr;
        m_pListView = nullptr;
    }
    if (list.isNull() || list->empty())
        return;
    // The data source needs the cell size and row count before reloadData below starts asking for
    // cells.
    InitTableViewDataSource(m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : engine::Size(),
                            static_cast<int>(list->size()));
    m_pListView = MakeColumnList(this, m_pTableViewLayer, kListViewTag);
    m_pContainer = engine::Layer::create();
    m_pContainer->addChild(m_pListView);
    addChild(m_pContainer);
    m_pListView->reloadData();
    // Next frame: the new list takes the layer's touch priority.
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);
}

void COnlineFriendListLayerAbstract::GetDisplayInfo(std::string& roomName, std::string& buyInText,
                                                    const storage::CPlayer& player)
{
    // These values stay 0 for a player with no table or when the lookup finds no manager; the text
    // is then the formatted 0 followed by " Buy In", and the room name keeps what the caller
    // passed in.
    long long minimum = 0;
    int roomType = 0;
    if (player.GetPlaying().GetTableId() != 0)
        LookUpRoom(player.GetPlaying(), roomName, minimum, roomType);
    buyInText =
        utils::CStringUtil::FormatNumber(minimum, utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, 1000) + " Buy In";
}

engine::TableViewCell* COnlineFriendListLayerAbstract::tableCellAtIndex(engine::TableView* table,
                                                                        unsigned idx)
{
    engine::TableViewCell* cell = ReusableCell(table);
    // Guards against an index beyond the current list: with 4 players, idx 4 returns the cell
    // without a row.
    if (m_spList.isNull() || idx >= m_spList->size() || !s_fpCreateOnlineFriendListCellLayer)
        return cell;
    const storage::CPlayer player = (*m_spList)[idx];
    const storage::CPlaying playing = player.GetPlaying();
    std::string roomName, buyInText;
    long long minimum = 0;
    int roomType = 0;
    Json::Value room;
    // Fetches the JSON and room type for the join button. The test is for non-zero while the row
    // wants a positive id, so a table id of -1 would be looked up and shown but not joinable.
    if (playing.GetTableId() != 0)
        room = LookUpRoom(playing, roomName, minimum, roomType);
    // Looks the same room up again for the texts; its own minimum and room type are locals and do
    // not reach this method. Being virtual, it lets a derived layer change the wording without
    // touching how rows are built.
    GetDisplayInfo(roomName, buyInText, player);
    if (COnlineFriendListCellLayerAbstract* row = s_fpCreateOnlineFriendListCellLayer(
            player.GetName(), player.GetPicFbid(), roomName, buyInText, playing.GetRoomId(),
            playing.GetTableId(), playing.GetGamebleId(), roomType, room))
        cell->addChild(row, 0, kCellLayerTag);
    return cell;
}

void COnlineFriendListLayerAbstract::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    // Logs only; joining goes through the row's own button.
    QV_LOG_DEBUG("COnlineFriendListLayerAbstract row touched: %d",
                 cell ? static_cast<int>(cell->getIdx()) : -1);
}

bool COnlineFriendListLayerAbstract::onAssignMember(engine::Object* target, const char* name,
                                                    engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    return CBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
