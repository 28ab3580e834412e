/*
 * Asks about one player by id and turns the reply's status number into a flag that is false until
 * a reply sets it.
 */
#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// Whether the user has liked another player.
class CGetInfoUserLikeStatus : public TGetInfo<CGetInfoUserLikeStatus>
{
public:
    inline static const std::string NAME{"user_like_status"};

    explicit CGetInfoUserLikeStatus(long long tpid) : m_llTpid(tpid) {}

    bool ProcessResponse(Json::Value& member) override
    {
        // Only 1 counts as liked: a missing status reads as 0 and gives false, while a reply that
        // is no object leaves the flag unchanged.
        if (member.isObject())
            m_bIsLiked = member.get("status", 0).asInt() == 1;
        return true;
    }
    QV_RECORD_GETTERS(bool, IsLiked, m_bIsLiked)
    Json::Value RequestParams() const { return OneParam("tpid", m_llTpid); }

private:
    long long m_llTpid;
    bool m_bIsLiked = false;
};

}} // namespace QVTemplate::storage
