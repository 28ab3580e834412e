#pragma once
#include <Poco/Timestamp.h>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// A gift shown on a seated player until it expires.
class CConsumedGift
{
public:
    CConsumedGift(const long long& pid, const long long& itemId);
    virtual ~CConsumedGift() = default;
    QV_RECORD_ACCESSORS(long long, Pid, m_llPid)
    QV_RECORD_ACCESSORS(long long, ItemId, m_llItemId)
    QV_RECORD_GETTERS(int, Duration, m_iDuration)
    QV_RECORD_GETTERS(int, AnimationMode, m_iAnimationMode)
    QV_RECORD_ACCESSORS(bool, IsCurrentPlayer, m_bIsCurrentPlayer)
    QV_RECORD_ACCESSORS(bool, IsVirtualPlayer, m_bIsVirtualPlayer)

    // Starts the gift: it lasts `seconds` from now (or from the given start).
    void Consume(int seconds);
    void Consume(int seconds, const Poco::Timestamp& start);
    bool IsExpired(const Poco::Timestamp& t) const { return m_expiry - t <= 0; }

private:
    long long m_llPid;
    long long m_llItemId;
    int m_iDuration = 0;
    int m_iAnimationMode = 0;
    bool m_bIsCurrentPlayer = false;
    bool m_bIsVirtualPlayer = false;
    Poco::Timestamp m_expiry;
};

}} // namespace QVTemplate::storage
