#pragma once
#include <string>
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One store promotion. Start and end default to the moment the record is made.
class CPromoInfo
{
public:
    // Image paths of a promotion.
    class CImgPath
    {
    public:
        virtual ~CImgPath() = default;
        QV_RECORD_FIELD(std::string, HomeBanner)
    };

    CPromoInfo();
    virtual ~CPromoInfo() = default;
    QV_RECORD_FIELD(int, Pmid, 0)
    QV_RECORD_FIELD(std::string, Title)
    QV_RECORD_FIELD(std::string, Subtitle)
    QV_RECORD_FIELD(std::string, Content)
    QV_RECORD_FIELD(std::string, Replaces)
    QV_RECORD_FIELD(std::string, Url)
    QV_RECORD_FIELD(int, LinkType, 0)
    QV_RECORD_FIELD(int, StartTs, 0)
    QV_RECORD_FIELD(int, EndTs, 0)
    QV_RECORD_GETTERS(Poco::SharedPtr<CImgPath>, ImgPath, m_pImgPath)
    virtual void SetImgPath(const Poco::SharedPtr<CImgPath>& imgPath) { m_pImgPath = imgPath; }

protected:
    Poco::SharedPtr<CImgPath> m_pImgPath;
};

}} // namespace QVTemplate::storage
