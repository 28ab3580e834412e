/*
 * Holds the bonus record that the reply is read into, created with the query so that the getter
 * has one to return even before a reply.
 */
#pragma once
#include "QVTemplate/storage/model/user/CUserMhourBonus.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// The user's multi-hour-bonus state with its steps.
class CGetInfoUserMhourBonus : public TGetInfo<CGetInfoUserMhourBonus>
{
public:
    inline static const std::string NAME{"user_mhour_bonus"};

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(Poco::SharedPtr<CUserMhourBonus>, UserMhourBonus, m_pUserMhourBonus)

private:
    // Copies from the getter share this one record, so a pointer taken before the reply shows the
    // values read later.
    Poco::SharedPtr<CUserMhourBonus> m_pUserMhourBonus{new CUserMhourBonus};
};

}} // namespace QVTemplate::storage
