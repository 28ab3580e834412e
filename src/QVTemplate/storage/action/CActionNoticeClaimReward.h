/*
 * Holds both halves of one notice/open exchange: the ids and expiry that go into the request, and
 * the amounts that come from the reply. The setters change the same fields that PopulateRequest
 * reads, so a request value has to be set before that call, and the amounts reflect the reply only
 * after ProcessResponse.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// notice/open: reports an opened push notification that carries a reward, and collects it.
class CActionNoticeClaimReward : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionNoticeClaimReward(int noticeId, int mid, long long rewardExpiry);
    ~CActionNoticeClaimReward() override;

    void PopulateRequest(Json::Value& request) override;
    // Returns true on every path, so a true result does not show that a reward was granted; the
    // amounts have to be read for that.
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetNoticeId(const int& v) { m_iNoticeId = v; }
    virtual int GetNoticeId() const { return m_iNoticeId; }
    virtual int GetNoticeId() { return m_iNoticeId; }
    virtual void SetMid(const int& v) { m_iMid = v; }
    virtual int GetMid() const { return m_iMid; }
    virtual int GetMid() { return m_iMid; }
    virtual void SetRewardExpiryTimestamp(const long long& v) { m_llRewardExpiry = v; }
    virtual long long GetRewardExpiryTimestamp() const { return m_llRewardExpiry; }
    virtual long long GetRewardExpiryTimestamp() { return m_llRewardExpiry; }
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
    int m_iNoticeId;
    int m_iMid;
    long long m_llRewardExpiry;
    // The amounts start at 0 and are overwritten when a reply holds a reward object; the request
    // does not carry them.
    long long m_llChip;
    long long m_llGold;
    int m_iTicket;
};

} // namespace storage
} // namespace QVTemplate
