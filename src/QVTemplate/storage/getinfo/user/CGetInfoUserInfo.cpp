#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserInfo::ProcessResponse(Json::Value& member)
{
    if (!m_pUser)
        return true;
    CUser scratch;
    {
        std::lock_guard<std::mutex> lock(UserMutex());
        scratch = *m_pUser;
    }
    ReadPlayer(member, scratch);
    TRecordReader<CUser>(member, scratch).Int("txn_cnt", &CUser::SetTxnCount);
    std::lock_guard<std::mutex> lock(UserMutex());
    *m_pUser = scratch;
    return true;
}

CUserPtr CGetInfoUserInfo::Snapshot(const CUserPtr& user)
{
    if (!user)
        return CUserPtr();
    std::lock_guard<std::mutex> lock(UserMutex());
    return CUserPtr(new CUser(*user));
}

std::mutex& CGetInfoUserInfo::UserMutex()
{
    static std::mutex mutex;
    return mutex;
}

}} // namespace QVTemplate::storage
