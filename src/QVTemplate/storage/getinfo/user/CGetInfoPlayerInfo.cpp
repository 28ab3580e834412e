/*
 * Reads a player's profile into a copy of the current record, then makes the copy current.
 */
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerInfo.h"

namespace QVTemplate { namespace storage {

bool CGetInfoPlayerInfo::ProcessResponse(Json::Value& member)
{
    // A query built with a null player has nothing to copy; the reply is ignored and still
    // reported as processed.
    if (!m_pPlayer)
        return true;
    // Into a record of the query's own: the one given may be held by another thread.
    CPlayerPtr fresh(new CPlayer(*m_pPlayer));
    ReadPlayer(member, *fresh);
    // Swapped in only once fully read: if reading throws, the previous record stays current.
    // Holders of the old pointer keep the old values and must call the getter again.
    m_pPlayer = fresh;
    return true;
}

void CGetInfoPlayerInfo::ReadPlayer(const Json::Value& member, CPlayer& player)
{
    TRecordReader<CPlayer>(member, player)
        .Int64("id", &CPlayer::SetPid)
        .String("fbid", &CPlayer::SetFbid)
        .String("pic_fbid", &CPlayer::SetPicFbid)
        .Bool("pic_file", &CPlayer::SetPicFile)
        .String("name", &CPlayer::SetName)
        .String("title", &CPlayer::SetTitle)
        .Int("lvl", &CPlayer::SetLvl)
        .Int("exp", &CPlayer::SetExp)
        .Int("gold", &CPlayer::SetGold)
        .Int64("chip", &CPlayer::SetChip)
        .Int("ticket", &CPlayer::SetTicket)
        .Int("like", &CPlayer::SetLike)
        .Int("vip", &CPlayer::SetVip)
        .Int("last_login", &CPlayer::SetLastLogin)
        .Playing(&CPlayer::SetPlaying);
}

}} // namespace QVTemplate::storage
