// Buying gifts through the shop's controller: what the user can pay for, the purchase on the
// server's ledger, the success popup and the wall post of a gift bought for several players.
#include "GiftFixture.h"

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/controller/gift/CGiftShopPopupControllerAbstract.h"
#include "QVTemplate/manager/CFbManager.h"
#include "jvmharness/StandInScript.h"

#include <Poco/Timestamp.h>

#include <mutex>

namespace
{

using QVTemplate::controller::CGiftShopPopupControllerAbstract;
using QVTemplate::controller::CStorePopupControllerAbstract;
using gifttest::GiftTest;

// Drives the shop's controller without showing its view: the tests call SendGiftAction()
// themselves and read the outcome from the server's ledger, the message popups and the queued
// stores.
class GiftPurchase : public GiftTest
{
protected:
    // The AutoPtr returned takes over the new object without adding a reference, so the caller
    // starts as its only owner; the reference counts checked further down rely on this. No item
    // info is passed, as no gift list is shown.
    Poco::AutoPtr<CGiftShopPopupControllerAbstract> Shop(const std::vector<long long>& receivers, int mode = 1)
    {
        CGiftShopPopupControllerAbstract::ReceiverList list(new std::vector<QVTemplate::storage::CPlayerPtr>());
        for (long long id : receivers)
        {
            QVTemplate::storage::CPlayerPtr p(new QVTemplate::storage::CPlayer());
            p->SetPid(id);
            p->SetName("Player " + std::to_string(id));
            list->push_back(p);
        }
        return new CGiftShopPopupControllerAbstract(200, nullptr, list, mode, nullptr);
    }
    // Until the purchase's reply has been handled: its success popup or the store is up.
    bool UntilReplied()
    {
        // Only an increase over the count at entry ends the wait, since an older store may still
        // be queued. The call must therefore follow the request directly: a store queued before it
        // is not noticed.
        const size_t stores = Queued<CStorePopupControllerAbstract>().size();
        return Pump([stores] {
            // A success popup left from an earlier purchase would end the wait at once, which is
            // why the tests call CloseAll() between two purchases.
            for (const std::string& m : Messages())
                if (m == "Purchase Successful")
                    return true;
            return Queued<CStorePopupControllerAbstract>().size() > stores;
        });
    }
};

// The rows sit on both sides of each limit. kTeddy costs 1000 chips a receiver, so three need 3000
// and 2999 is refused; kStar costs 50 gold, so two need 100 and 99 is refused. A gift without a
// positive price is refused on the gold side however much gold the user has.
TEST_F(GiftPurchase, WhatTheUserCanPayDecidesBetweenTheRequestAndTheStoreOnTheRightTab)
{
    const long long a = NewPlayer("A");
    const long long b = NewPlayer("B");
    const long long c = NewPlayer("C");
    struct Case
    {
        const char* name;
        int item;
        std::vector<long long> receivers;
        // Frozen chips are taken off before the comparison: 1500 - 501 = 999, one short of the
        // price of 1000.
        long long chips, frozen, gold;
        int storeTab; // 0: the request goes out
    } cases[] = {
        {"chips exactly the price", gifttest::kTeddy, {a}, 1000, 0, 0, 0},
        {"chips exactly three prices", gifttest::kTeddy, {a, b, c}, 3000, 0, 0, 0},
        {"one chip short for three", gifttest::kTeddy, {a, b, c}, 2999, 0, 0, 1},
        {"frozen chips are not spendable", gifttest::kTeddy, {a}, 1500, 501, 0, 1},
        {"gold price when there is no chip price", gifttest::kStar, {a, b}, 100000, 0, 100, 0},
        {"gold short for two", gifttest::kStar, {a, b}, 100000, 0, 99, 2},
        {"no positive price is a gold refusal", gifttest::kGhost, {a}, 100000, 0, 100000, 2},
        {"an id the static data lacks is priced at nothing", gifttest::kMissing, {a}, 100000, 0, 100000, 2},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        SetBalance(k.chips, k.gold);
        // Set for every row, or the 501 frozen chips of one row would carry over into those after
        // it.
        SetFrozenChips(k.frozen);
        s_api->clearSeen();
        Poco::AutoPtr<CGiftShopPopupControllerAbstract> shop = Shop(k.receivers);
        // The new store is counted against this number and not against zero, so one left queued by
        // an earlier row does not matter.
        const size_t storesBefore = Queued<CStorePopupControllerAbstract>().size();
        shop->SendGiftAction(k.item, k.receivers);
        if (k.storeTab == 0)
        {
            // The overlay is already up when SendGiftAction() returns, before any frame has run,
            // and it is gone once the reply has been handled.
            EXPECT_EQ(Overlays(), 1);
            ASSERT_TRUE(UntilReplied());
            EXPECT_EQ(Overlays(), 0);
            EXPECT_EQ(Sent("item/gift"), 1);
            EXPECT_EQ(Queued<CStorePopupControllerAbstract>().size(), storesBefore);
        }
        else
        {
            auto stores = Queued<CStorePopupControllerAbstract>();
            ASSERT_EQ(stores.size(), storesBefore + 1);
            EXPECT_EQ(static_cast<int>(stores.back()->GetTab()), k.storeTab);
            EXPECT_EQ(stores.back()->GetReason(),
                      k.storeTab == 1 ? "You don't have enough chips!" : "You don't have enough golds!");
            // The client refuses by itself here: even after time for a request to go out, the
            // server has seen none.
            Advance(0.1);
            EXPECT_EQ(Sent("item/gift"), 0);
        }
        CloseAll();
    }
}

// The user buys for three, himself included: 10000 - 3 * 1000 = 7000 chips. His own gift is
// charged and left waiting like the others.
TEST_F(GiftPurchase, APurchaseChargesTheUserPerReceiverAndLeavesEachReceiverAGift)
{
    const long long a = NewPlayer("A");
    const long long b = NewPlayer("B");
    SetWaiting(a, {});
    SetWaiting(b, {});
    SetWaiting(pid, {});
    SetBalance(10000, 100);
    Poco::AutoPtr<CGiftShopPopupControllerAbstract> shop = Shop({pid, a, b}, 2);
    shop->SendGiftAction(gifttest::kTeddy, {pid, a, b});
    ASSERT_TRUE(UntilReplied());
    EXPECT_EQ(ServerChips(pid), 7000);
    EXPECT_EQ(Waiting(pid), std::vector<int>{gifttest::kTeddy});
    EXPECT_EQ(Waiting(a), std::vector<int>{gifttest::kTeddy});
    EXPECT_EQ(Waiting(b), std::vector<int>{gifttest::kTeddy});
    // The reply's user record refreshes the user's balance.
    EXPECT_EQ(s_core->GetAccountManager()->GetCurrentUser()->GetChip(), 7000);
    // All three receivers travel in one request; there is not one request per player.
    auto fields = SentFields("item/gift");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]["iid"], std::to_string(gifttest::kTeddy));
    Advance(0.5);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Purchase Successful"});

    // Gold, for one.
    CloseAll();
    // The shop was built for three players, but the list given to SendGiftAction() decides who is
    // paid for: one kStar takes 50 of the 100 gold.
    shop->SendGiftAction(gifttest::kStar, {a});
    ASSERT_TRUE(UntilReplied());
    EXPECT_EQ(ServerGold(pid), 50);
    // The new gift goes behind the one already waiting, so the list keeps the order of purchase.
    EXPECT_EQ(Waiting(a), (std::vector<int>{gifttest::kTeddy, gifttest::kStar}));
}

