/*
 * Copies the title and the content of one news element into its CNews record.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoNewsList.h"

namespace QVTemplate { namespace storage {

void CGetInfoNewsList::ReadRecord(const Json::Value& element, CNews& record)
{
    TRecordReader<CNews>(element, record).String("title", &CNews::SetTitle).String("content", &CNews::SetContent);
}

}} // namespace QVTemplate::storage
