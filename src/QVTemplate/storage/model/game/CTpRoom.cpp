/*
 * Turns the server's room JSON into counted room records. ProcessResponseToRoomList finds the
 * array under key "1", filters its entries by type and gives each match to ProcessResponseToRoom,
 * which fills one record. Bad input yields an empty or shorter list, never a null one.
 */
#include "QVTemplate/storage/model/game/CTpRoom.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <cstdio>
#include <exception>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

CTpRoom::CTpRoom()
    : m_iRid(0), m_iType(0), m_llBuyIn(0), m_iFee(0), m_iSmallBlind(0), m_iBigBlind(0), m_iActionTimeout(0), m_iOrder(0)
{
}

CTpRoom::~CTpRoom() {}

Poco::AutoPtr<CTpRoom> CTpRoom::ProcessResponseToRoom(Json::Value& room)
{
    // AutoPtr takes over the reference made by new without adding one, so the record is freed if a
    // later step throws.
    Poco::AutoPtr<CTpRoom> r(new CTpRoom());
    bool ok = false;
    r->SetRid(JsonUtil::GetInt(room, "rid", ok));
    r->SetType(JsonUtil::GetInt(room, "type", ok));
    r->SetName(JsonUtil::GetString(room, "name", ok));
    r->SetBuyIn(JsonUtil::GetInt64(room, "buy_in", ok));
    r->SetSmallBlind(JsonUtil::GetInt(room, "small_blind", ok));
    r->SetBigBlind(JsonUtil::GetInt(room, "big_blind", ok));
    r->SetActionTimeout(JsonUtil::GetInt(room, "action_timeout", ok));
    r->SetOrder(JsonUtil::GetInt(room, "order", ok));
    r->SetFee(JsonUtil::GetInt(room, "fee", ok));
    // The object test comes first because jsoncpp's isMember rejects other non-null values.
    // Testing membership before indexing also matters, as the non-const operator[] would insert a
    // missing key. An absent or null prereq leaves the default prerequisites in place.
    if (room.isObject() && room.isMember("prereq") && !room["prereq"].isNull())
    {
        CPrerequisites prereq;
        prereq.SetLvl(JsonUtil::GetInt(room["prereq"], "lvl", ok));
        r->SetPrereq(prereq);
    }
    return r;
}

Poco::SharedPtr<std::vector<Poco::AutoPtr<CGameRoom>>> CTpRoom::ProcessResponseToRoomList(Json::Value& list,
                                                                                         ERoomType type)
{
    Poco::SharedPtr<std::vector<Poco::AutoPtr<CGameRoom>>> rooms(new std::vector<Poco::AutoPtr<CGameRoom>>());
    try
    {
        if (list.isNull() || !list.isObject())
        {
            std::printf("CTpRoom::ProcessResponseToRoomList: room list is not an object\n");
            return rooms;
        }
        if (!list.isMember("1"))
        {
            std::printf("CTpRoom::ProcessResponseToRoomList: room list has no member 1\n");
            return rooms;
        }
        Json::Value& entries = list["1"];
        if (!entries.isArray())
            return rooms;
        for (Json::Value& entry : entries)
        {
            if (!entry.isObject() || !entry.isMember("rid"))
            {
                std::printf("CTpRoom::ProcessResponseToRoomList: room without rid skipped\n");
                continue;
            }
            // Skips entries whose type is missing, not numeric or different. With type 2 asked for
            // and entries of types 1, 2 and 2, the last two are kept in their order.
            if (!entry.isMember("type") || !entry["type"].isNumeric() || entry["type"].asInt() != type)
                continue;
            Poco::AutoPtr<CTpRoom> room = ProcessResponseToRoom(entry);
            // The true argument makes the new AutoPtr call duplicate(), giving the list its own
            // reference. Without it, the local pointer's release at the end of this pass would
            // take away the reference the list relies on.
            rooms->push_back(Poco::AutoPtr<CGameRoom>(room.get(), true));
        }
    }
    catch (const std::exception&)
    {
        // Rooms pushed before the exception stay in the result.
        std::printf("Exception in CTpRoom::ProcessResponseToRoomList\n");
    }
    std::fflush(stdout);
    return rooms;
}

} // namespace storage
} // namespace QVTemplate
