/*
 * Represents a gift that has arrived, with its sender, receiver, item and duration all taken
 * directly from the message. Unlike the two game actions, it looks up no animation mode.
 */
#pragma once
#include "QVTemplate/storage/action/game/CWSActionAbstract.h"

namespace QVTemplate { namespace storage {

// The user received a gift ("recv_gift").
class CWSPlayerActionReceiveGift : public CWSActionAbstract
{
public:
    CWSPlayerActionReceiveGift() : CWSActionAbstract(eACTIONCAT_PLAYER, 100) {}
    static bool CanParse(const Json::Value& message) { return IsAction(message, "recv_gift"); }

    bool ProcessResponse(Json::Value& message) override
    {
        // All five members are required, and reading stops at the first failure. If "iid" fails,
        // the three ids before it already hold new values, while the item and duration keep their
        // old ones.
        return ReadInt64(message, "pgid", m_llPgId) && ReadInt64(message, "frm_pid", m_llFromPid) &&
               ReadInt64(message, "to_pid", m_llToPid) && ReadInt64(message, "iid", m_llItemId) &&
               ReadInt(message, "dur", m_iDuration);
    }
    QV_RECORD_ACCESSORS(long long, PgId, m_llPgId)
    QV_RECORD_ACCESSORS(long long, FromPid, m_llFromPid)
    QV_RECORD_ACCESSORS(long long, ToPid, m_llToPid)
    QV_RECORD_ACCESSORS(long long, ItemId, m_llItemId)
    QV_RECORD_ACCESSORS(int, Duration, m_iDuration)

private:
    long long m_llPgId = 0;
    long long m_llFromPid = 0;
    long long m_llToPid = 0;
    long long m_llItemId = 0;
    int m_iDuration = 0;
};

}} // namespace QVTemplate::storage
