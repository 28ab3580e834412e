/*
 * Queries the user's daily-bonus state and keeps it in a single record.
 */
#pragma once
#include "QVTemplate/storage/model/user/CUserBonus.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// The user's daily-bonus state.
class CGetInfoPlayerDailyBonus : public TGetInfo<CGetInfoPlayerDailyBonus>
{
public:
    inline static const std::string NAME{"user_daily_bonus"};

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(Poco::SharedPtr<CUserBonus>, UserBonus, m_pUserBonus)

private:
    // Rewritten in place by each reply, so anyone who kept the pointer sees the new values.
    Poco::SharedPtr<CUserBonus> m_pUserBonus{new CUserBonus};
};

}} // namespace QVTemplate::storage
