/*
 * Builds the store requests: two lists fetched by queries, and a purchase check that pairs its
 * action with user info. Only the product list accepts async and handlers; the other two use the
 * plain constructor.
 */
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/storage/action/CActionPaymentVerify.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPProductList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPUpsellList.h"

namespace QVTemplate { namespace server {

using namespace storage;

CQVServerCommunicatorPtr CPaymentAPI::GetIAPProductList(int operation, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Query(new CGetInfoIAPProductList);
}

// The user info query travels with the verification, so the signed-in user's shared record is
// refreshed by the same request.
CQVServerCommunicatorPtr CPaymentAPI::PaymentVerify(int operation, long long pid, const std::string& receipt, double price,
                                                    const std::string& currency, const std::string& openUdid)
{
    return CServerAPIRequest(operation).Action(new CActionPaymentVerify(pid, receipt, price, currency, openUdid)).UserInfo();
}

CQVServerCommunicatorPtr CPaymentAPI::GetIAPUpsellList(int operation, int upsellType)
{
    return CServerAPIRequest(operation).Query(new CGetInfoIAPUpsellList(upsellType));
}

}} // namespace QVTemplate::server
