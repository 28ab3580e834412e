// Amounts of chips beyond what a balance holds, summed and multiplied as the table does: the most a
// balance holds instead of wrapping around, in the recovery's reckoning of a hand left unfinished,
// and in the price of a gift sent to several players, on the app's side and on the server's.
#include "LobbyFixture.h"

#include "blackjack/manager/CBJManagerHandler.h"
#include "QVTemplate/controller/gift/CBaseGiftShopPopupController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/server/api/CItemAPI.h"
#include "QVTemplate/storage/model/game/CRetryClaimResultInfo.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/user/CUser.h"

#include <limits>

using namespace lobbytest;

namespace {

const long long kMost = std::numeric_limits<long long>::max();

// A hand as the server's game status gives it: the user's insured natural against the dealer's,
// left before its end, with a stake near what a balance holds.
Json::Value InsuredPushLeftBehind(long long pid, long long stake)
{
    auto cards = [](std::vector<int> codes) {
        Json::Value list(Json::arrayValue);
        for (int c : codes)
            list.append(c);
        return list;
    };
    Json::Value hand(Json::objectValue);
    hand["cards"] = cards({1, 13});
    hand["bet"] = Json::Value(static_cast<Json::Int64>(stake));
    hand["double"] = false;
    Json::Value player(Json::objectValue);
    player["pid"] = Json::Value(static_cast<Json::Int64>(pid));
    player["pname"] = "U";
    player["chip"] = 0;
    player["seat"] = -1;
    player["wait"] = false;
    player["insure"] = true;
    player["claimed"] = false;
    player["hand"].append(hand);
    Json::Value status(Json::objectValue);
    status["stage"] = 4;
    status["seat_order"] = Json::Value(Json::arrayValue);
    status["player_list"] = Json::Value(Json::arrayValue);
    status["left_player_list"].append(player);
    Json::Value dealerHand(Json::objectValue);
    dealerHand["cards"] = cards({23, 1}); // the dealer's ten and ace up
    status["dealer"]["hand"].append(dealerHand);
    status["last_act_pid"] = 0;
    status["last_act_ts"] = 0;
    return status;
}

TEST_F(LobbyTest, TheRecoveryOwesAnInsuredPushOfAHugeStakeTheMostABalanceHolds)
{
    // The stake comes back (1 << 62) and the insurance pays three times half of it: more than a
    // balance holds, so the most it holds, as the table pays it.
    blackjack::manager::CBJManagerHandler rules;
    Json::Value status = InsuredPushLeftBehind(s_pid, 1LL << 62);
    Poco::SharedPtr<QVTemplate::storage::CRetryClaimResultInfo> result = rules.CalculateGameResult(status, s_pid);
    ASSERT_FALSE(result.isNull());
    EXPECT_TRUE(result->GetIsEnd());
    EXPECT_TRUE(result->GetIsWin()) << "owed: chips come back";
    EXPECT_EQ(kMost, result->GetChipAmount());
    EXPECT_NE(std::string::npos, result->GetResultMsg().find(std::to_string(kMost)))
        << result->GetResultMsg();
}


// A gift of half what a balance holds, for two players: the price is more than any balance holds,
// so a player with 10,000 chips cannot pay it, and the server does not take it.
TEST_F(LobbyTest, AGiftPricedBeyondWhatABalanceHoldsForTwoIsNotAffordable)
{
    const long long price = 1LL << 62;
    SetChips(10000);
    s_core->GetAccountManager()->UpdateCurrentUser([](QVTemplate::storage::CUser& user) {
        user.SetPid(s_pid);
        user.SetChip(10000);
    });
    Poco::SharedPtr<QVTemplate::storage::CItem> crown(new QVTemplate::storage::CItem());
    crown->SetChipPrice(price);
    typedef QVTemplate::controller::CBaseGiftShopPopupController Shop;
    EXPECT_EQ(Shop::eNOT_ENOUGH_CHIPS, Shop::CheckAffordable(crown, 2));

    std::vector<long long> receivers;
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        Json::Value item(Json::objectValue);
        item["iid"] = 990;
        item["type"] = 1;
        item["name"] = "Crown";
        item["chip_price"] = Json::Value(static_cast<Json::Int64>(price));
        item["gold_price"] = Json::Value();
        item["dur"] = 3600;
        item["ani_mode"] = 1;
        s_world->catalogue()["item_list"].append(item);
        receivers.push_back(s_api->world().registerGuest("crown-receiver-1").pid);
        receivers.push_back(s_api->world().registerGuest("crown-receiver-2").pid);
    }
    QVTemplate::server::CItemAPI items;
    QVTemplate::server::CQVServerCommunicatorPtr sent =
        items.SendGiftAction(0, 990, receivers, Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>());
    sent->Post();
    ASSERT_FALSE(sent->GetServerData().isNull());
    EXPECT_FALSE(sent->GetServerData()->GetSuc());
    EXPECT_EQ("Insufficient Chip", sent->GetServerData()->GetErrMsg());
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    EXPECT_EQ(10000, s_api->world().findByPid(s_pid)->chips) << "nothing paid, nothing credited";
}

} // namespace
