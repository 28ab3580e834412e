/*
 * Asks for a chat room by key and mode, then stores its address and entry token from the reply.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoChatroomInfo.h"

namespace QVTemplate { namespace storage {

bool CGetInfoChatroomInfo::ProcessResponse(Json::Value& member)
{
    // Copied before the null test, so GetResponse shows a null reply too.
    m_jResponse = member;
    if (member.isNull())
        return true;
    TRecordReader<CGetInfoChatroomInfo>(member, *this)
        .Int64("rid", &CGetInfoChatroomInfo::SetRoomId)
        .String("ut", &CGetInfoChatroomInfo::SetToken)
        .String("host", &CGetInfoChatroomInfo::SetHost)
        .Int("port", &CGetInfoChatroomInfo::SetPort);
    return true;
}

Json::Value CGetInfoChatroomInfo::RequestParams() const
{
    Json::Value params = OneParam("rm_key", Json::Value(static_cast<Json::UInt64>(m_ullKey)));
    // Key 77 sends rm_type 1; key 0 sends 0.
    params["rm_type"] = m_bHasKey ? 1 : 0;
    params["rm_mode"] = static_cast<int>(m_eMode);
    return params;
}

}} // namespace QVTemplate::storage
