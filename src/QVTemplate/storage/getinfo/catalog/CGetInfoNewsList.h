/*
 * Queries the news list; the list handling sits in TGetInfoList, and this class adds the name,
 * getter and element reader.
 */
#pragma once
#include "QVTemplate/storage/model/popup/CNews.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoNewsList : public TGetInfoList<CGetInfoNewsList, CNews, eLISTCHECK_REPORT>
{
public:
    inline static const std::string NAME{"news_list"};

    QV_RECORD_GETTERS(ListPtr, NewsList, m_pList)

    static void ReadRecord(const Json::Value& element, CNews& record);
};

}} // namespace QVTemplate::storage
