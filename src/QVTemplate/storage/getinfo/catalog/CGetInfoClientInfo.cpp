/*
 * Reads the client_info reply into the query itself, which acts as its own record, and returns
 * true whatever the readers found.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoClientInfo.h"

namespace QVTemplate { namespace storage {

bool CGetInfoClientInfo::ProcessResponse(Json::Value& member)
{
    TRecordReader<CGetInfoClientInfo>(member, *this)
        .Int("update", &CGetInfoClientInfo::SetUpdateFlag)
        .String("as_link", &CGetInfoClientInfo::SetAppStoreLink)
        .String("as_size", &CGetInfoClientInfo::SetAppStoreSize)
        .String("as_ver", &CGetInfoClientInfo::SetAppStoreVer);
    return true;
}

}} // namespace QVTemplate::storage
