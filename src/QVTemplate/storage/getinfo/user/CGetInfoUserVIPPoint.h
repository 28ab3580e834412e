/*
 * Pairs the VIP point request with a status record that exists from construction on, so the getter
 * has one to return before any reply.
 */
#pragma once
#include "QVTemplate/storage/model/user/CVIPStatus.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// The user's VIP points.
class CGetInfoUserVIPPoint : public TGetInfo<CGetInfoUserVIPPoint>
{
public:
    inline static const std::string NAME{"user_vip_point"};

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(Poco::SharedPtr<CVIPStatus>, VIPStatus, m_pVIPStatus)
    Json::Value RequestParams() const { return EmptyParams(); }

private:
    // Filled in place by ProcessResponse; the getters copy only the pointer, so earlier holders
    // see the new values too.
    Poco::SharedPtr<CVIPStatus> m_pVIPStatus{new CVIPStatus};
};

}} // namespace QVTemplate::storage
