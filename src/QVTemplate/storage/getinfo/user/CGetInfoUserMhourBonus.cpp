/*
 * Fills the query's bonus record in place from one reply, first the list of reward steps and then
 * the record's own fields.
 */
#include "QVTemplate/storage/getinfo/user/CGetInfoUserMhourBonus.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserMhourBonus::ProcessResponse(Json::Value& member)
{
    if (member.isNull())
        return false;
    // The const view matters: on a non-const Json::Value, operator[] would add a null "bonus"
    // member to the caller's reply when there is none. Here a missing member just reads as null,
    // and the loop is skipped.
    const Json::Value& steps = static_cast<const Json::Value&>(member)["bonus"];
    if (steps.isArray() || steps.isObject())
    {
        for (const Json::Value& step : steps) // an object's values come in key order
        {
            Poco::SharedPtr<CMhourBonus> bonus(new CMhourBonus);
            TRecordReader<CMhourBonus>(step, *bonus)
                .Int("src", &CMhourBonus::SetSrc)
                .Int("src_qty", &CMhourBonus::SetSrcQty)
                .Int("rwd", &CMhourBonus::SetRwdType)
                .Int("rwd_qty", &CMhourBonus::SetRwdQty);
            m_pUserMhourBonus->GetMhourBonusList()->push_back(bonus);
        }
    }
    TRecordReader<CUserMhourBonus>(member, *m_pUserMhourBonus)
        .Bool("active", &CUserMhourBonus::SetActive)
        .Int("avai_ts", &CUserMhourBonus::SetAvaiTs)
        .Int("expire_ts", &CUserMhourBonus::SetExpireTs);
    return true;
}

}} // namespace QVTemplate::storage
