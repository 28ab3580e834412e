#pragma once
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"

namespace QVTemplate { namespace storage {

// A player id with a user record, as a counted info.
class CUserInfo : public CBaseInfo
{
public:
    ~CUserInfo() override = default;
    QV_RECORD_FIELD(unsigned long long, UserId, 0)
    QV_RECORD_FIELD(CUserPtr, User)
};

}} // namespace QVTemplate::storage
