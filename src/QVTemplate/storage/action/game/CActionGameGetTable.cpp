/*
 * Requests a table by gamble, room and mode, and copies the answer into a CTable that exists from
 * construction on. The table id in the request is kept apart from the one in the reply: the first
 * stays in this object, the second goes into the CTable.
 */
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

CActionGameGetTable::CActionGameGetTable(int gambleId, int roomId, int tableMode)
    : QVTemplate::server::CQVServerDataAction("game", "get_table"),
      m_iGambleId(gambleId),
      m_iRoomId(roomId),
      m_llTableId(0),
      m_iTableMode(tableMode),
      m_spTable(new CTable())
{
}

CActionGameGetTable::CActionGameGetTable(int gambleId, int roomId, int tableMode, long long tableId)
    : QVTemplate::server::CQVServerDataAction("game", "get_table"),
      m_iGambleId(gambleId),
      m_iRoomId(roomId),
      m_llTableId(tableId),
      m_iTableMode(tableMode),
      m_spTable(new CTable())
{
}

CActionGameGetTable::~CActionGameGetTable() {}

void CActionGameGetTable::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["gamble_id"] = m_iGambleId;
    request["room_id"] = m_iRoomId;
    request["t_mode"] = m_iTableMode;
    // An id of 0 stands for no particular table, which is what the shorter constructor sets, so
    // the member is then left out.
    if (m_llTableId != 0)
        request["table_id"] = static_cast<Json::Int64>(m_llTableId);
}

bool CActionGameGetTable::ProcessResponse(Json::Value& response)
{
    bool ok = false;
    // Fills the existing CTable instead of making a new one, so pointers taken from GetTable
    // before the reply see these values too.
    m_spTable->SetTableId(JsonUtil::GetInt64(response, "table_id", ok));
    m_spTable->SetTableMode(JsonUtil::GetInt(response, "t_mode", ok));
    m_spTable->SetWsHost(JsonUtil::GetString(response, "ws_host", ok));
    m_spTable->SetWsPort(JsonUtil::GetInt(response, "ws_port", ok));
    return true;
}

} // namespace storage
} // namespace QVTemplate
