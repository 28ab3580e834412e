/*
 * Holds the push token and a flag for one update_apndt call, both still open to change through the
 * setters until PopulateRequest copies them out.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/update_apndt: registers the device's push token for the account.
class CActionUserUpdateApndt : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionUserUpdateApndt(const std::string& apndt, int nflag);
    ~CActionUserUpdateApndt() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetApndt(const std::string& v) { m_strApndt = v; }
    virtual std::string GetApndt() const { return m_strApndt; }
    virtual std::string GetApndt() { return m_strApndt; }
    virtual void SetNflag(const int& v) { m_iNflag = v; }
    virtual int GetNflag() const { return m_iNflag; }
    virtual int GetNflag() { return m_iNflag; }

private:
    std::string m_strApndt;
    // Sent under the key set_game, so look for that name, not nflag, when tracing it in a request.
    int m_iNflag;
};

} // namespace storage
} // namespace QVTemplate
