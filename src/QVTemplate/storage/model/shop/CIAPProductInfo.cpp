/*
 * Indexes a product list once, at construction, into a map by identifier and four lists by type,
 * all sharing the same product objects.
 */
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"

namespace QVTemplate { namespace storage {

CIAPProductInfo::CIAPProductInfo(const CIAPProductListPtr& productList)
    : m_pProductList(productList ? productList : CIAPProductListPtr(new CIAPProductList))
{
    Init();
}

void CIAPProductInfo::Init()
{
    // These are copies of the pointers, not of the lists, so a push through byType[2] lands in
    // m_pTicketProductList. The order must match the type numbers.
    CIAPProductListPtr byType[] = {m_pChipProductList, m_pGoldProductList, m_pTicketProductList,
                                         m_pFourthProductList};
    for (const Poco::SharedPtr<CIAPProduct>& product : *m_pProductList)
    {
        if (!product)
            continue;
        m_productMap.insert(std::make_pair(product->GetIdentifier(), product)); // first one wins
        const int type = product->GetType();
        // Other types, such as the default -1, stay reachable through the map and the full list.
        if (type >= 0 && type < 4)
            byType[type]->push_back(product);
    }
}

}} // namespace QVTemplate::storage
