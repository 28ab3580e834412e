/*
 * Collects the reply's numbers as trophy ids, in reply order, and publishes the list once it is
 * complete.
 */
#include "QVTemplate/storage/getinfo/user/CGetInfoUserTrophyList.h"

#include "QVTemplate/storage/getinfo/user/ISignedInRecords.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserTrophyList::ProcessResponse(Json::Value& member)
{
    // A reply that fails the check returns before anything is appended or published, so the ids
    // stay as they were.
    if (!IsListReply(member, eLISTCHECK_REFUSE))
        return false;
    for (const Json::Value& element : member)
        m_ids.Append(element.asInt());
    if (m_ids.ForCache())
        WithSignedInRecords([&](ISignedInRecords& records) { records.PublishUserTrophyList(m_ids.Own()); });
    return true;
}

}} // namespace QVTemplate::storage