// The count must stay at the test's one reference, both while the success popup is up and after it
// has closed. A counted hold by the popup would show as 2, and with an OK that never comes there
// would be no press to release it.
TEST_F(GiftPurchase, ASuccessPopupClosedWithoutItsOkLetsTheShopGo)
{
    const long long a = NewPlayer("A");
    SetWaiting(a, {});
    SetBalance(10000, 0);
    Poco::AutoPtr<CGiftShopPopupControllerAbstract> shop = Shop({a});
    shop->SendGiftAction(gifttest::kTeddy, {a});
    ASSERT_TRUE(UntilReplied());
    Advance(0.5);
    ASSERT_EQ(Messages(), std::vector<std::string>{"Purchase Successful"});
    EXPECT_EQ(shop->referenceCount(), 1) << "the success popup does not hold the shop";
    // Closed by the screen rather than by its OK; the shop is its owner's alone, and once that
    // lets go the popup's OK would reach nobody.
    CloseAll();
    EXPECT_EQ(shop->referenceCount(), 1);
}

// The client's own check passes on 5000 chips and the request goes out; the server then finds 10
// chips against a price of 1000. The store therefore comes from the reply and not from the check
// before sending.
TEST_F(GiftPurchase, TheServersRefusalShowsTheStoreAndNoSuccess)
{
    const long long a = NewPlayer("A");
    SetWaiting(a, {});
    // The client believes in more chips than the server holds.
    SetBalance(5000, 0);
    {
        // The world is changed under its own mutex because the server side uses it too. The inner
        // block ends the lock before the request is sent, as holding it longer could keep the
        // answer from being made.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_api->world().findByPid(pid)->chips = 10;
    }
    Poco::AutoPtr<CGiftShopPopupControllerAbstract> shop = Shop({a});
    shop->SendGiftAction(gifttest::kTeddy, {a});
    ASSERT_TRUE(UntilReplied());
    auto stores = Queued<CStorePopupControllerAbstract>();
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(static_cast<int>(stores[0]->GetTab()), 1);
    EXPECT_TRUE(Messages().empty() || Messages() != std::vector<std::string>{"Purchase Successful"});
    // A refused purchase must leave nothing behind for the receiver.
    EXPECT_TRUE(Waiting(a).empty());
}

