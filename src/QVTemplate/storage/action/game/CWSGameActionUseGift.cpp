/*
 * Reads the gift's item id and duration, then takes the animation mode from the matching gift
 * item.
 */
#include "QVTemplate/storage/action/game/CWSGameActionUseGift.h"
#include "QVTemplate/storage/store/GiftItemLookup.h"

namespace QVTemplate { namespace storage {

bool CWSGameActionUseGift::ProcessResponse(Json::Value& message)
{
    // Stops at the first failure, before the item lookup.
    if (!ReadInt64(message, "iid", m_llItemId) || !ReadInt(message, "dur", m_iDuration))
        return false;
    m_iAnimationMode = GetGiftItem(static_cast<int>(m_llItemId))->GetAnimationMode();
    return true;
}

}} // namespace QVTemplate::storage
