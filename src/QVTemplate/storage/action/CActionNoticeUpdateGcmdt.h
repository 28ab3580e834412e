#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// notice/update_gcmdt, or notice/update_admdt for an Amazon token; unlike the user form, no "set_game".
class CActionNoticeUpdateGcmdt : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionNoticeUpdateGcmdt(const std::string& gcmdt, bool amazon);
    ~CActionNoticeUpdateGcmdt() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetGcmdt(const std::string& v) { m_strGcmdt = v; }
    virtual std::string GetGcmdt() const { return m_strGcmdt; }
    virtual std::string GetGcmdt() { return m_strGcmdt; }

private:
    std::string m_strGcmdt;
    bool m_bAmazon;
};

} // namespace storage
} // namespace QVTemplate
