/*
 * Copies the details of one purchase from the constructor into a payment/verify request; the
 * values pass through unchanged.
 */
#include "QVTemplate/storage/action/CActionPaymentVerify.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionPaymentVerify::CActionPaymentVerify(long long userId, const std::string& receipt, double price, const std::string& curCode, const std::string& openUdid)
    : QVTemplate::server::CQVServerDataAction("payment", "verify"),
      m_llUserId(userId),
      m_strReceipt(receipt),
      m_dPrice(price),
      m_strCurCode(curCode),
      m_strOpenUdid(openUdid)
{
}

CActionPaymentVerify::~CActionPaymentVerify() {}

void CActionPaymentVerify::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // The cast picks one Json::Value constructor; a plain long long can be ambiguous on platforms
    // where Json::Int64 is a different type.
    request["user_id"] = static_cast<Json::Int64>(m_llUserId);
    request["receipt"] = m_strReceipt;
    request["price"] = m_dPrice;
    request["cur_code"] = m_strCurCode;
    request["open_udid"] = m_strOpenUdid;
}

bool CActionPaymentVerify::ProcessResponse(Json::Value& /*response*/)
{
    // True does not mean that the purchase was verified, because the reply is not looked at here.
    return true;
}

} // namespace storage
} // namespace QVTemplate
