#pragma once
#include <string>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One player level and the reward for reaching it.
class CLevel
{
public:
    virtual ~CLevel() = default;
    QV_RECORD_FIELD(int, Level, 0)
    QV_RECORD_FIELD(std::string, Title)
    QV_RECORD_FIELD(long long, Exp, 0)
    QV_RECORD_FIELD(int, RewardGold, 0)
    QV_RECORD_FIELD(int, RewardChip, 0)
    QV_RECORD_FIELD(int, RewardTicket, 0)
};

}} // namespace QVTemplate::storage
