/*
 * Parses an array of players for both the friend list and the friend request list.
 */
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserFriendList::ReadPlayers(const Json::Value& member, CPlayerValueList& players, bool withTable)
{
    if (!IsListReply(member, eLISTCHECK_REFUSE))
        return false;
    for (const Json::Value& element : member)
    {
        // Skipped before any lookup, so a null element does not become a blank player.
        if (element.isNull())
            continue;
        // Built anew for each element, so the IfSet fields cannot keep the previous player's ids.
        CPlayer player;
        TRecordReader<CPlayer> reader(element, player);
        reader.Int64("pid", &CPlayer::SetPid)
            .String("name", &CPlayer::SetName)
            .StringIfSet("fbid", &CPlayer::SetFbid)
            .StringIfSet("pic_fbid", &CPlayer::SetPicFbid)
            .Bool("pic_file", &CPlayer::SetPicFile)
            .OptionalInt("lvl", 0, &CPlayer::SetLvl)
            .OptionalInt64("chip", 0, &CPlayer::SetChip)
            .OptionalInt("gold", 0, &CPlayer::SetGold);
        bool ok = false;
        player.SetOnlineStatus(utils::JsonUtil::GetOptionalInt(element, "on", 0, ok) == 1);
        // The friend list passes true. The request list passes false, so its players keep the VIP
        // tier and table state they were constructed with.
        if (withTable)
            reader.OptionalInt("vip", 0, &CPlayer::SetVip).Playing(&CPlayer::SetPlaying);
        // Stores a copy, so every read into the player has to come before this.
        players.push_back(player);
    }
    return true;
}

}} // namespace QVTemplate::storage
