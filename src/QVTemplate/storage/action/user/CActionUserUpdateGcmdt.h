/*
 * Holds one push token and its flag for either of two services; the token and flag can be changed
 * before the request is filled, the service cannot.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/update_gcmdt, or user/update_admdt for an Amazon token: registers the Android push token.
class CActionUserUpdateGcmdt : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionUserUpdateGcmdt(const std::string& gcmdt, int nflag, bool amazon);
    ~CActionUserUpdateGcmdt() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetGcmdt(const std::string& v) { m_strGcmdt = v; }
    virtual std::string GetGcmdt() const { return m_strGcmdt; }
    virtual std::string GetGcmdt() { return m_strGcmdt; }
    virtual void SetNflag(const int& v) { m_iNflag = v; }
    virtual int GetNflag() const { return m_iNflag; }
    virtual int GetNflag() { return m_iNflag; }

private:
    std::string m_strGcmdt;
    int m_iNflag;
    // Has no setter because the constructor has already derived the action name from it; changing
    // it alone would pair one command with the other's token key.
    bool m_bAmazon;
};

} // namespace storage
} // namespace QVTemplate
