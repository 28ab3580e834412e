/*
 * Holds the counters and number lists of one game's statistics. The constructor hands the JSON to
 * the base class, which keeps it, then fills these fields through their setters, so later reads do
 * not touch the JSON.
 */
#pragma once
#include <vector>
#include "QVTemplate/storage/model/user/CGameUserStat.h"
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// The template's own per-game statistics, for gamble id 1.
class CTpUserStat : public CGameUserStat
{
public:
    explicit CTpUserStat(const Json::Value& stats);
    // Implements the base's pure virtual, so code holding a CGameUserStat can ask for the biggest
    // win without knowing which game it is.
    long long GetWinBiggestChipsCount() override { return m_llWinBiggestChipsCount; }
    QV_RECORD_ACCESSORS(int, HandsPlayCount, m_iHandsPlayCount)
    QV_RECORD_ACCESSORS(int, HandsWonCount, m_iHandsWonCount)
    QV_RECORD_ACCESSORS(int, PlayerEliminatedCount, m_iPlayerEliminatedCount)
    QV_RECORD_ACCESSORS(std::vector<int>, WinPattern, m_winPattern)
    QV_RECORD_ACCESSORS(int, RaiseCount, m_iRaiseCount)
    QV_RECORD_ACCESSORS(int, CallCount, m_iCallCount)
    QV_RECORD_ACCESSORS(int, FoldCount, m_iFoldCount)
    QV_RECORD_ACCESSORS(int, AllinCount, m_iAllinCount)
    QV_RECORD_ACCESSORS(int, LooseCount, m_iLooseCount)
    QV_RECORD_ACCESSORS(int, WinChipCountInCardhall, m_iWinChipCountInCardhall)
    virtual void SetWinBiggestChipsCount(const long long& v) { m_llWinBiggestChipsCount = v; }
    // A separate overload, not an override: it serves const objects, which cannot call the one
    // above.
    virtual long long GetWinBiggestChipsCount() const { return m_llWinBiggestChipsCount; }
    QV_RECORD_ACCESSORS(std::vector<int>, BestHand, m_bestHand)

private:
    int m_iHandsPlayCount = 0;
    int m_iHandsWonCount = 0;
    int m_iPlayerEliminatedCount = 0;
    // An element that cannot be converted to int is stored as 0 rather than dropped, which keeps
    // positions intact: [3, {}, 5] becomes 3, 0, 5.
    std::vector<int> m_winPattern;
    int m_iRaiseCount = 0;
    int m_iCallCount = 0;
    int m_iFoldCount = 0;
    int m_iAllinCount = 0;
    int m_iLooseCount = 0;
    int m_iWinChipCountInCardhall = 0;
    long long m_llWinBiggestChipsCount = 0;
    std::vector<int> m_bestHand;
};

}} // namespace QVTemplate::storage
