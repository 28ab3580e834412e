/*
 * Queries the promotions of one type and keeps them as a list of CPromoInfo records.
 */
#pragma once
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoPromoInfo : public TGetInfoList<CGetInfoPromoInfo, CPromoInfo, eLISTCHECK_REFUSE>
{
public:
    inline static const std::string NAME{"promo_info"};
    enum EType
    {
        eTYPE_LOBBY = 1,
    };

    explicit CGetInfoPromoInfo(EType type) : m_eType(type) {}
    // The enum is sent as its number, so eTYPE_LOBBY goes out as 1 and the enum values must match
    // the protocol.
    Json::Value RequestParams() const { return OneParam("type", static_cast<int>(m_eType)); }
    QV_RECORD_GETTERS(ListPtr, PromoInfoList, m_pList)

    static void ReadRecord(const Json::Value& element, CPromoInfo& record);

private:
    EType m_eType;
};

}} // namespace QVTemplate::storage
