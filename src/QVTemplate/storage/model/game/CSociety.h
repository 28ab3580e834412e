/*
 * Describes one player of a social list: identity, picture, VIP tier and current seat. The
 * accessor macros name members that are declared further down, so a new field needs both an
 * accessor line and a member.
 */
#pragma once
#include <string>
#include "QVTemplate/storage/model/game/CPlaying.h"

namespace QVTemplate { namespace storage {

// One player of the society list.
class CSociety
{
public:
    virtual ~CSociety() = default;

    // Player ids are 64-bit end to end.
    QV_RECORD_ACCESSORS(long long, Pid, m_llPid)
    QV_RECORD_ACCESSORS(std::string, Name, m_strName)
    QV_RECORD_ACCESSORS(std::string, Fbid, m_strFbid)
    QV_RECORD_ACCESSORS(int, VipTier, m_iVipTier)
    QV_RECORD_ACCESSORS(std::string, PicFbid, m_strPicFbid)
    QV_RECORD_ACCESSORS(bool, PicFile, m_bPicFile)
    QV_RECORD_ACCESSORS(CPlaying, Playing, m_playing)

protected:
    // The initialisers give a fresh entry defined numbers and flags; the strings and the seat rely
    // on their own default constructors.
    long long m_llPid = 0;
    std::string m_strName;
    std::string m_strFbid;
    std::string m_strPicFbid;
    bool m_bPicFile = false;
    int m_iVipTier = 0;
    CPlaying m_playing;
};

}} // namespace QVTemplate::storage
