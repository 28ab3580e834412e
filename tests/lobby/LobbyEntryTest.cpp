// Entering the lobby: the lobby request with its queries, what waited for the lobby, and the
// reply's popups in their order behind the entry popups.
#include "LobbyFixture.h"

using namespace lobbytest;

namespace {

class LobbyEntry : public LobbyTest
{
};

TEST_F(LobbyEntry, EachEntrySendsOneLobbyRequestWithItsElevenQueries)
{
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(UntilLobbyReplies(1));
    std::vector<testserver::GameApi::Seen> requests = LobbyRequests();
    ASSERT_EQ(requests.size(), 1u);
    const std::set<std::string> expected = {"news_list", "user_daily_bonus", "base_daily_bonus_list",
                                            "iap_upsell_product", "user_pend_trophy_list", "user_info",
                                            "user_mhour_bonus", "base_mhour_bonus_list", "promo_info",
                                            "user_friend_request_cnt", "user_friend_cnt"};
    EXPECT_EQ(QueryNames(requests[0]), expected);

    // Coming back from a table builds a new lobby, which asks again.
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(UntilLobbyReplies(2));
    EXPECT_EQ(LobbyRequests().size(), 2u);
}

} // namespace
