/*
 * Asks to join a table and reads back the game id, transaction id, virtual pid and seat order. The
 * first two are required and end the reading when they fail; the seat list is optional.
 */
#include "QVTemplate/storage/action/game/CActionGameJoin.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

CActionGameJoin::CActionGameJoin(int gambleId, int roomId, const long long& tableId, bool join)
    : CActionGameBase("game", "join_game"),
      m_bJoin(join),
      m_llBuyInAmount(0),
      m_llJoinGameId(0),
      m_llGameTransId(0),
      m_llVirtualPid(0)
{
    SetGambleId(gambleId);
    SetRoomId(roomId);
    SetTableId(tableId);
}

CActionGameJoin::~CActionGameJoin() {}

void CActionGameJoin::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    WriteIdentity(request);
    if (m_bJoin)
        request["ja"] = 1;
    // Only a positive amount is sent; the initial 0 leaves "chip" out.
    if (m_llBuyInAmount > 0)
        request["chip"] = static_cast<Json::Int64>(m_llBuyInAmount);
}

bool CActionGameJoin::ProcessResponse(Json::Value& response)
{
    bool ok = false;
    m_llJoinGameId = JsonUtil::GetInt64(response, "game_id", ok);
    if (!ok)
        return false;
    m_llGameTransId = JsonUtil::GetInt64(response, "gtid", ok);
    if (!ok)
        return false;
    m_llVirtualPid = JsonUtil::GetOptionalInt64(response, "apid", 0, ok);
    const bool apidOk = ok;
    // The type is tested before isMember, which needs an object, and membership before operator[],
    // which would add a missing key to the reply.
    if (response.isObject() && response.isMember("seat_order") && response["seat_order"].isArray())
    {
        for (const Json::Value& v : response["seat_order"])
        {
            // A null still takes a place, as 0. The order of the tests matters:
            // 9223372036854775808 is no Int64 but is a UInt64, so it is stored as
            // 9223372036854775807, while 42.5 reaches the last branch and becomes 42.
            if (v.isNull())
                AddSeatOrder(0);
            else if (v.isInt64())
                AddSeatOrder(v.asInt64());
            else if (v.isUInt64())
                AddSeatOrder(0x7fffffffffffffffLL);
            else if (v.isDouble())
                AddSeatOrder(v.asDouble() >= 9.2e18 ? 0x7fffffffffffffffLL : (v.asDouble() <= -9.2e18 ? 0 : static_cast<long long>(v.asDouble())));
        }
    }
    // The seats are read before this result is given, so they are filled in even when it is false.
    return apidOk;
}

} // namespace storage
} // namespace QVTemplate
