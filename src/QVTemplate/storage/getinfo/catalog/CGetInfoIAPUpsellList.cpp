/*
 * Collects the pid of each upsell entry as a string, in reply order.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPUpsellList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoIAPUpsellList::ProcessResponse(Json::Value& member)
{
    // Refusing makes a non-array reply fail with false.
    if (!IsListReply(member, eLISTCHECK_REFUSE))
        return false;
    for (const Json::Value& element : member)
    {
        bool ok = false;
        m_pIds->push_back(utils::JsonUtil::GetString(element, "pid", ok));
    }
    return true;
}

}} // namespace QVTemplate::storage
