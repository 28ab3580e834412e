/*
 * Reads one string from the reply into the query object itself, which serves as its own record,
 * and hands out copies of it.
 */
#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// The account's passcode, a credential: never logged.
class CGetInfoUserPasscode : public TGetInfo<CGetInfoUserPasscode>
{
public:
    inline static const std::string NAME{"user_passcode"};

    bool ProcessResponse(Json::Value& member) override
    {
        // The reader stores through SetUserPasscode, which the accessor macro below declares.
        TRecordReader<CGetInfoUserPasscode>(member, *this).String("passcode", &CGetInfoUserPasscode::SetUserPasscode);
        return true;
    }
    QV_RECORD_ACCESSORS(std::string, UserPasscode, m_strUserPasscode)

private:
    std::string m_strUserPasscode;
};

}} // namespace QVTemplate::storage
