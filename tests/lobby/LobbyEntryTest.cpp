// Entering the lobby: the lobby request with its queries, what waited for the lobby, and the
// reply's popups in their order behind the entry popups.
#include "LobbyFixture.h"
#include "QVTemplate/ui/popup/CSitNGoResultPopup.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/login/CLoginControllerAbstract.h"
#include "QVTemplate/controller/popup/CGameInvitationPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CGiftReceivedPopupControllerAbstract.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "engine/nodes/NodeFinder.h"
#include "support/SeenRequests.h"

using namespace lobbytest;
using QVTemplate::controller::CLobbyControllerAbstract;

namespace {

// Holds what the entry tests share. A test puts state in place first, then enters the lobby, waits
// for the reply by its running number, and compares the titles gathered while the queue is closed
// popup by popup.
class LobbyEntry : public LobbyTest
{
protected:
    static Poco::SharedPtr<QVTemplate::manager::CAppsManager> Apps() { return s_core->GetAppsManager(); }
    // Everything that waits for the lobby at once.
    static void HoldEntryPopups()
    {
        // These calls store state that the lobby reads on entry; they queue nothing, so their
        // order does not decide the popups' order. The rating status is stored last here, yet its
        // prompt comes third, ahead of the gift.
        Apps()->SetPopOptionalUpdate(true);
        Apps()->SetGameInvitationPopup(new QVTemplate::controller::CGameInvitationPopupControllerAbstract(
            1, 3, 5000000000LL, 6000000000LL, 2));
        Apps()->SetGiftReceivedPopup(new QVTemplate::controller::CGiftReceivedPopupControllerAbstract());
        s_core->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, 1);
    }
};

TEST_F(LobbyEntry, EachEntrySendsOneLobbyRequestWithItsElevenQueries)
{
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(UntilLobbyReplies(1));
    std::vector<testserver::GameApi::Seen> requests = LobbyRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The whole set is compared, so a query added to the lobby request fails this test just as a
    // missing one does.
    const std::set<std::string> expected = {"news_list", "user_daily_bonus", "base_daily_bonus_list",
                                            "iap_upsell_product", "user_pend_trophy_list", "user_info",
                                            "user_mhour_bonus", "base_mhour_bonus_list", "promo_info",
                                            "user_friend_request_cnt", "user_friend_cnt"};
    EXPECT_EQ(QueryNames(requests[0]), expected);

    // Coming back from a table builds a new lobby, which asks again.
    ASSERT_NE(EnterLobby(), nullptr);
    // Replies are counted from SetUp on, not per entry, so the second entry waits for 2.
    ASSERT_TRUE(UntilLobbyReplies(2));
    EXPECT_EQ(LobbyRequests().size(), 2u);
}

TEST_F(LobbyEntry, TheReplysPopupsQueueBehindTheEntryPopupsInTheirOrder)
{
    HoldEntryPopups();
    // One chip below the upsell's limit of 5,000. With two ids and a known store product, every
    // condition for the upsell is met.
    SetChips(4999);
    SetUpsellIds(2);
    LoadStoreProducts();
    SetDailyBonusActive(true);
    HoldCrossSellCampaign("Solitaire");
    Apps()->SetCanPopXS(true);
    Apps()->SetCanPopNews(true);

    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(UntilLobbyReplies(1));
    // The first four come from entering and the last four from the reply. Each condition is set up
    // above, so a missing title means a popup was lost or blocked.
    const std::vector<std::string> expected = {"Update Available", "Game invitation", "Rate the game",
                                               "Gift received", "Upsell", "News", "Daily bonus",
                                               "Cross-promotion"};
    EXPECT_EQ(CloseQueuedPopups(), expected);
    // What waited for the lobby is consumed, and each reply popup used its flag.
    EXPECT_FALSE(Apps()->GetPopOptionalUpdate());
    EXPECT_TRUE(Apps()->GetGameInvitationPopup().isNull());
    EXPECT_TRUE(Apps()->GetGiftReceivedPopup().isNull());
    EXPECT_FALSE(Apps()->GetCanPopUpsell());
    EXPECT_FALSE(Apps()->GetCanPopXS());
    EXPECT_FALSE(Apps()->GetCanPopNews());
}

