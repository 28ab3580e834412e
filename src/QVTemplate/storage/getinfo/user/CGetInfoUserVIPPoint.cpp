/*
 * Reads two point values from the reply into the query's status record.
 */
#include "QVTemplate/storage/getinfo/user/CGetInfoUserVIPPoint.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserVIPPoint::ProcessResponse(Json::Value& member)
{
    // Without an object the record keeps its earlier values, yet the result is still true.
    if (!member.isObject())
    {
        WriteLine("CGetInfoUserVIPPoint::ProcessResponse missing data");
        return true;
    }
    TRecordReader<CVIPStatus>(member, *m_pVIPStatus)
        .Int64("point", &CVIPStatus::SetPoint)
        .Int("next_diff", &CVIPStatus::SetNextPointDiff);
    return true;
}

}} // namespace QVTemplate::storage
