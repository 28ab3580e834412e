/*
 * Carries a user from a picked room to a table. FindRoom turns a room id into a room from the
 * core's stored list; Start builds the table scene off screen, takes a reference to it and sends
 * it into the game with a listener. The listening screen then hands its replies back to OnGetTable
 * and OnJoinGame, which show the scene or report the error and let it go. The scene and listener
 * pointers are set together in Start and cleared together in Detach, which Drop and LetGo both go
 * through, so a non-null scene means an entry is under way.
 */
#include "blackjack/controller/CBJTableEntry.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/model/game/CGameRoomList.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/IBJBlackJackControllerListener.h"
#include "blackjack/server/CBJAbstractServerAction.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "engine/base/Director.h"

#include <json/json.h>

#include <iostream>

namespace blackjack
{
namespace controller
{

namespace
{

// The cast gives null when no scene runs or the running one is not a CBaseScene, so callers test
// the result before touching the loading overlay.
QVTemplate::ui::CBaseScene* RunningScene()
{
    return dynamic_cast<QVTemplate::ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene());
}

} // namespace

CBJTableEntry::CBJTableEntry() : m_pScene(nullptr), m_pListener(nullptr) {}

CBJTableEntry::~CBJTableEntry() { Drop(); }

// The result is never null: without a match it is a freshly built room, so a caller that must tell
// the two apart has to pass found. If two entries share the id, the first in list order wins.
Poco::AutoPtr<storage::CBJRoom> CBJTableEntry::FindRoom(long long roomId, bool* found, ERoomLog log)
{
    auto write = [log](const std::string& line)
    {
        if (log == eROOMLOG_LOGGER)
            QV_LOG_ERROR("%s", line.c_str());
        else
            std::cout << line << std::endl;
    };
    // Cleared before the first early return, so a missing core, a missing list and an unknown id
    // all leave it false.
    if (found)
        *found = false;
    Poco::AutoPtr<storage::CBJRoom> room(new storage::CBJRoom());
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (core.isNull() || !core->GetGeneralManager())
        return room;
    QVTemplate::storage::CGameRoomList list;
    list.SetResponse(core->GetGeneralManager()->GetRoomList());
    const Json::Value& all = list.GetResponse();
    const std::string key = std::to_string(server::CBJAbstractServerAction::s_iGAMBLE_ID);
    // Reading through a const reference matters: a const lookup of an absent key yields null,
    // where a non-const one would insert it. A list that is not an object becomes the same null,
    // so both cases end in the branch below.
    const Json::Value& rooms = all.isObject() ? all[key] : Json::Value::nullSingleton();
    if (rooms.isNull())
    {
        write("The room list is null");
        return room;
    }
    if (!rooms.isArray())
        return room;
    for (const Json::Value& entry : rooms)
    {
        Poco::AutoPtr<storage::CBJRoom> candidate(new storage::CBJRoom());
        // ProcessResponse is given its own copy, since the entry belongs to the const list.
        Json::Value copy = entry;
        if (!candidate->ProcessResponse(copy))
        {
            write("Unable to parse room data: " + entry.toStyledString());
            // One unreadable entry is logged and passed over; a later entry can still match.
            continue;
        }
        if (static_cast<long long>(candidate->GetRoomId()) == roomId)
        {
            if (found)
                *found = true;
            return candidate;
        }
    }
    return room;
}

void CBJTableEntry::ShowError(const std::string& message)
{
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info(new QVTemplate::storage::CGenericPopupInfo());
    info->SetType(QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(QVTemplate::storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(true);
    info->SetTitle("Error");
    info->SetMessage(message);
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(
            new QVTemplate::controller::CGenericPopupController()),
        info.cast<QVTemplate::storage::CBaseInfo>());
    // With no running CBaseScene there is no overlay to take off, and the popup has been queued
    // regardless.
    if (QVTemplate::ui::CBaseScene* running = RunningScene())
        running->RemoveLoading();
}

// False means nothing was started: either an earlier entry still holds its scene, or no scene
// could be built. The second case has shown its own error.
bool CBJTableEntry::Start(const Poco::AutoPtr<storage::CBJRoom>& room, storage::ETableMode mode,
                          IBJBlackJackControllerListener* listener, long long tableId)
{
    if (m_pScene)
        return false;
    // The overlay goes up before the scene is built; if building fails, ShowError takes it down
    // again.
    if (QVTemplate::ui::CBaseScene* running = RunningScene())
        running->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
    ui::CBJInGameScene* scene = ui::CBJInGameScene::scene();
    if (!scene)
    {
        ShowError("Unable to enter room.");
        return false;
    }
    // The scene is not on screen yet, so this reference keeps it alive until the replies come.
    // Drop gives it back with release, LetGo with autorelease.
    scene->retain();
    // Both fields are set before EnterGame, so a reply delivered during that call would already
    // find the entry prepared.
    m_pScene = scene;
    m_pListener = listener;
    scene->EnterGame(room, mode, listener, tableId);
    return true;
}

void CBJTableEntry::Show()
{
    if (!m_pScene)
        return;
    if (QVTemplate::ui::CBaseScene* running = RunningScene())
        running->RemoveLoading();
    // The director must receive the scene before Drop gives up the entry's reference; the other
    // way round the scene could be destroyed before it is shown.
    engine::Director::getInstance()->replaceScene(m_pScene);
    Drop();
}

void CBJTableEntry::PostFailure(QVTemplate::task::ITaskHandler* handler, int code, int operation)
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (core.isNull() || core->GetMessageManager().isNull())
        return;
    // The task is null, so the handler has just the code and the operation to go by.
    core->GetMessageManager()->OnTaskCompleted(handler, code, operation, QVTemplate::task::CAbstractTaskPtr());
}

bool CBJTableEntry::OnGetTable(QVTemplate::task::ITaskHandler* handler, int code,
                               const QVTemplate::storage::CActionGameGetTable* action)
{
    // A null action counts as empty error text, leaving the code alone to decide. Success changes
    // nothing here: the scene stays prepared for the join reply.
    if (Succeeded(code, action ? action->GetErrMsg() : std::string()))
        return true;
    ShowError("No available table.");
    // Let go before posting, so the entry is free again by the time the handler hears of the
    // failure.
    LetGo();
    PostFailure(handler, code, kOpGetTableFailed);
    return false;
}

bool CBJTableEntry::OnJoinGame(QVTemplate::task::ITaskHandler* handler, int code,
                               const QVTemplate::storage::CActionGameJoin* action)
{
    const std::string errMsg = action ? action->GetErrMsg() : std::string();
    if (Succeeded(code, errMsg))
    {
        Show();
        return true;
    }
    // Just a refused join shows the reply's own text. A code of 0 with error text, for example,
    // fails Succeeded, matches neither constant and gets the general message.
    if (code == IBJBlackJackControllerListener::kInvalidSeatCount)
        ShowError("The room is full.");
    else if (code == IBJBlackJackControllerListener::kJoinRefused)
        ShowError(errMsg);
    else
        ShowError("Unable to enter room.");
    LetGo();
    PostFailure(handler, code, kOpJoinFailed);
    return false;
}

// Passes the entry's reference on to the caller, who must release it. A second call returns null,
// which makes Drop harmless after Show or LetGo, including from the destructor.
ui::CBJInGameScene* CBJTableEntry::Detach()
{
    ui::CBJInGameScene* scene = m_pScene;
    if (!scene)
        return nullptr;
    m_pScene = nullptr;
    // The shown scene's table goes on talking to its view, not to the screen that sent the user.
    if (!scene->GetBlackJackController().isNull())
        scene->GetBlackJackController()->WithdrawListener(m_pListener);
    m_pListener = nullptr;
    return scene;
}

void CBJTableEntry::Drop()
{
    if (ui::CBJInGameScene* scene = Detach())
        scene->release();
}

void CBJTableEntry::LetGo()
{
    // Free for the next pick at once; the scene itself goes at the end of the frame, since its
    // table controller is still inside the call that told of the failure.
    if (ui::CBJInGameScene* scene = Detach())
        scene->autorelease();
}

bool CBJTableEntry::DropOnFailure(int operation)
{
    // The failed entry let go of its scene when it showed the error; what is prepared now
    // belongs to a later pick.
    return operation == kOpGetTableFailed || operation == kOpJoinFailed;
}

} // namespace controller
} // namespace blackjack
