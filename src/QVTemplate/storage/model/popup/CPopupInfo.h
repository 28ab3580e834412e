#pragma once
#include <string>
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// Title and message of a popup.
class CPopupInfo : public CBaseInfo
{
public:
    ~CPopupInfo() override = default;
    QV_RECORD_FIELD(std::string, Title)
    QV_RECORD_FIELD(std::string, Message)
};

}} // namespace QVTemplate::storage
