#pragma once
#include "QVFramework/shop/CQVProduct.h"

#include <string>
#include <vector>

namespace QVFramework {

// A copy of an installed product list that takes the store's prices, so readers of the installed
// list never see it change; the copy is installed when the refresh ends, however it ends.
class CQVShopPriceList
{
public:
    explicit CQVShopPriceList(const CQVProductListPtr& installed);

    // Gives each answered product its price ("price" of its details object), in answer order.
    // False at the first details text that is not a JSON object; prices before it stay applied.
    bool Apply(const std::vector<std::string>& productIds, const std::vector<std::string>& details);
    const CQVProductListPtr& List() const { return m_pList; }

private:
    CQVProductListPtr m_pList;
};

} // namespace QVFramework
