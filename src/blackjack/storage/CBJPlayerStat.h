/*
 * Declares the typed view of a user's blackjack statistics, filled from the base class's JSON on
 * construction and then read or changed through accessor pairs. The non-const getters return
 * references straight into the counters.
 */
#pragma once
#include "QVTemplate/storage/model/user/CGameUserStat.h"

#include <json/value.h>

namespace blackjack {
namespace storage {

// A user's blackjack statistics, read from the member "2" of the statistics value.
class CBJPlayerStat : public QVTemplate::storage::CGameUserStat
{
public:
    explicit CBJPlayerStat(const Json::Value& stats);
    // Reads the counters afresh from the JSON held by the given object. Copying a CBJPlayerStat
    // uses the implicit copy constructor instead, which takes the counters as they stand,
    // including values changed by setters.
    explicit CBJPlayerStat(const QVTemplate::storage::CGameUserStat& stats);
    ~CBJPlayerStat() override;

    long long GetWinBiggestChipsCount() override;

    // Chip totals stay 64-bit.
    virtual void SetTotalWinning(const long long& value);
    virtual const long long& GetTotalWinning() const;
    virtual long long& GetTotalWinning();
    virtual void SetBiggestWin(const long long& value);
    virtual const long long& GetBiggestWin() const;
    virtual long long& GetBiggestWin();
    virtual void SetWinCount(const int& value);
    virtual const int& GetWinCount() const;
    virtual int& GetWinCount();
    virtual void SetPlayCount(const int& value);
    virtual const int& GetPlayCount() const;
    virtual int& GetPlayCount();
    virtual void SetLoseCount(const int& value);
    virtual const int& GetLoseCount() const;
    virtual int& GetLoseCount();
    virtual void SetPushCount(const int& value);
    virtual const int& GetPushCount() const;
    virtual int& GetPushCount();
    virtual void SetBlackJackCount(const int& value);
    virtual const int& GetBlackJackCount() const;
    virtual int& GetBlackJackCount();
    virtual long long GetWinBiggestChipsCount() const;

    // Overwrites all seven counters when the JSON has a member "2", otherwise changes none.
    void ProcessResponse();

private:
    // These defaults are what a user without blackjack statistics shows.
    long long m_llTotalWinning = 0;
    long long m_llBiggestWin = 0;
    int m_iWinCount = 0;
    int m_iPlayCount = 0;
    int m_iLoseCount = 0;
    int m_iPushCount = 0;
    int m_iBlackJackCount = 0;
};

} // namespace storage
} // namespace blackjack
