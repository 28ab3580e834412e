/*
 * Represents the use of a gift, told apart from a sent one by its name and its type number.
 */
#pragma once
#include "QVTemplate/storage/action/game/CWSActionAbstract.h"

namespace QVTemplate { namespace storage {

// A player used a received gift at the table ("use_gift").
class CWSGameActionUseGift : public CWSActionAbstract
{
public:
    // Type 1 in the game category, where "send_gift" has 0.
    CWSGameActionUseGift() : CWSActionAbstract(eACTIONCAT_GAME, 1) {}
    static bool CanParse(const Json::Value& message) { return IsAction(message, "use_gift"); }

    bool ProcessResponse(Json::Value& message) override;
    QV_RECORD_ACCESSORS(long long, ItemId, m_llItemId)
    QV_RECORD_ACCESSORS(int, Duration, m_iDuration)
    QV_RECORD_GETTERS(int, AnimationMode, m_iAnimationMode)

private:
    long long m_llItemId = 0;
    int m_iDuration = 0;
    // Stays 0 until ProcessResponse has read both required members.
    int m_iAnimationMode = 0;
};

}} // namespace QVTemplate::storage
