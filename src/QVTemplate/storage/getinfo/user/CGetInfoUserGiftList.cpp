/*
 * Builds the gift list from a JSON array, one record per element, and passes it on when it is
 * meant for the signed-in player's cache. Publishing comes after the loop, so the receiver gets a
 * list that is no longer being filled.
 */
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"

#include "QVTemplate/storage/getinfo/user/ISignedInRecords.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserGiftList::ProcessResponse(Json::Value& member)
{
    if (!IsListReply(member, eLISTCHECK_REPORT))
        return true;
    for (const Json::Value& element : member)
    {
        // A new record each time: the list keeps shared pointers, so reusing one would make every
        // entry show the last gift.
        Poco::SharedPtr<CUserGift> gift(new CUserGift);
        TRecordReader<CUserGift>(element, *gift)
            .Int("pgid", &CUserGift::SetPgid)
            .Int64("frm_pid", &CUserGift::SetFrmPid)
            .StringIfSet("frm_fbid", &CUserGift::SetFrmFbid)
            .StringIfSet("frm_pic_fbid", &CUserGift::SetFrmPicFbid)
            .Bool("frm_pic_file", &CUserGift::SetFrmPicFile)
            .String("frm_name", &CUserGift::SetFrmName)
            .Int("iid", &CUserGift::SetIid)
            .Int("dur", &CUserGift::SetDur);
        m_gifts.Append(gift);
    }
    if (m_gifts.ForCache())
        WithSignedInRecords([&](ISignedInRecords& records) { records.PublishUserGiftList(m_gifts.Own()); });
    return true;
}

Json::Value CGetInfoUserGiftList::RequestParams() const
{
    Json::Value params = OneParam("uid", m_llPid);
    // The mode goes out as its number, so eUSERGIFTLIST_UNUSED is sent as 0.
    params["show_hist"] = static_cast<int>(m_eMode);
    return params;
}

}} // namespace QVTemplate::storage
