/*
 * Turns the server's room list into the rooms the lobby shows, keeping those that suit the
 * player's game-speed setting. SetRoomVector fills the shared vector, and CreateRoomCellLayer
 * makes a lobby cell for a given room.
 */
#include "blackjack/ui/lobby/CBJRoomSelectLayer.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/server/CBJAbstractServerAction.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/lobby/CBJRoomCellLayer.h"

#include <json/json.h>

namespace blackjack
{
namespace ui
{

CBJRoomSelectLayer* CBJRoomSelectLayer::MakeLayer(int mode)
{
    CBJRoomSelectLayer* layer = new CBJRoomSelectLayer();
    return QVTemplate::ui::AutoreleasedIf(layer, layer->Init(mode));
}

QVTemplate::ui::CRoomSelectLayerAbstract* CreateBJRoomSelectLayer(int mode) { return CBJRoomSelectLayer::MakeLayer(mode); }

CBJRoomSelectLayer::CBJRoomSelectLayer() { m_strCCBPath = "ccb/BJRoomSelectLayer.ccbi"; }

void CBJRoomSelectLayer::SetRoomVector(Poco::SharedPtr<QVTemplate::storage::CGameRoomList> list)
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    // Without a core or settings manager the speed counts as normal, so the slower rooms are
    // listed.
    const bool fast = !core.isNull() && !core->GetSettingsManager().isNull() &&
                      core->GetSettingsManager()->GetIsGameSpeedHigh();
    // A local copy, which must outlive the rooms reference taken into it below.
    const Json::Value response = list.isNull() ? Json::Value() : list->GetResponse();
    const std::string key = std::to_string(server::CBJAbstractServerAction::s_iGAMBLE_ID);
    // Replaced before any check, so an early return leaves an empty list and not the previous
    // rooms.
    m_spRoomVector = new std::vector<Poco::AutoPtr<QVTemplate::storage::CGameRoom>>();
    const Json::Value& rooms = response.isObject() ? response[key] : Json::Value::nullSingleton();
    if (rooms.isNull())
    {
        QV_LOG_DEBUG("The room list is null");
        return;
    }
    if (!rooms.isArray())
        return;
    for (const Json::Value& entry : rooms)
    {
        Poco::AutoPtr<storage::CBJRoom> room(new storage::CBJRoom());
        // Parsing works on a copy, so the log below prints the entry as it was received. A room
        // that fails to parse is skipped and the rest still load.
        Json::Value copy = entry;
        if (!room->ProcessResponse(copy))
        {
            QV_LOG_DEBUG("Unable to parse room data: %s", entry.toStyledString().c_str());
            continue;
        }
        // Keeps a room when its speed matches the setting: with high speed on, timeouts up to and
        // including the limit; with it off, only longer ones.
        if ((room->GetDecisionTimeout() <= kFastDecisionTimeout) == fast)
            m_spRoomVector->push_back(room.cast<QVTemplate::storage::CGameRoom>());
    }
}

QVTemplate::ui::CRoomCellLayerAbstract*
CBJRoomSelectLayer::CreateRoomCellLayer(Poco::AutoPtr<QVTemplate::storage::CGameRoom> room)
{
    // The lobby type makes the cell use the lobby picture folder instead of the popup's.
    return CBJRoomCellLayer::MakeLayer(room, QVTemplate::ui::CRoomCellLayerAbstract::eTYPE_LOBBY);
}

} // namespace ui
} // namespace blackjack
