// Queries inside one envelope: the envelope reads them in name order, skips null members and
// stops at the first query whose direct read throws.
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoLvlList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame1Info.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserLikeStatus.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"

using namespace QVTemplate::storage;
using QVTemplate::server::CQVServerData;
using QVTemplate::server::CQVServerDataGetInfo;

namespace {

// Each test adds queries with Add, sends one reply through Reply and then checks the queries
// through the handles it kept. googletest builds a new fixture for each test, so the envelope
// starts without queries.
class EnvelopeReply : public ::testing::Test
{
protected:
    template <class Q>
    Poco::SharedPtr<Q> Add(Q* query)
    {
        // The raw pointer is wrapped just once. A second SharedPtr made from the same raw pointer
        // would count on its own and delete the query twice; the cast below shares this count
        // instead.
        Poco::SharedPtr<CQVServerDataGetInfo> held(query);
        envelope->AddGetInfo(held);
        return held.cast<Q>();
    }

    // Both arguments are pasted in as raw JSON text: getinfo must be a whole JSON value, and suc
    // "0" becomes the number 0, not a string.
    void Reply(const std::string& getinfo, const std::string& suc = "1")
    {
        ::testing::internal::CaptureStdout();
        envelope->ProcessResponse(R"({"suc":)" + suc + R"(,"salt":"","getinfo":)" + getinfo + "}");
        ::testing::internal::GetCapturedStdout();
    }

    Poco::AutoPtr<CQVServerData> envelope{new CQVServerData};
};

TEST_F(EnvelopeReply, AFailingDirectReadStopsTheQueriesAfterIt)
{
    // By name the order is user_friend_cnt, user_friend_request_cnt, user_friend_status,
    // user_like_status. The text "many" fails the second read; the last two members are well
    // formed, so their defaults show that they were not reached.
    auto count = Add(new CGetInfoUserFriendCnt);
    auto requests = Add(new CGetInfoUserFriendRequestCnt);
    auto status = Add(new CGetInfoUserFriendStatus(7));
    auto like = Add(new CGetInfoUserLikeStatus(7));
    Reply(R"({"user_friend_cnt":{"total":3,"on":1,"playing":0},"user_friend_request_cnt":"many",
              "user_friend_status":{"status":1},"user_like_status":{"status":1}})");
    EXPECT_EQ(count->GetFriendTotalCnt(), 3);          // before the failing one in name order
    EXPECT_EQ(requests->GetFriendRequestCnt(), 0);
    EXPECT_EQ(status->GetStatus(), CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    EXPECT_FALSE(like->GetIsLiked());
}

TEST_F(EnvelopeReply, NullOrMissingMembersKeepDefaultsAndTheOthersAreRead)
{
    auto requests = Add(new CGetInfoUserFriendRequestCnt);
    auto status = Add(new CGetInfoUserFriendStatus(7));
    auto like = Add(new CGetInfoUserLikeStatus(7));
    // One member is null and user_friend_status is absent. Neither ends the loop, so
    // user_like_status, the last by name, is still read.
    Reply(R"({"user_friend_request_cnt":null,"user_like_status":{"status":1}})", "0");
    EXPECT_EQ(requests->GetFriendRequestCnt(), 0);
    EXPECT_EQ(status->GetStatus(), CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    EXPECT_TRUE(like->GetIsLiked()); // read although "suc" is false
}

TEST_F(EnvelopeReply, AGuardedListKeepsItsRecordsAndTheLaterQueriesRun)
{
    auto levels = Add(new CGetInfoLvlList);
    auto tiers = Add(new CGetInfoVipList);
    // The bare 3 is no level object. The level query deals with it itself and keeps the level
    // before it, so vip_list is still read.
    Reply(R"({"lvl_list":[{"lvl":1},3],"vip_list":[{"vip":2}]})");
    EXPECT_EQ(levels->GetLevelList()->size(), 1u);
    ASSERT_EQ(tiers->GetVipList()->size(), 1u);
    EXPECT_EQ((*tiers->GetVipList())[0]->GetVip(), 2);
}

TEST_F(EnvelopeReply, AMiniGameGiftPast32BitsKeepsTheQueriesAfterIt)
{
    auto games = Add(new CGetInfoMiniGame1Info);
    auto tiers = Add(new CGetInfoVipList);
    // 4294967296 is 2^32 and does not fit an int, so that one gift id is dropped while 6, the
    // reward and its setting stay.
    Reply(R"({"minigame_1_info":{"ticket":1,"setting":[{"min_lvl":1,"max_lvl":3,"rewards":[{"r":5,"gift":[4294967296,6]}]}]},
              "vip_list":[{"vip":2}]})");
    ASSERT_EQ(games->GetMiniGameList()->size(), 1u);
    auto rewards = (*games->GetMiniGameList())[0]->GetMiniGameRewardList();
    ASSERT_EQ(rewards->size(), 1u);
    EXPECT_EQ(*(*rewards)[0]->GetGiftIds(), (std::vector<int>{6}));
    EXPECT_EQ(tiers->GetVipList()->size(), 1u) << "the query after the mini-game is read";
}

TEST_F(EnvelopeReply, ASaltedReplyTouchesNoQuery)
{
    auto status = Add(new CGetInfoUserFriendStatus(7));
    ::testing::internal::CaptureStdout();
    // The getinfo member is well formed, so the default status below comes from the non-empty salt
    // alone.
    envelope->ProcessResponse(R"({"suc":1,"salt":"again","getinfo":{"user_friend_status":{"status":1}}})");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status->GetStatus(), CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
}

} // namespace
