/*
 * Fetches the friend list, passes the friends who are at a table to the view, and takes the user
 * to a chosen friend's table. GetOnlineFriendList and JoinTable each raise the loading screen and
 * send a request with this controller as handler; both replies arrive in OnServerCompleted, which
 * tells them apart by operation and takes the loading screen down. The table details it stores in
 * members have to be set before GoToGame runs.
 */
#include "QVTemplate/controller/COnlineFriendListControllerAbstract.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CInGameManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/task/CAbstractTask.h"

#include <algorithm>

namespace QVTemplate
{
namespace controller
{

namespace
{
const int kButtonSound = 2;
// Table mode that may not be entered from the friend list; OnServerCompleted answers it with a
// message instead of starting the game.
const int kPrivateTable = 2;
} // namespace

const char* const COnlineFriendListControllerAbstract::kPrivateMessage = "This is a private.";

// Replaceable factory: a game can point it at a function that returns its own subclass.
Poco::AutoPtr<COnlineFriendListControllerAbstract> (
    *COnlineFriendListControllerAbstract::s_fpCreateOnlineFriendListController)() =
    &CreateOnlineFriendListController;

Poco::AutoPtr<COnlineFriendListControllerAbstract> CreateOnlineFriendListController()
{
    return Poco::AutoPtr<COnlineFriendListControllerAbstract>(new COnlineFriendListControllerAbstract());
}

COnlineFriendListControllerAbstract::COnlineFriendListControllerAbstract() {}

COnlineFriendListControllerAbstract::~COnlineFriendListControllerAbstract() {}

void COnlineFriendListControllerAbstract::GetOnlineFriendList()
{
    if (manager::CGeneralManager* general = manager::CCore::GetInstance()->GetGeneralManager())
        general->GetFriendList(task::CAbstractTask::GenerateTaskId(), this, 0);
    ShowLoading();
}

// Keeps the room's JSON in m_room before the request goes out, so it is already in place when the
// reply arrives. The table itself is not entered here; that waits for the reply, which shows
// whether it is private.
void COnlineFriendListControllerAbstract::JoinTable(int roomId, long long tableId, int gambleId,
                                                    Json::Value room)
{
    m_room = room;
    ShowLoading();
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    core->PlaySound(kButtonSound, false);
    if (Poco::SharedPtr<manager::CInGameManager> ingame = core->GetInGameManager())
        ingame->GetTable(task::CAbstractTask::GenerateTaskId(), this, roomId, 0, tableId, gambleId);
}

// Accepts any room; a subclass can override it to apply a buy-in limit.
bool COnlineFriendListControllerAbstract::CheckPlayerCanJoinGameBYBuyIn(int)
{
    return true;
}

void COnlineFriendListControllerAbstract::OnServerCompleted(
    int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
    Poco::AutoPtr<server::CQVServerData> data)
{
    // The second argument makes the AutoPtr add a reference of its own instead of adopting one. It
    // keeps the controller alive to the end of this method, even if a callback such as GoToGame
    // releases the last outside reference; RemoveLoading below still needs the object.
    Poco::AutoPtr<COnlineFriendListControllerAbstract> self(this, true);
    // The error handler is called first so that it sees each reply, including one without data. A
    // successful reply with null data also stops here, since everything below reads it.
    if (HandleGeneralServerErr(code, communicator, data) || data.isNull())
    {
        RemoveLoading();
        return;
    }
    if (operation == kOpFriendList && m_pViewHandler)
    {
        storage::CPlayerValueListPtr playing(new storage::CPlayerValueList());
        auto& queries = data->GetGetInfoMap();
        auto found = queries.find(storage::CGetInfoUserFriendList::NAME);
        if (found != queries.end())
            if (auto* list = dynamic_cast<storage::CGetInfoUserFriendList*>(found->second.get()))
                if (!list->GetFriendList().isNull())
                    for (const storage::CPlayer& p : *list->GetFriendList())
                        if (p.GetOnlineStatus() && p.GetPlaying().GetRoomId() > 0)
                            playing->push_back(p);
        // Called even with an empty list, so friends shown earlier do not stay on screen when
        // nobody is playing.
        m_pViewHandler->RefreshOnlineFriendList(playing);
    }
    else if (operation == kOpGetTable)
    {
        if (auto* action = dynamic_cast<storage::CActionGameGetTable*>(data->GetAction().get()))
        {
            Poco::SharedPtr<storage::CTable> table = action->GetTable();
            // A reply without a table gives mode 0 and table id 0; the gamble and room ids come
            // from the action itself.
            m_iTableMode = table.isNull() ? 0 : table->GetTableMode();
            m_llTableId = table.isNull() ? 0 : static_cast<long long>(table->GetTableId());
            m_iGambleId = action->GetGambleId();
            m_iRoomId = action->GetRoomId();
            if (m_iTableMode == kPrivateTable)
            {
                Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
                info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
                info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
                info->SetWithCloseButton(false);
                info->SetOkButtonText("Close");
                info->SetMessage(kPrivateMessage);
                // The user stays on the friend list, because GoToGame is called in the other
                // branch alone.
                CPopupQueueController::GetInstance()->PopNow(new CGenericPopupController(),
                                                             info.cast<storage::CBaseInfo>());
            }
            else
            {
                GoToGame();
            }
        }
    }
    // Shared end for the friend list, the private message and the join, so a new branch above
    // should not return early without removing the loading screen.
    RemoveLoading();
}

} // namespace controller
} // namespace QVTemplate
