/*
 * Fills one gift from one array element; TGetInfoList calls it for each element and appends the
 * result.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoGiftList.h"

namespace QVTemplate { namespace storage {

void CGetInfoGiftList::ReadRecord(const Json::Value& element, CGift& record)
{
    TRecordReader<CGift>(element, record)
        .String("name", &CGift::SetName)
        .Int("iid", &CGift::SetIid)
        .Int("type", &CGift::SetType);
}

}} // namespace QVTemplate::storage
