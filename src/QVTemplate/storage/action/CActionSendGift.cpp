/*
 * Builds an item/gift request for a list of players and, when a game identity is present, ties it
 * to that table. The player inside the identity links one gift to the next: its SN goes into the
 * request, and a gtid from the reply is stored back as the new SN.
 */
#include "QVTemplate/storage/action/CActionSendGift.h"

#include "QVTemplate/storage/action/ActionIdListText.h"
#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

CActionSendGift::CActionSendGift(int iid, const std::vector<long long>& pids, const Poco::SharedPtr<CInGameIdentity>& identity)
    : QVTemplate::server::CQVServerDataAction("item", "gift"),
      m_iIid(iid),
      m_vecPids(pids),
      m_spIdentity(identity),
      m_llGameTransId(-1)
{
}

// The id list is copied but the identity pointer is shared, so both actions update the same player
// object.
CActionSendGift::CActionSendGift(const CActionSendGift& other)
    : QVTemplate::server::CQVServerDataAction(other),
      m_iIid(other.m_iIid),
      m_vecPids(other.m_vecPids),
      m_spIdentity(other.m_spIdentity),
      m_llGameTransId(other.m_llGameTransId)
{
}

CActionSendGift::~CActionSendGift() {}

void CActionSendGift::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["iid"] = m_iIid;

    if (!m_spIdentity.isNull())
    {
        request["gamble_id"] = m_spIdentity->GetGambleId();
        request["room_id"] = m_spIdentity->GetRoomId();
        request["table_id"] = static_cast<Json::Int64>(m_spIdentity->GetTableId());
        request["game_id"] = static_cast<Json::Int64>(m_spIdentity->GetGameId());
        Poco::SharedPtr<CInGamePlayer> player = m_spIdentity->GetInGamePlayer();
        // A negative SN is left out of the request; 0 is sent.
        if (!player.isNull() && player->GetSN() >= 0)
            request["sn"] = static_cast<Json::Int64>(player->GetSN());
    }
    request["tpid"] = ActionIdListText(m_vecPids);
}

bool CActionSendGift::ProcessResponse(Json::Value& response)
{
    bool ok = false;
    m_llGameTransId = JsonUtil::GetOptionalInt64(response, "gtid", -1, ok);
    // A negative gtid, such as the -1 fallback, leaves the player's SN alone. With gtid 57,
    // SetSN(57) runs on the shared player, whose GetSN supplies sn for the next gift.
    if (!m_spIdentity.isNull() && m_llGameTransId >= 0)
    {
        Poco::SharedPtr<CInGamePlayer> player = m_spIdentity->GetInGamePlayer();
        if (!player.isNull())
            player->SetSN(m_llGameTransId);
    }
    return true;
}

} // namespace storage
} // namespace QVTemplate
