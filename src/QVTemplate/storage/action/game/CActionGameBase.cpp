/*
 * Stores the gamble, room, table and game ids for table commands and writes them into a request.
 * All four start at 0, so a derived action sets them, through SetId or the single setters, before
 * it calls WriteIdentity.
 */
#include "QVTemplate/storage/action/game/CActionGameBase.h"

namespace QVTemplate {
namespace storage {

CActionGameBase::CActionGameBase(const std::string& controller, const std::string& action)
    : QVTemplate::server::CQVServerDataAction(controller, action), m_iGambleId(0), m_iRoomId(0), m_llTableId(0),
      m_llGameId(0)
{
}

CActionGameBase::~CActionGameBase() {}

const int& CActionGameBase::GetGambleId() const { return m_iGambleId; }
// Returns a reference to the field, so a caller can change the id without the setter.
int& CActionGameBase::GetGambleId() { return m_iGambleId; }
void CActionGameBase::SetGambleId(const int& id) { m_iGambleId = id; }
void CActionGameBase::SetRoomId(const int& id) { m_iRoomId = id; }
void CActionGameBase::SetTableId(const long long& id) { m_llTableId = id; }
void CActionGameBase::SetGameId(const long long& id) { m_llGameId = id; }

void CActionGameBase::SetId(int gambleId, int roomId, long long tableId, long long gameId)
{
    m_iGambleId = gambleId;
    m_iRoomId = roomId;
    m_llTableId = tableId;
    m_llGameId = gameId;
}

// Adds only the ids; a derived action calls WriteCommand itself for the command part. Gamble, room
// and table ids are written even when they are 0.
void CActionGameBase::WriteIdentity(Json::Value& request) const
{
    request["gamble_id"] = m_iGambleId;
    request["room_id"] = m_iRoomId;
    request["table_id"] = static_cast<Json::Int64>(m_llTableId);
    if (m_llGameId > 0)
        request["game_id"] = static_cast<Json::Int64>(m_llGameId);
}

} // namespace storage
} // namespace QVTemplate
