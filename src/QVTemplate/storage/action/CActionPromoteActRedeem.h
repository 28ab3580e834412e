/*
 * Pairs one input, the numeric action code, with three outputs filled from the reply. The code
 * must be in place before PopulateRequest, and the amounts are 0 from construction until
 * ProcessResponse or a setter replaces them.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// promote/act_redeem: redeems a promotion (code 0: the daily-notification reward).
class CActionPromoteActRedeem : public QVTemplate::server::CQVServerDataAction
{
public:
    explicit CActionPromoteActRedeem(int code);
    ~CActionPromoteActRedeem() override;

    void PopulateRequest(Json::Value& request) override;
    // Returns true after reading the amounts, whatever they are; callers learn the outcome from
    // the getters.
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetActionCode(const int& v) { m_iActionCode = v; }
    virtual int GetActionCode() const { return m_iActionCode; }
    virtual int GetActionCode() { return m_iActionCode; }
    virtual void SetChip(const long long& v) { m_llChip = v; }
    virtual long long GetChip() const { return m_llChip; }
    virtual long long GetChip() { return m_llChip; }
    virtual void SetGold(const long long& v) { m_llGold = v; }
    virtual long long GetGold() const { return m_llGold; }
    virtual long long GetGold() { return m_llGold; }
    virtual void SetTicket(const int& v) { m_iTicket = v; }
    virtual int GetTicket() const { return m_iTicket; }
    virtual int GetTicket() { return m_iTicket; }

private:
    // Kept as a number; the request carries the text that PopulateRequest derives from it.
    int m_iActionCode;
    long long m_llChip;
    long long m_llGold;
    int m_iTicket;
};

} // namespace storage
} // namespace QVTemplate
