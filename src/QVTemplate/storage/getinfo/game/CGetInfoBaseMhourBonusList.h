#pragma once
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseDailyBonusList.h"

namespace QVTemplate { namespace storage {

// The reward table of the multi-hour bonus, read as the daily one.
class CGetInfoBaseMhourBonusList : public TGetInfo<CGetInfoBaseMhourBonusList, CGetInfoBaseDailyBonusList>
{
public:
    inline static const std::string NAME{"base_mhour_bonus_list"};
};

}} // namespace QVTemplate::storage
