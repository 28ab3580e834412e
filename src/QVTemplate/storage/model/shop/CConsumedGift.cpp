/*
 * Looks up a gift's animation mode once, at construction, and works out its expiry time when it is
 * consumed.
 */
#include "QVTemplate/storage/model/shop/CConsumedGift.h"
#include "QVTemplate/storage/store/GiftItemLookup.h"

namespace QVTemplate { namespace storage {

CConsumedGift::CConsumedGift(const long long& pid, const long long& itemId)
    : m_llPid(pid), m_llItemId(itemId), m_iAnimationMode(GetGiftItem(static_cast<int>(itemId))->GetAnimationMode())
{
}

void CConsumedGift::Consume(int seconds)
{
    Consume(seconds, Poco::Timestamp());
}

void CConsumedGift::Consume(int seconds, const Poco::Timestamp& start)
{
    m_iDuration = seconds;
    // Poco time differences are in microseconds, so 30 seconds adds 30,000,000. Widening before
    // the multiplication keeps long durations from overflowing an int.
    m_expiry = start + static_cast<Poco::Timestamp::TimeDiff>(seconds) * Poco::Timestamp::resolution();
}

}} // namespace QVTemplate::storage
