#pragma once
#include <string>
#include "QVTemplate/storage/CPlaying.h"

namespace QVTemplate { namespace storage {

// One player of the society list. The id is kept in 32 bits, as the list sends it.
class CSociety
{
public:
    virtual ~CSociety() = default;

    virtual void SetPid(const long long& pid) { m_iPid = static_cast<int>(static_cast<unsigned long long>(pid) & 0xFFFFFFFFull); }
    virtual long long GetPid() const { return m_iPid; }
    virtual long long GetPid() { return m_iPid; }
    QV_RECORD_ACCESSORS(std::string, Name, m_strName)
    QV_RECORD_ACCESSORS(std::string, Fbid, m_strFbid)
    QV_RECORD_ACCESSORS(int, VipTier, m_iVipTier)
    QV_RECORD_ACCESSORS(std::string, PicFbid, m_strPicFbid)
    QV_RECORD_ACCESSORS(bool, PicFile, m_bPicFile)
    QV_RECORD_ACCESSORS(CPlaying, Playing, m_playing)

protected:
    int m_iPid = 0;
    std::string m_strName;
    std::string m_strFbid;
    std::string m_strPicFbid;
    bool m_bPicFile = false;
    int m_iVipTier = 0;
    CPlaying m_playing;
};

}} // namespace QVTemplate::storage
