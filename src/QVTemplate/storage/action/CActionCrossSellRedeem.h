/*
 * Declares the action that carries a campaign's reference id and code to the server. Both are
 * fixed at construction, as there are no setters, so populating a request twice writes the same
 * two values.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// cross_sell/redeem: redeems the reward of a cross-sell campaign.
class CActionCrossSellRedeem : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionCrossSellRedeem(const std::string& refId, const std::string& refCode);
    ~CActionCrossSellRedeem() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    // The getters return copies, so changing a result does not alter the request.
    virtual std::string GetRefId() const { return m_strRefId; }
    virtual std::string GetRefId() { return m_strRefId; }
    virtual std::string GetRefCode() const { return m_strRefCode; }
    virtual std::string GetRefCode() { return m_strRefCode; }

private:
    std::string m_strRefId;
    std::string m_strRefCode;
};

} // namespace storage
} // namespace QVTemplate