TEST_F(GiftPurchase, AGiftForSeveralIsPostedToTheWallAtMostOnceInSixHoursAndOnlyWhenConnected)
{
    jvmharness::StandInScript fb("org/qvframework/qvfacebook/QVFBCpp2Java");
    fb.Reset();
    long long now = 1800000000;
    // The lambda refers to the local variable, so adding to now moves the manager's clock without
    // waiting.
    s_core->GetFbManager()->SetClock([&now] { return now; });
    // With zero as the time of the last post, six hours have long passed and the first step that
    // qualifies can post.
    s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_LAST_AUTO_FEED_TS, 0);
    const long long a = NewPlayer("A");
    const long long b = NewPlayer("B");
    // Enough for all steps: one purchase for one receiver and five for three cost 1000 + 5 * 3000
    // = 16000 chips.
    SetBalance(1000000, 0);

    // Counted from the first post, the steps fall at 60, 21600 and 21601 seconds. At exactly 21600
    // nothing is posted, so more than six hours must have passed. The purchases in between do not
    // restart the period, or the one at 21601 would be held back too. The last step waits a whole
    // day, which leaves the missing connection as its only obstacle.
    struct Step
    {
        const char* name;
        bool connected;
        long long advance;
        std::vector<long long> receivers;
        int posts; // posts so far
    } steps[] = {
        {"one receiver: no post", true, 0, {a}, 0},
        {"three receivers, connected: posted", true, 0, {pid, a, b}, 1},
        {"again at once: within six hours", true, 60, {pid, a, b}, 1},
        {"exactly six hours after: still within", true, 21600 - 60, {pid, a, b}, 1},
        {"a second later: posted again", true, 1, {pid, a, b}, 2},
        {"not connected: nothing", false, 86400, {pid, a, b}, 2},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        now += s.advance;
        fb.Set("getActiveSessionState", s.connected ? "3" : "0");
        fb.Set("getAccessToken", s.connected ? "a-session-token" : "");
        Poco::AutoPtr<CGiftShopPopupControllerAbstract> shop = Shop(s.receivers, 2);
        shop->SendGiftAction(gifttest::kTeddy, s.receivers);
        ASSERT_TRUE(UntilReplied());
        // The calls add up over the steps, since the script is not reset between them; an
        // unchanged number means that this step posted nothing.
        EXPECT_EQ(fb.Calls("postWithGraphPath"), s.posts);
        CloseAll();
    }
    std::string posted;
    // The arguments of the latest post are joined into one text, so the search does not depend on
    // which of them carries the message; a failure prints the whole.
    for (const std::string& arg : fb.LastArgs("postWithGraphPath"))
        posted += arg + "|";
    EXPECT_NE(posted.find("This ones on me!"), std::string::npos) << posted;
    EXPECT_NE(posted.find("I just bought Teddy for the entire table"), std::string::npos) << posted;
    // The bridge has to be idle before the reset, so that no late call is recorded after it.
    EXPECT_TRUE(fb.AwaitIdle());
    fb.Reset();
    // Real time is put back because the clock set above refers to a variable that ends with this
    // test.
    s_core->GetFbManager()->SetClock([] { return static_cast<long long>(Poco::Timestamp().epochTime()); });
}

} // namespace
