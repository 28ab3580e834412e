/*
 * Takes the user from the current screen to a room's table, one entry at a time. EnterRoom
 * prepares the scene, keeps it in m_pPendingScene and starts the join with this object as
 * listener; the callbacks then show the scene or report an error. Both outcomes end in DropScene,
 * which makes the next entry possible.
 */
#include "app/CTableRoad.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJTableEntry.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "engine/base/Director.h"

#include <json/json.h>

namespace
{

// Null when no scene is running or the running one is not a CBaseScene, so callers test it.
QVTemplate::ui::CBaseScene* RunningScene()
{
    return dynamic_cast<QVTemplate::ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene());
}
} // namespace

CTableRoad::CTableRoad() : m_pPendingScene(nullptr) {}

CTableRoad::~CTableRoad()
{
    // The listener is withdrawn while the scene is still held, as the controller is reached
    // through it.
    if (m_pPendingScene)
    {
        m_pPendingScene->GetBlackJackController()->WithdrawListener(this);
        m_pPendingScene->release();
    }
}

Poco::AutoPtr<blackjack::storage::CBJRoom> CTableRoad::FindRoom(long long roomId)
{
    bool found = false;
    Poco::AutoPtr<blackjack::storage::CBJRoom> room = blackjack::controller::CBJTableEntry::FindRoom(roomId, &found);
    return found ? room : Poco::AutoPtr<blackjack::storage::CBJRoom>();
}

bool CTableRoad::EnterRoom(long long roomId)
{
    if (m_pPendingScene)
        return false;
    Poco::AutoPtr<blackjack::storage::CBJRoom> room = FindRoom(roomId);
    if (room.isNull())
    {
        QV_LOG_DEBUG("CTableRoad::EnterRoom - no room %lld in the room list", roomId);
        return false;
    }
    // Room and scene are checked before the overlay goes up, so a refused entry does not leave one
    // behind.
    blackjack::ui::CBJInGameScene* scene = blackjack::ui::CBJInGameScene::scene();
    if (!scene)
        return false;
    if (QVTemplate::ui::CBaseScene* running = RunningScene())
        running->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
    // Keeps the scene alive while the director does not hold it yet. The pointer is set before
    // EnterGame, so an answer given inside that call already finds it.
    scene->retain();
    m_pPendingScene = scene;
    scene->EnterGame(room, 0, this, 0);
    return true;
}

void CTableRoad::OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action)
{
    if (code >= 0 && action && action->GetErrMsg().empty())
        return; // the join follows
    Fail("No available table.");
}

void CTableRoad::OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action)
{
    // An answer that comes after the entry has ended, for instance after a failed OnGetTable, is
    // ignored.
    if (!m_pPendingScene)
        return;
    if (code >= 0 && action && action->GetErrMsg().empty())
    {
        if (QVTemplate::ui::CBaseScene* running = RunningScene())
            running->RemoveLoading();
        // The director gets the scene before DropScene gives up this object's reference.
        engine::Director::getInstance()->replaceScene(m_pPendingScene);
        DropScene();
        return;
    }
    Fail("Unable to enter room.");
}

void CTableRoad::Fail(const std::string& message)
{
    blackjack::controller::CBJTableEntry::ShowError(message);
    DropScene();
}

void CTableRoad::DropScene()
{
    if (!m_pPendingScene)
        return;
    m_pPendingScene->GetBlackJackController()->WithdrawListener(this);
    m_pPendingScene->autorelease();
    m_pPendingScene = nullptr;
}
