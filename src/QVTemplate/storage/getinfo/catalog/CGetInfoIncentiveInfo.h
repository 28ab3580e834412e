/*
 * Requests one kind of incentive and keeps the answer in an info object that lives as long as the
 * query or any holder of the pointer.
 */
#pragma once
#include "QVTemplate/storage/model/shop/CIncentiveInfo.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// An incentive offer, such as the reward for linking Facebook.
class CGetInfoIncentiveInfo : public TGetInfo<CGetInfoIncentiveInfo>
{
public:
    enum EType
    {
        // Goes out as the string "fb_link", not as the number 0.
        eTYPE_FB_LINK = 0,
    };

    inline static const std::string NAME{"incentive_info"};

    explicit CGetInfoIncentiveInfo(EType type) : m_eType(type) {}

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(Poco::SharedPtr<CIncentiveInfo>, IncentiveInfo, m_pIncentiveInfo)
    Json::Value RequestParams() const { return m_eType == eTYPE_FB_LINK ? OneParam("type", "fb_link") : EmptyParams(); }

private:
    EType m_eType;
    // Must exist before the reply arrives, since ProcessResponse sets the reward through it.
    Poco::SharedPtr<CIncentiveInfo> m_pIncentiveInfo{new CIncentiveInfo};
};

}} // namespace QVTemplate::storage
