#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"

#include "QVTemplate/storage/getinfo/user/ISignedInRecords.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserInfo::ProcessResponse(Json::Value& member)
{
    if (!m_pUser)
        return true;
    // Members a reply leaves out keep the newest values, not those of when the request was made.
    CUserPtr base = m_pUser;
    WithSignedInRecords([&](ISignedInRecords& records) {
        if (CUserPtr latest = records.GetLatestUser())
            base = latest;
    });
    CUserPtr fresh(new CUser(*base));
    ReadPlayer(member, *fresh);
    TRecordReader<CUser>(member, *fresh).Int("txn_cnt", &CUser::SetTxnCount);
    SetUser(fresh);
    WithSignedInRecords([&](ISignedInRecords& records) { records.PublishUser(fresh); });
    return true;
}

CUserPtr CGetInfoUserInfo::Snapshot(const CUserPtr& user)
{
    return user ? CUserPtr(new CUser(*user)) : CUserPtr();
}

}} // namespace QVTemplate::storage
