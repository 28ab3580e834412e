/*
 * Builds the item/use_gift command and carries a sequence number from one reply to the next
 * request. PopulateRequest writes the gift and player ids, plus the table's ids when an identity
 * is present. ProcessResponse stores the returned transaction id on the identity's player, where a
 * later request reads it as "sn".
 */
#include "QVTemplate/server/api/CActionUseGift.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

using QVTemplate::storage::CInGamePlayer;
namespace QVTemplate {
namespace server {

CActionUseGift::CActionUseGift(const long long& pid, const Poco::SharedPtr<QVTemplate::storage::CUserGift>& gift, const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity)
    : CQVServerDataAction("item", "use_gift"),
      m_llPid(pid),
      m_spIdentity(identity),
      m_spGift(gift),
      m_llGameTransId(-1)
{
}

CActionUseGift::~CActionUseGift() {}

void CActionUseGift::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // WriteCommand has already run, so a caller that catches this exception holds a partly filled
    // request.
    if (m_spGift.isNull())
        throw std::invalid_argument("use_gift without a gift");
    request["pgid"] = static_cast<Json::Int64>(m_spGift->GetPgid());
    request["pid"] = static_cast<Json::Int64>(m_llPid);

    if (!m_spIdentity.isNull())
    {
        request["gamble_id"] = m_spIdentity->GetGambleId();
        request["room_id"] = m_spIdentity->GetRoomId();
        request["table_id"] = static_cast<Json::Int64>(m_spIdentity->GetTableId());
        request["game_id"] = static_cast<Json::Int64>(m_spIdentity->GetGameId());
        Poco::SharedPtr<CInGamePlayer> player = m_spIdentity->GetInGamePlayer();
        // A negative number means there is none to report, so "sn" is left out.
        if (!player.isNull() && player->GetSN() >= 0)
            request["sn"] = static_cast<Json::Int64>(player->GetSN());
    }
}

bool CActionUseGift::ProcessResponse(Json::Value& response)
{
    bool ok = false;
    m_llGameTransId = JsonUtil::GetOptionalInt64(response, "gtid", -1, ok);
    // With a gtid of 57 the player's SN becomes 57, and the next request with this identity sends
    // sn 57. A negative id leaves the player's SN as it was.
    if (!m_spIdentity.isNull() && m_llGameTransId >= 0)
    {
        Poco::SharedPtr<CInGamePlayer> player = m_spIdentity->GetInGamePlayer();
        if (!player.isNull())
            player->SetSN(m_llGameTransId);
    }
    return true;
}

} // namespace server
} // namespace QVTemplate
