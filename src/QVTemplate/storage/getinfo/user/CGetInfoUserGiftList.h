#pragma once
#include "QVTemplate/storage/model/user/CUserGift.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// The gifts a player has received. Given the signed-in player's cache, the reply's list is
// handed over to replace it, whole (the cache itself is never written).
class CGetInfoUserGiftList : public TGetInfo<CGetInfoUserGiftList>
{
public:
    enum EUserGiftListMode
    {
        eUSERGIFTLIST_UNUSED = 0,
    };

    inline static const std::string NAME{"user_gift_list"};

    CGetInfoUserGiftList(long long pid, EUserGiftListMode mode) : CGetInfoUserGiftList(pid, CUserGiftListPtr(), mode) {}
    CGetInfoUserGiftList(long long pid, const CUserGiftListPtr& callerList, EUserGiftListMode mode)
        : m_llPid(pid), m_eMode(mode), m_gifts(callerList)
    {
    }

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(CUserGiftListPtr, UserGiftList, m_gifts.Own())
    QV_RECORD_GETTERS(long long, Pid, m_llPid)
    Json::Value RequestParams() const;

private:
    long long m_llPid;
    EUserGiftListMode m_eMode;
    TPublishedList<Poco::SharedPtr<CUserGift>> m_gifts;
};

}} // namespace QVTemplate::storage
