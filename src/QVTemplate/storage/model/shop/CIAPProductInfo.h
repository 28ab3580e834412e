#pragma once
#include <map>
#include "QVTemplate/storage/model/shop/CIAPProduct.h"
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

typedef std::map<std::string, Poco::SharedPtr<CIAPProduct>> CIAPProductMap;

// The product catalogue: a map by store product id and one list per pack kind.
// The map belongs to the catalogue (a copy gets its own map of the same products).
class CIAPProductInfo
{
public:
    explicit CIAPProductInfo(const CIAPProductListPtr& productList);
    virtual ~CIAPProductInfo() = default;
    QV_RECORD_GETTERS(CIAPProductListPtr, ProductList, m_pProductList)
    QV_RECORD_GETTERS(CIAPProductListPtr, ChipProductList, m_pChipProductList)
    QV_RECORD_GETTERS(CIAPProductListPtr, GoldProductList, m_pGoldProductList)
    QV_RECORD_GETTERS(CIAPProductListPtr, TicketProductList, m_pTicketProductList)
    CIAPProductMap* GetProductMap() { return &m_productMap; }

private:
    void Init();

    CIAPProductListPtr m_pProductList;
    CIAPProductMap m_productMap;
    CIAPProductListPtr m_pChipProductList{new CIAPProductList};
    CIAPProductListPtr m_pGoldProductList{new CIAPProductList};
    CIAPProductListPtr m_pTicketProductList{new CIAPProductList};
    CIAPProductListPtr m_pFourthProductList{new CIAPProductList};
};

}} // namespace QVTemplate::storage
