#include "QVTemplate/storage/getinfo/game/CGetInfoRoomList.h"

namespace QVTemplate { namespace storage {

// This game's kind; the core passes its gamble ids explicitly.
CGetInfoRoomList::CGetInfoRoomList() : m_gambleIds{2}
{
}

bool CGetInfoRoomList::ProcessResponse(Json::Value& member)
{
    m_jResponse = member;
    return true;
}

Json::Value CGetInfoRoomList::RequestParams() const
{
    Json::Value params(Json::objectValue);
    params["gamble_ids"] = IdArray(m_gambleIds);
    return params;
}

}} // namespace QVTemplate::storage
