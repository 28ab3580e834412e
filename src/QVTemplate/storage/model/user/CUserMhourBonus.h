#pragma once
#include <vector>
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/bonus/CMhourBonus.h"

namespace QVTemplate { namespace storage {

typedef std::vector<Poco::SharedPtr<CMhourBonus>> CMhourBonusList;
typedef Poco::SharedPtr<CMhourBonusList> CMhourBonusListPtr;

// The user's multi-hour-bonus state; the step list is the record's own and is filled in place.
class CUserMhourBonus
{
public:
    virtual ~CUserMhourBonus() = default;
    QV_RECORD_ACCESSORS(bool, Active, m_bActive)
    QV_RECORD_ACCESSORS(int, AvaiTs, m_iAvaiTs)
    QV_RECORD_ACCESSORS(int, ExpireTs, m_iExpireTs)
    QV_RECORD_GETTERS(CMhourBonusListPtr, MhourBonusList, m_pMhourBonusList)

protected:
    CMhourBonusListPtr m_pMhourBonusList{new CMhourBonusList};
    bool m_bActive = false;
    int m_iAvaiTs = 0;
    int m_iExpireTs = 0;
};

}} // namespace QVTemplate::storage
