/*
 * Represents a gift sent to one or more players, read from a pushed message.
 */
#pragma once
#include <vector>
#include "QVTemplate/storage/action/game/CWSActionAbstract.h"

namespace QVTemplate { namespace storage {

// A player bought a gift for players at the table ("send_gift").
class CWSGameActionSendGift : public CWSActionAbstract
{
public:
    CWSGameActionSendGift() : CWSActionAbstract(eACTIONCAT_GAME, 0) {}
    // Call this before ProcessResponse, which does not check the action's name itself.
    static bool CanParse(const Json::Value& message) { return IsAction(message, "send_gift"); }

    bool ProcessResponse(Json::Value& message) override;
    QV_RECORD_ACCESSORS(long long, FromPid, m_llFromPid)
    QV_RECORD_GETTERS(std::vector<long long>, ToPidList, m_toPidList)
    QV_RECORD_ACCESSORS(long long, ItemId, m_llItemId)
    QV_RECORD_GETTERS(int, Duration, m_iDuration)
    QV_RECORD_GETTERS(int, Animation_mode, m_iAnimationMode)
    void AddToPid(const long long& pid) { m_toPidList.push_back(pid); }

private:
    long long m_llFromPid = 0;
    // Gets one entry for each readable receiver, whether "to_pid" is an array or a single number.
    std::vector<long long> m_toPidList;
    long long m_llItemId = 0;
    int m_iDuration = 0;
    // Not part of the message; it is looked up from the item id.
    int m_iAnimationMode = 0;
};

}} // namespace QVTemplate::storage
