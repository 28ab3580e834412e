/*
 * Turns one promotion element into a CPromoInfo, with its images in a separate object attached to
 * the record.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoPromoInfo.h"

namespace QVTemplate { namespace storage {

void CGetInfoPromoInfo::ReadRecord(const Json::Value& element, CPromoInfo& record)
{
    TRecordReader<CPromoInfo>(element, record)
        .Int("pmid", &CPromoInfo::SetPmid)
        .String("title", &CPromoInfo::SetTitle)
        .String("sub_title", &CPromoInfo::SetSubtitle)
        .String("content", &CPromoInfo::SetContent)
        .String("replaces", &CPromoInfo::SetReplaces)
        .String("link", &CPromoInfo::SetUrl)
        .Int("link_type", &CPromoInfo::SetLinkType)
        .Int("start_ts", &CPromoInfo::SetStartTs)
        .Int("end_ts", &CPromoInfo::SetEndTs);
    Poco::SharedPtr<CPromoInfo::CImgPath> images(new CPromoInfo::CImgPath);
    // Attached before the banner is looked for, so a promotion without one still has an image
    // object. The read below fills that object through the shared pointer.
    record.SetImgPath(images);
    if (element.isMember("img_path") && element["img_path"].isMember("home_banner"))
        TRecordReader<CPromoInfo::CImgPath>(element["img_path"], *images)
            .String("home_banner", &CPromoInfo::CImgPath::SetHomeBanner);
}

}} // namespace QVTemplate::storage
