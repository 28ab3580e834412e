/*
 * Holds the two ids of one opened notice until PopulateRequest writes them; the reply leaves no
 * state behind.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// track/add of type "notice_open".
class CActionTrackNoticeOpen : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionTrackNoticeOpen(int noticeId, int mid);
    ~CActionTrackNoticeOpen() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    // Has to be called before PopulateRequest, which turns the ids into text at that moment.
    virtual void SetNoticeId(const int& v) { m_iNoticeId = v; }
    virtual int GetNoticeId() const { return m_iNoticeId; }
    virtual int GetNoticeId() { return m_iNoticeId; }
    virtual void SetMid(const int& v) { m_iMid = v; }
    virtual int GetMid() const { return m_iMid; }
    virtual int GetMid() { return m_iMid; }

private:
    int m_iNoticeId;
    int m_iMid;
};

} // namespace storage
} // namespace QVTemplate
