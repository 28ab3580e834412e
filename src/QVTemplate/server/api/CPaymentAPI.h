#pragma once
#include <string>
#include <vector>
#include "QVTemplate/server/api/CServerAPIRequest.h"

namespace QVTemplate { namespace server {

// Store products, upsell offers and purchase verification.
class CPaymentAPI
{
public:
    virtual ~CPaymentAPI() = default;

    CQVServerCommunicatorPtr GetIAPProductList(int operation, QV_API_HANDLER_ARGS);
    // Purchase data is passed on to the record and never logged.
    CQVServerCommunicatorPtr PaymentVerify(int operation, long long pid, const std::string& receipt, double price,
                                           const std::string& currency, const std::string& openUdid);
    CQVServerCommunicatorPtr GetIAPUpsellList(int operation, int upsellType);
};

}} // namespace QVTemplate::server
