#pragma once
#include <string>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// The account-switch secret paired with the friend code; never logged.
class CUserPasscode
{
public:
    virtual ~CUserPasscode() = default;
    QV_RECORD_FIELD(std::string, UserPasscode)
};

}} // namespace QVTemplate::storage
