/*
 * Reads gift suggestions, each an item id with bounds on a win amount and a win multiplier.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoSuggestGiftList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoSuggestGiftList::ProcessResponse(Json::Value& member)
{
    // The qualified call runs the base class parse; unqualified it would call this override again.
    // The lambda lets ParseCatchingAll run it.
    return ParseCatchingAll("CGetInfoSuggestGiftList", [&] { return TGetInfoList::ProcessResponse(member); });
}

void CGetInfoSuggestGiftList::ReadRecord(const Json::Value& element, CSuggestGift& record)
{
    TRecordReader<CSuggestGift>(element, record)
        .Int("iid", &CSuggestGift::SetIid)
        .Int("win_max", &CSuggestGift::SetWinMax)
        .Int("win_min", &CSuggestGift::SetWinMin)
        .Float("win_mtp_max", &CSuggestGift::SetWinMtpMax)
        .Float("win_mtp_min", &CSuggestGift::SetWinMtpMin);
}

}} // namespace QVTemplate::storage
