#pragma once
#include "QVFramework/shop/CQVProduct.h"

#include <json/json.h>

namespace QVFramework {

// Game-server product records to products.
class CQVProductHelper
{
public:
    static CQVProductPtr NewQVProduct(Json::Value& record);
    static CQVProductListPtr ConvertJsonObjectToVector(Json::Value& list);
    // A list of copies of the products, for a refresh that fills in the store's prices.
    static CQVProductListPtr CopyList(const CQVProductListPtr& list);
};

} // namespace QVFramework
