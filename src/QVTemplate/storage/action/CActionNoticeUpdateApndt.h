/*
 * Carries one token string from construction, or from a later setter call, to the request; no part
 * of the reply is stored.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// notice/update_apndt: registers the push token with the notification service.
class CActionNoticeUpdateApndt : public QVTemplate::server::CQVServerDataAction
{
public:
    explicit CActionNoticeUpdateApndt(const std::string& apndt);
    ~CActionNoticeUpdateApndt() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetApndt(const std::string& v) { m_strApndt = v; }
    // Both forms return a copy, so editing the result does not change what is sent; SetApndt does.
    virtual std::string GetApndt() const { return m_strApndt; }
    virtual std::string GetApndt() { return m_strApndt; }

private:
    std::string m_strApndt;
};

} // namespace storage
} // namespace QVTemplate
