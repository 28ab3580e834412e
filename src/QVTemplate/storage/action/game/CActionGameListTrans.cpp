/*
 * Builds three related list requests from one type value, which picks both the command text and
 * the member that carries the transaction id. The ids come from a shared identity object, which
 * must not be null when the request is built.
 */
#include "QVTemplate/storage/action/game/CActionGameListTrans.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

// Static, so the constructor can call it for the base class's argument before this object's own
// members exist.
std::string CActionGameListTrans::EListTransTypeToString(EListTransType type)
{
    switch (type)
    {
    case eLIST_PLAYER_TXN:
        return "list_player_txn";
    case eLIST_TABLE_TXN:
        return "list_table_txn";
    case eLIST_GAME_TXN:
        return "list_game_txn";
    }
    return "";
}

CActionGameListTrans::CActionGameListTrans(EListTransType type, const Poco::SharedPtr<CInGameIdentity>& identity, const long long& transId)
    : CActionGameBase("game", EListTransTypeToString(type)),
      m_eType(type),
      m_spIdentity(identity),
      m_llTransId(transId)
{
}

CActionGameListTrans::~CActionGameListTrans() {}

void CActionGameListTrans::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    WriteIdentity(request);
    // Checked before the first use of the pointer; by then the command and the base identity are
    // already in the request.
    if (m_spIdentity.isNull())
        throw std::invalid_argument("transaction list without a table identity");
    // Written after WriteIdentity, so these values win where both use the same key.
    request["gamble_id"] = m_spIdentity->GetGambleId();
    request["room_id"] = m_spIdentity->GetRoomId();
    request["table_id"] = static_cast<Json::Int64>(m_spIdentity->GetTableId());
    // The same m_llTransId goes under a different key for each type. With eLIST_GAME_TXN, game 7
    // and transaction 55, the request gets "game_id" 7 and "gtid" 55; only this type needs the
    // game id.
    switch (m_eType)
    {
    case eLIST_PLAYER_TXN:
        request["ptid"] = static_cast<Json::Int64>(m_llTransId);
        break;
    case eLIST_TABLE_TXN:
        request["ttid"] = static_cast<Json::Int64>(m_llTransId);
        break;
    case eLIST_GAME_TXN:
        request["game_id"] = static_cast<Json::Int64>(m_spIdentity->GetGameId());
        request["gtid"] = static_cast<Json::Int64>(m_llTransId);
        break;
    }
}

bool CActionGameListTrans::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
