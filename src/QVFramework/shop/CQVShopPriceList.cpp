/*
 * Copies a product list at construction and writes the store's prices into the copy, matching
 * answers to products by id.
 */
#include "QVFramework/shop/CQVShopPriceList.h"

#include "QVFramework/shop/CQVProductHelper.h"

#include <json/json.h>

#include <algorithm>
#include <memory>

namespace QVFramework {

CQVShopPriceList::CQVShopPriceList(const CQVProductListPtr& installed)
    : m_pList(CQVProductHelper::CopyList(installed))
{
}

bool CQVShopPriceList::Apply(const std::vector<std::string>& productIds, const std::vector<std::string>& details)
{
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    const std::size_t n = std::min(productIds.size(), details.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        Json::Value v;
        std::string errors;
        const std::string& text = details[i];
        if (!reader->parse(text.data(), text.data() + text.size(), &v, &errors) || !v.isObject())
            return false;
        const Json::Value& price = v["price"];
        // A missing or non-text price gives an empty display price, which replaces the one the
        // copy held.
        const std::string p = price.isString() ? price.asString() : std::string();
        // An answered id that is not in the list changes nothing; of products sharing an id only
        // the first gets the price.
        for (CQVProductPtr& product : *m_pList)
        {
            if (product->GetProductId() == productIds[i])
            {
                product->SetDisplayPrice(p);
                break;
            }
        }
    }
    return true;
}

} // namespace QVFramework
