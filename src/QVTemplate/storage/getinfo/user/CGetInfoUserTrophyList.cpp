#include "QVTemplate/storage/getinfo/user/CGetInfoUserTrophyList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserTrophyList::ProcessResponse(Json::Value& member)
{
    if (!IsListReply(member, eLISTCHECK_REFUSE))
        return false;
    m_ids.Start();
    for (const Json::Value& element : member)
        m_ids.Append(element.asInt());
    return true;
}

}} // namespace QVTemplate::storage
