/*
 * Shows an invitation to another player's table and fills it in when the inviter's profile
 * arrives. Run puts the popup on the scene and asks for the profile; the reply comes back to
 * OnServerCompleted, which looks up the room and hands both to the view. The room lookup writes
 * into members that keep their defaults when the room isn't found. Declining closes the popup,
 * while accepting is left to an overridable hook.
 */
#include "QVTemplate/controller/popup/CGameInvitationPopupControllerAbstract.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerInfo.h"
#include "QVTemplate/task/CAbstractTask.h"

namespace QVTemplate { namespace controller {

Poco::AutoPtr<CGameInvitationPopupControllerAbstract>
CreateGameInvitationPopupController(int gambleId, int roomId, long long tableId, long long inviterPid, int tableMode)
{
    return Poco::AutoPtr<CGameInvitationPopupControllerAbstract>(
        new CGameInvitationPopupControllerAbstract(gambleId, roomId, tableId, inviterPid, tableMode));
}

CGameInvitationPopupControllerAbstract::CGameInvitationPopupControllerAbstract(int gambleId, int roomId,
                                                                               long long tableId,
                                                                               long long inviterPid, int tableMode)
    : m_iGambleId(gambleId),
      m_iRoomId(roomId),
      m_llTableId(tableId),
      m_llInviterPid(inviterPid),
      m_iTableMode(tableMode),
      m_llMinimumRequirement(0)
{
}

CGameInvitationPopupControllerAbstract::~CGameInvitationPopupControllerAbstract() = default;

bool CGameInvitationPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                                 const Poco::AutoPtr<storage::CBaseInfo>& /*info*/)
{
    ui::CGameInvitationPopupAbstract* popup = ui::CGameInvitationPopupAbstract::MakePopup();
    if (!popup || !scene)
        return false;
    m_popup.Show(popup, popupId, scene, this);
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (core && core->GetPlayerManager())
    {
        // This controller is passed as the handler, so the reply arrives in OnServerCompleted. The
        // overlay goes up only along with a request, because the reply is what takes it down
        // again.
        core->GetPlayerManager()->GetPlayerByPid(task::CAbstractTask::GenerateTaskId(), this, m_llInviterPid);
        ShowLoading();
    }
    // Still true without a player manager: the popup is already up, just without the inviter's
    // profile.
    return true;
}

void CGameInvitationPopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                               Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                               Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation != kProfileOperation)
        return;
    if (!HandleGeneralServerErr(code, communicator, data) && !data.isNull())
    {
        auto& queries = data->GetGetInfoMap();
        auto found = queries.find(storage::CGetInfoPlayerInfo::NAME);
        // A missing entry and one of another type both end as null, and the view is then left as
        // it was.
        auto* info = found == queries.end() ? nullptr : dynamic_cast<storage::CGetInfoPlayerInfo*>(found->second.get());
        // The popup can be gone by the time the reply arrives.
        if (info && m_popup.Get())
        {
            GetRoomInfo(m_strRoomName, m_llMinimumRequirement);
            m_popup.Get()->UpdateLayer(info->GetPlayer(), m_strRoomName, m_llMinimumRequirement, m_iGambleId);
        }
    }
    // Reached after an error or an unusable reply too; otherwise the overlay would stay up.
    RemoveLoading();
}

void CGameInvitationPopupControllerAbstract::GetRoomInfo(std::string& name, long long& minimumRequirement)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (!core || !core->GetGeneralManager())
        return;
    const Json::Value rooms = core->GetGeneralManager()->GetRoomList();
    // The room list is an object keyed by the gamble id as decimal text, each value an array of
    // rooms: id 7 is looked up under "7".
    const std::string member = std::to_string(m_iGambleId);
    if (!rooms.isObject() || !rooms.isMember(member) || !rooms[member].isArray())
        return;
    for (const Json::Value& room : rooms[member])
    {
        // The list is const, so reading a missing "rid" gives a null value, which fails
        // isIntegral, and adds nothing. Comparing in 64 bits keeps 4294967301 from matching room
        // 5.
        if (!room.isObject() || !room["rid"].isIntegral() || room["rid"].asInt64() != m_iRoomId)
            continue;
        m_room = room;
        if (room["name"].isString())
            name = room["name"].asString();
        if (room["notice_min_req"].isIntegral())
            minimumRequirement = room["notice_min_req"].asInt64();
        // The first match ends the search, so a later entry with the same id is ignored.
        return;
    }
}

void CGameInvitationPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int /*tag*/)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!m_popup.Get() || !node)
        return;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (node->getTag() == kTagAccept)
    {
        if (core)
            core->PlaySound(2, false);
        // Nothing here closes the popup on accept; an override that wants it gone has to do that
        // itself.
        AccpetAndJoinGame();
    }
    else if (node->getTag() == kTagDecline)
    {
        if (core)
            core->PlaySound(2, false);
        m_popup.Get()->Close();
    }
}

}} // namespace QVTemplate::controller
