#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// Where a player sits; all zero means nowhere.
class CPlaying
{
public:
    virtual ~CPlaying() = default;
    QV_RECORD_FIELD(int, GamebleId, 0)
    QV_RECORD_FIELD(int, RoomId, 0)
    QV_RECORD_FIELD(long long, TableId, 0)
};

}} // namespace QVTemplate::storage