TEST_F(LobbyEntry, TheUpsellNeedsFewerThanFiveThousandChipsAndTwoProducts)
{
    // The first row meets every condition; each later row breaks one of them, so a wrong result
    // points at a single rule.
    struct Case
    {
        const char* what;
        long long chips;
        int ids;
        bool products;
        bool upsell;
    } cases[] = {
        {"4,999 chips and two ids", 4999, 2, true, true},
        {"5,000 chips", 5000, 2, true, false},
        {"one id", 4999, 1, true, false},
        {"no store products", 4999, 2, false, false},
        {"chips past 32 bits", 5000000000LL, 2, true, false},
    };
    // The reply counter runs on across the rows, so each pass waits for one reply more than the
    // last.
    int entries = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Showing the upsell uses up this flag, so it is set again for each row; otherwise the
        // rows after the first would pass without testing their own condition.
        Apps()->SetCanPopUpsell(true);
        SetChips(c.chips);
        SetUpsellIds(c.ids);
        // With no daily bonus, an upsell row can expect a list holding just that one title.
        SetDailyBonusActive(false);
        if (c.products)
            LoadStoreProducts();
        else
            s_core->GetIAPManager()->SetIAPProductInfo(Poco::SharedPtr<QVTemplate::storage::CIAPProductInfo>());
        ASSERT_NE(EnterLobby(), nullptr);
        ASSERT_TRUE(UntilLobbyReplies(++entries));
        // Emptying the queue also keeps this row's popups from carrying over into the next row's
        // lobby.
        const std::vector<std::string> shown = CloseQueuedPopups();
        EXPECT_EQ(shown == std::vector<std::string>{"Upsell"}, c.upsell);
        EXPECT_EQ(Apps()->GetCanPopUpsell(), !c.upsell);
        // Holds for the first and third rows. The third stores its single id although one id is
        // too few for the popup.
        if (c.products && c.chips < 5000)
        {
            EXPECT_EQ(s_core->GetIAPManager()->GetIAPUpsellListByType(2)->size(), static_cast<size_t>(c.ids))
                << "the ids are stored whether or not the popup shows";
        }
    }
}

TEST_F(LobbyEntry, NoNewsShowsNoNewsPopupAndKeepsTheFlag)
{
    SetDailyBonusActive(false);
    Apps()->SetCanPopNews(true);
    {
        // The lock lives only in this block, so it is released before the lobby is entered and its
        // request needs the world.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->catalogue()["news_list"] = Json::Value(Json::arrayValue);
    }
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(UntilLobbyReplies(1));
    EXPECT_TRUE(CloseQueuedPopups().empty());
    // The flag survives a reply without news, so a later lobby can still show some.
    EXPECT_TRUE(Apps()->GetCanPopNews());
}

TEST_F(LobbyEntry, AFailedLobbyRequestStillOffersTheCrossSellAndNothingElse)
{
    // Chips, ids, products and the daily bonus would all bring their popups with a good reply, so
    // their absence below comes from the lost one.
    SetChips(10);
    SetUpsellIds(2);
    LoadStoreProducts();
    SetDailyBonusActive(true);
    HoldCrossSellCampaign("Poker");
    Apps()->SetCanPopXS(true);
    testserver::GameApi::Misbehaviour drop;
    drop.kind = testserver::GameApi::Misbehaviour::kDrop;
    // The drop stays in force until it is cleared below, after the controller has handled the
    // failure.
    drop.times = -1;
    s_api->misbehave(drop);
    ASSERT_NE(EnterLobby(), nullptr);
    // A failed request also ends in the controller's completion call, so it counts as a reply
    // here.
    ASSERT_TRUE(UntilLobbyReplies(1));
    s_api->clearMisbehaviour();
    EXPECT_EQ(CloseQueuedPopups(), std::vector<std::string>{"Cross-promotion"});
    EXPECT_TRUE(Apps()->GetCanPopUpsell());
    EXPECT_TRUE(MessageBoxTitles().empty()) << "no error is shown for the lobby request";
}

TEST_F(LobbyEntry, ReEnteringQueuesFlaggedPopupsOnceAndTheDailyBonusAndRatingEachTime)
{
    SetChips(100);
    SetUpsellIds(2);
    LoadStoreProducts();
    SetDailyBonusActive(true);
    // A status of 2 brings the rating prompt just as 1 does in the other tests.
    s_core->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, 2);
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(UntilLobbyReplies(1));
    // Nothing is closed before this second entry. The first queues three popups and the second
    // two; less the rating prompt that left with its scene, four remain.
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(UntilLobbyReplies(2));
    // The first lobby's rating prompt was on screen and left with that scene; the rest of its
    // queue waits for the new lobby, whose reply adds a second daily bonus but no second upsell.
    const std::vector<std::string> expected = {"Upsell", "Daily bonus", "Rate the game", "Daily bonus"};
    EXPECT_EQ(CloseQueuedPopups(), expected);
}

