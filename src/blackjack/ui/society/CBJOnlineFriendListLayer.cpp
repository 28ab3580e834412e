/*
 * Supplies the room name and stake text for a friend in the online list. GetDisplayInfo asks the
 * game info manager for the room's minimum when the friend has a table, then formats the text if
 * the gamble id is blackjack's.
 */
#include "blackjack/ui/society/CBJOnlineFriendListLayer.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "blackjack/server/CBJAbstractServerAction.h"

namespace blackjack
{
namespace ui
{

QVTemplate::ui::COnlineFriendListLayerAbstract* CBJOnlineFriendListLayer::MakeLayer()
{
    CBJOnlineFriendListLayer* layer = new CBJOnlineFriendListLayer();
    return QVTemplate::ui::AutoreleasedIf(layer, layer->Init());
}

void CBJOnlineFriendListLayer::GetDisplayInfo(std::string& roomName, std::string& buyInText,
                                              const QVTemplate::storage::CPlayer& player)
{
    const QVTemplate::storage::CPlaying& playing = player.GetPlaying();
    // Remains 0 when the friend has no table or the core or manager is absent; the bet text is
    // then built from 0.
    long long minimum = 0;
    if (playing.GetTableId() != 0)
    {
        Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
        if (!core.isNull() && !core->GetGameInfoManager().isNull())
        {
            int roomType = 0;
            core->GetGameInfoManager()->GetRoomInfo(roomName, minimum, roomType, playing.GetGamebleId(),
                                                    playing.GetRoomId());
        }
    }
    if (playing.GetGamebleId() == server::CBJAbstractServerAction::s_iGAMBLE_ID)
    {
        buyInText = "Min Bet " + QVTemplate::utils::CStringUtil::FormatNumber(
                                     minimum, QVTemplate::utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, 1000);
        // Replaces the room name that GetRoomInfo may have written, so the lookup matters here for
        // the minimum.
        roomName = "Blackjack";
    }
    else
    {
        // This branch leaves buyInText as the caller passed it, while roomName may already hold
        // the looked-up name.
        QV_LOG_ERROR("Unknown Gamble ID!");
    }
}

} // namespace ui
} // namespace blackjack
