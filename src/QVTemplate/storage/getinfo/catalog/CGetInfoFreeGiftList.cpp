/*
 * Collects the iid of each reply element in order; a reply that is not an array is reported and
 * leaves the list unchanged.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoFreeGiftList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoFreeGiftList::ProcessResponse(Json::Value& member)
{
    if (!IsListReply(member, eLISTCHECK_REPORT))
        return true;
    for (const Json::Value& element : member)
    {
        bool ok = false;
        m_freeGiftList.push_back(utils::JsonUtil::GetInt(element, "iid", ok));
    }
    return true;
}

}} // namespace QVTemplate::storage
