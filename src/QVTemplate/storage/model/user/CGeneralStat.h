#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// General statistics counters every game of the template shares.
class CGeneralStat
{
public:
    virtual ~CGeneralStat() = default;
    QV_RECORD_FIELD(int, FriendCount, 0)
    QV_RECORD_FIELD(int, RecevieGiftCount, 0)
    QV_RECORD_FIELD(int, SendGiftCount, 0)
    QV_RECORD_FIELD(int, WinChipTotalCount, 0)
    QV_RECORD_FIELD(int, ConsecPlayCount, 0)
    QV_RECORD_FIELD(int, ConsecWinCount, 0)
    QV_RECORD_FIELD(int, PlayerPerDayCount, 0)
};

}} // namespace QVTemplate::storage
