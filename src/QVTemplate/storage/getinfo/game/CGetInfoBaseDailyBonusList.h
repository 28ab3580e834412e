#pragma once
#include "QVTemplate/storage/model/bonus/CBonus.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

typedef std::vector<Poco::SharedPtr<CBonus>> CBonusList;
typedef Poco::SharedPtr<CBonusList> CBonusListPtr;

// The reward table of the daily bonus, days "1" to "7" in day order (missing days skipped).
class CGetInfoBaseDailyBonusList : public TGetInfo<CGetInfoBaseDailyBonusList>
{
public:
    inline static const std::string NAME{"base_daily_bonus_list"};

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(CBonusListPtr, BonusList, m_pBonusList)

    Poco::SharedPtr<CBonus> GetBonusItem(std::string key, Json::Value& reply);

protected:
    CBonusListPtr m_pBonusList{new CBonusList};
};

}} // namespace QVTemplate::storage
