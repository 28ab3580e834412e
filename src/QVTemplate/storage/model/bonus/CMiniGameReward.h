#pragma once
#include <vector>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One entry of a mini-game's reward table. The gift id list belongs to the reward; a copy
// gets its own list.
class CMiniGameReward
{
public:
    virtual ~CMiniGameReward() = default;
    QV_RECORD_FIELD(int, Chance, 0)
    QV_RECORD_FIELD(int, Like, 0)
    QV_RECORD_FIELD(long long, Chip, 0)
    QV_RECORD_FIELD(long long, Gold, 0)
    QV_RECORD_FIELD(int, Ticket, 0)
    virtual const std::vector<int>* GetGiftIds() const { return &m_giftIds; }
    virtual std::vector<int>* GetGiftIds() { return &m_giftIds; }

protected:
    std::vector<int> m_giftIds;
};

}} // namespace QVTemplate::storage
