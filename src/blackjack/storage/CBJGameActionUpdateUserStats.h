/*
 * Declares a server action that carries seven figures and a list of win patterns. All of them are
 * given at construction and can still be changed through the setters or the non-const getters
 * until the request is filled.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <vector>

namespace blackjack {
namespace storage {

// Reports a hand's counts: controller "user", action "update_user_stats".
class CBJGameActionUpdateUserStats : public QVTemplate::server::CQVServerDataAction
{
public:
    // The five counts and two chip amounts sit side by side as plain numbers, so swapped arguments
    // would still compile; keep to the declared order.
    CBJGameActionUpdateUserStats(int handsPlayCnt, int blackjackCnt, int winCnt, int loseCnt, int pushCnt,
                                 long long winChips, long long biggestChips, const std::vector<int>& winPattern);
    ~CBJGameActionUpdateUserStats() override;

    // Can be called again, since it changes none of the stored figures.
    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetHandsPlayCnt(const int& value);
    virtual const int& GetHandsPlayCnt() const;
    // Gives direct write access to the field, with no check on the value.
    virtual int& GetHandsPlayCnt();
    virtual void SetBlackjackCnt(const int& value);
    virtual const int& GetBlackjackCnt() const;
    virtual int& GetBlackjackCnt();
    virtual void SetWinCnt(const int& value);
    virtual const int& GetWinCnt() const;
    virtual int& GetWinCnt();
    virtual void SetLoseCnt(const int& value);
    virtual const int& GetLoseCnt() const;
    virtual int& GetLoseCnt();
    virtual void SetPushCnt(const int& value);
    virtual const int& GetPushCnt() const;
    virtual int& GetPushCnt();
    // Chip amounts stay 64-bit.
    virtual void SetWinChips(const long long& value);
    virtual const long long& GetWinChips() const;
    virtual long long& GetWinChips();
    virtual void SetBiggestChips(const long long& value);
    virtual const long long& GetBiggestChips() const;
    virtual long long& GetBiggestChips();
    virtual void SetWinPattern(const std::vector<int>& value);
    virtual const std::vector<int>& GetWinPattern() const;
    virtual std::vector<int>& GetWinPattern();

private:
    int m_iHandsPlayCnt;
    int m_iBlackjackCnt;
    int m_iWinCnt;
    int m_iLoseCnt;
    int m_iPushCnt;
    long long m_llWinChips;
    long long m_llBiggestChips;
    // Pattern ids. Empty, or -1 in first place, means that no pattern entry is sent.
    std::vector<int> m_vWinPattern;
};

} // namespace storage
} // namespace blackjack
