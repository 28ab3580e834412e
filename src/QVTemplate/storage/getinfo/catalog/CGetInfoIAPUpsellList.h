/*
 * Requests upsell products for one type, sent as the "type" parameter, and shares the resulting
 * product ids through a list pointer.
 */
#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

typedef Poco::SharedPtr<std::vector<std::string>> CProductIdListPtr;

// Store product ids to offer as an upsell of the given type.
class CGetInfoIAPUpsellList : public TGetInfo<CGetInfoIAPUpsellList>
{
public:
    inline static const std::string NAME{"iap_upsell_product"};

    explicit CGetInfoIAPUpsellList(int type) : m_iType(type) {}

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(int, Type, m_iType)
    QV_RECORD_GETTERS(CProductIdListPtr, IAPUpsellList, m_pIds)
    Json::Value RequestParams() const { return OneParam("type", m_iType); }

private:
    int m_iType;
    // Allocated with the query, so before a reply is read the getter gives an empty list, not a
    // null pointer.
    CProductIdListPtr m_pIds{new std::vector<std::string>};
};

}} // namespace QVTemplate::storage
