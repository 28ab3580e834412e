#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// Item ids of the gifts that cost nothing.
class CGetInfoFreeGiftList : public TGetInfo<CGetInfoFreeGiftList>
{
public:
    inline static const std::string NAME{"free_gift_list"};

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(std::vector<int>, FreeGiftList, m_freeGiftList)

private:
    std::vector<int> m_freeGiftList;
};

}} // namespace QVTemplate::storage
