#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// payment/verify: asks the game server to verify a store purchase. The receipt is never logged.
class CActionPaymentVerify : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionPaymentVerify(long long userId, const std::string& receipt, double price, const std::string& curCode, const std::string& openUdid);
    ~CActionPaymentVerify() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;


private:
    long long m_llUserId;
    std::string m_strReceipt;
    double m_dPrice;
    std::string m_strCurCode;
    std::string m_strOpenUdid;
};

} // namespace storage
} // namespace QVTemplate
