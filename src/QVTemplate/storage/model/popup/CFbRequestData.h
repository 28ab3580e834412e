#pragma once
#include <string>

#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One pending Facebook app request (a gift a friend sent through Facebook), copied field by
// field from the bridge's request.
class CFbRequestData
{
public:
    virtual ~CFbRequestData() = default;
    QV_RECORD_FIELD(std::string, RequestId)
    QV_RECORD_FIELD(std::string, SenderId)
    QV_RECORD_FIELD(std::string, SenderName)
    // A JSON object with "fpid" (the sender's player id) and "iid" (the gift item).
    QV_RECORD_FIELD(std::string, Data)
    QV_RECORD_FIELD(std::string, Message)
    QV_RECORD_FIELD(std::string, CreatedTime)
    // True once the gift has been claimed on the game server.
    QV_RECORD_FIELD(bool, IsRequested, false)
    QV_RECORD_FIELD(std::string, GiftName)
};

}} // namespace QVTemplate::storage
