/*
 * Reads three friend counts straight into the query object, which acts as its own record.
 */
#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// How many friends the user has, how many are on line and how many at a table.
class CGetInfoUserFriendCnt : public TGetInfo<CGetInfoUserFriendCnt>
{
public:
    inline static const std::string NAME{"user_friend_cnt"};

    bool ProcessResponse(Json::Value& member) override
    {
        // Unlike queries that ignore the reader's outcome, this one returns it through Ok(). The
        // private setters can be passed because their names are used inside the class.
        return TRecordReader<CGetInfoUserFriendCnt>(member, *this)
            .Int("total", &CGetInfoUserFriendCnt::SetTotal)
            .Int("on", &CGetInfoUserFriendCnt::SetOnline)
            .Int("playing", &CGetInfoUserFriendCnt::SetPlaying)
            .Ok();
    }
    QV_RECORD_GETTERS(int, FriendTotalCnt, m_iTotal)
    QV_RECORD_GETTERS(int, FriendOnlineCnt, m_iOnline)
    QV_RECORD_GETTERS(int, FriendPlayingCnt, m_iPlaying)

private:
    // Private, so outside code gets the counts through the getters and cannot change them.
    void SetTotal(const int& v) { m_iTotal = v; }
    void SetOnline(const int& v) { m_iOnline = v; }
    void SetPlaying(const int& v) { m_iPlaying = v; }

    // The counts start at zero, which a caller cannot tell from a real count of zero before the
    // reply.
    int m_iTotal = 0;
    int m_iOnline = 0;
    int m_iPlaying = 0;
};

}} // namespace QVTemplate::storage