TEST_F(LobbyEntry, AnInvitationToARoomTheUserCannotAffordIsDroppedAndForgotten)
{
    // Refuses every room, whatever its number, so the outcome does not depend on the player's
    // chips.
    struct PoorLobby : CLobbyControllerAbstract
    {
        bool CheckPlayerCanJoinGameBYBuyIn(int) override { return false; }
    };
    Apps()->SetGameInvitationPopup(
        new QVTemplate::controller::CGameInvitationPopupControllerAbstract(1, 9, 1, 2, 0));
    Poco::AutoPtr<CLobbyControllerAbstract> lobby(new PoorLobby());
    // There is no scene to do it here, so the test makes the entry call itself.
    lobby->OnLayerEnter();
    EXPECT_TRUE(Apps()->GetGameInvitationPopup().isNull());
    EXPECT_TRUE(CloseQueuedPopups().empty());
    // This controller is not the counting one, so the wait is for the request to be seen by the
    // server, not for a counted reply.
    ASSERT_TRUE(Pump([&] { return LobbyRequests().size() == 1; }));
}

TEST_F(LobbyEntry, OutOfChipsShowsTheChipStoreAtOnceOnEveryEntryAndCountsEachOnce)
{
    Poco::AutoPtr<CLobbyControllerAbstract> lobby(new CLobbyControllerAbstract());
    // Must be set before OnLayerEnter, which is where the offer is made.
    lobby->SetIsShowOutOfChipsPopup(true);
    s_core->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, 1);
    lobby->OnLayerEnter();
    Advance(0.5);
    // The store is shown at once, over the queued rating prompt.
    EXPECT_EQ(PopupTitles(), (std::vector<std::string>{"Rate the game", "Store: chips"}));
    // The analytics calls are counted only once their receiver is idle, or a late one could be
    // missed.
    s_analytics->AwaitIdle();
    // The rating prompt counts its own showing; the offer is counted once.
    EXPECT_EQ(s_analytics->Calls("SendEvent"), 2);
    lobby->PopOutOfChips();
    s_analytics->AwaitIdle();
    EXPECT_EQ(s_analytics->Calls("SendEvent"), 2) << "a second offer of the same entry is not counted";
    CloseQueuedPopups();
    ASSERT_TRUE(Pump([&] { return LobbyRequests().size() == 1; }));
}

TEST_F(LobbyEntry, TheLogInControllerTellsItsViewOnlyWhenOneIsSet)
{
    struct View : QVTemplate::controller::ILoginViewHandler
    {
        void OnUpdated() override { ++updates; }
        int updates = 0;
    } view;
    // Declared after the view, so it is destroyed first and its pointer to the view never outlives
    // the view.
    Poco::AutoPtr<QVTemplate::controller::CLoginControllerAbstract> login(
        new QVTemplate::controller::CLoginControllerAbstract());
    // With no view set this call must do nothing, which is why the count below is 1 and not 2.
    login->CallViewHandlerUpdate();
    login->SetViewHandler(&view);
    login->CallViewHandlerUpdate();
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(login->GetNumber(), 0);
    EXPECT_FALSE(login->GetIsShowPopup());
}

TEST_F(LobbyEntry, TheLobbysOwnPopupsShowWhatTheyName)
{
    SetDailyBonusActive(false);
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(UntilLobbyReplies(1));
    // A sit-and-go prize past 32 bits reaches the result popup whole.
    Lobby()->ShowSitNGoResultPopup(1, 5000000000LL);
    Advance(0.5);
    // The result popup is looked up while it is on screen, before the others are queued behind it.
    std::vector<QVTemplate::ui::CSitNGoResultPopup*> shown =
        engine::NodeFinder::allOf<QVTemplate::ui::CSitNGoResultPopup>(Running());
    ASSERT_EQ(shown.size(), 1u);
    // 5,000,000,000 is shortened to 5B. Cut to 32 bits it would be 705,032,704 and read
    // differently.
    EXPECT_EQ(shown[0]->GetChipLabel()->getString(), "5B");
    Lobby()->ShowSitNGoRulePopup();
    CLobbyControllerAbstract::CGameRoomListPtr rooms = new std::vector<Poco::AutoPtr<QVTemplate::storage::CGameRoom>>();
    rooms->push_back(new QVTemplate::storage::CGameRoom());
    Lobby()->OnFriendBtnPressed(rooms);
    Lobby()->OnMultiHrsBonusBtnPressed();
    // "Sit and go" is the fixture's name for the result popup, while "Sit & Go" is the rule
    // popup's own title.
    EXPECT_EQ(CloseQueuedPopups(),
              (std::vector<std::string>{"Sit and go", "Sit & Go", "Play with friends", "Multi-hour bonus"}));
    EXPECT_FALSE(Lobby()->GetRoomList(0).isNull());
}

} // namespace
