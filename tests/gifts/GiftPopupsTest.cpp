// The gift for the whole table and the gift-received popup: their views, the purchases they start
// and how they close.
#include "GiftFixture.h"

#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/controller/gift/CGiftForTablePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CGiftReceivedPopupControllerAbstract.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/gift/CGiftForTablePopupAbstract.h"
#include "QVTemplate/ui/gift/CGiftReceivedPopupAbstract.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Sprite.h"
#include "engine/media/Texture2D.h"

namespace
{

using QVTemplate::controller::CGiftForTablePopupControllerAbstract;
using QVTemplate::controller::CGiftReceivedPopupControllerAbstract;
using QVTemplate::controller::CStorePopupControllerAbstract;
using QVTemplate::ui::CGiftForTablePopupAbstract;
using QVTemplate::ui::CGiftReceivedPopupAbstract;
using gifttest::GiftTest;

// Both popups go through the same controller queue and are then looked up in the running scene.
// That separates two questions the tests ask: whether a popup has left the scene, and who still
// holds its controller.
class GiftPopups : public GiftTest
{
protected:
    // Builds one bare player per id, carrying only the pid, and queues a controller for the item.
    // The caller receives a reference of its own, so the controller outlives the queue's hold and
    // GetPopup() can still be asked after the popup has closed.
    Poco::AutoPtr<CGiftForTablePopupControllerAbstract> ForTable(int itemId, const std::vector<long long>& players)
    {
        CGiftForTablePopupControllerAbstract::PlayerList list(new std::vector<QVTemplate::storage::CPlayerPtr>());
        for (long long id : players)
        {
            QVTemplate::storage::CPlayerPtr p(new QVTemplate::storage::CPlayer());
            p->SetPid(id);
            list->push_back(p);
        }
        Poco::AutoPtr<CGiftForTablePopupControllerAbstract> c(new CGiftForTablePopupControllerAbstract(
            s_core->GetGiftManager()->GetItemByItemId(itemId), list, nullptr));
        // A Poco AutoPtr takes over a raw pointer without counting it; the second argument true
        // makes it add a reference. Without it the queue and c would both release the same single
        // reference, and the controller would be destroyed while still in use.
        QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
            Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(c.get(), true),
            new QVTemplate::storage::CBaseInfo(), true);
        // Callers read GetPopup() as soon as this helper returns, so the time the popup needs to
        // come up is spent here.
        Advance(0.5);
        return c;
    }
    // Calls the popup's handler directly with a throwaway item, so no touch travels through the
    // scene. The tag is set on the item and passed as the event too, so the two agree; 1001 is the
    // tag that starts a purchase.
    static void PressBuy(CGiftForTablePopupAbstract* popup, int tag = 1001)
    {
        auto* item = QVTemplate::ui::CMenuItemImage::create();
        item->setTag(tag);
        popup->OnButtonPressed(item, static_cast<unsigned>(tag));
    }
    static std::vector<CGiftForTablePopupAbstract*> ForTablePopups()
    {
        return engine::NodeFinder::allOf<CGiftForTablePopupAbstract>(Running());
    }
    static std::vector<CGiftReceivedPopupAbstract*> ReceivedPopups()
    {
        return engine::NodeFinder::allOf<CGiftReceivedPopupAbstract>(Running());
    }
};

// Three receivers at 5000 chips each: 20000 - 3 * 5000 leaves the 5000 checked on the server. The
// user is one of the receivers and pays for that share as well.
TEST_F(GiftPopups, TheTableGiftShowsItsPictureAndNameAndBuysForEveryone)
{
    const long long a = NewPlayer("A");
    const long long b = NewPlayer("B");
    // The waiting lists are emptied first because the checks below compare whole lists; a gift
    // left from before would show up as an extra entry.
    SetWaiting(a, {});
    SetWaiting(b, {});
    SetWaiting(pid, {});
    SetBalance(20000, 0);
    Poco::AutoPtr<CGiftForTablePopupControllerAbstract> c = ForTable(gifttest::kLantern, {pid, a, b});
    ASSERT_NE(c->GetPopup(), nullptr);
    EXPECT_EQ(c->GetPopup()->GetGiftNameLabel()->getString(), "Lantern");
    ASSERT_NE(c->GetPopup()->GetGiftSprite()->getTexture(), nullptr);
    // The key is searched rather than compared, so a directory in front of the media path does not
    // matter.
    EXPECT_NE(c->GetPopup()->GetGiftSprite()->getTexture()->getKey().find("media/BJCommon/common/gift/16/16_1.png"),
              std::string::npos);

    PressBuy(c->GetPopup(), 1000); // another tag does nothing
    EXPECT_EQ(Overlays(), 0);
    PressBuy(c->GetPopup());
    // The overlay covers the screen while a request is under way, so the server's ledger is read
    // only after it has gone.
    ASSERT_TRUE(Pump([this] { return Overlays() == 0; }));
    EXPECT_EQ(ServerChips(pid), 5000);
    EXPECT_EQ(Waiting(a), std::vector<int>{gifttest::kLantern});
    EXPECT_EQ(Waiting(b), std::vector<int>{gifttest::kLantern});
    Advance(0.5);
    // The success popup's OK closes the table gift as well.
    ASSERT_TRUE(PressOk("Purchase Successful"));
    Advance(0.5);
    EXPECT_TRUE(ForTablePopups().empty());
    // The test's own reference keeps the controller alive here, so this reads a live object that
    // has let go of its popup.
    EXPECT_EQ(c->GetPopup(), nullptr);
}

// At 5000 chips a head four receivers cost 20000, so 19999 is the highest balance that must still
// be refused.
TEST_F(GiftPopups, TheTableGiftStaysOpenWhenTheUserCannotPay)
{
    SetBalance(19999, 0);
    Poco::AutoPtr<CGiftForTablePopupControllerAbstract> c =
        ForTable(gifttest::kLantern, {pid, NewPlayer("A"), NewPlayer("B"), NewPlayer("C")});
    ASSERT_NE(c->GetPopup(), nullptr);
    PressBuy(c->GetPopup());
    // The refusal is decided within the press itself: the store is queued before another frame has
    // run. Tab 1 goes with a shortage of chips, tab 2 with one of gold.
    auto stores = Queued<CStorePopupControllerAbstract>();
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(static_cast<int>(stores[0]->GetTab()), 1);
    // Time passes before the requests are counted, so one started by the press would have had its
    // chance to arrive.
    Advance(0.5);
    EXPECT_EQ(Sent("item/gift"), 0);
    EXPECT_EQ(ForTablePopups().size(), 1u);
}

// Two receivers cost 10000 of the 20000 chips, so the purchase succeeds and its success popup is
// up when the offer closes underneath it.
TEST_F(GiftPopups, ClosingTheTableGiftBeforeTheSuccessOkOrTwiceChangesNothingMore)
{
    const long long a = NewPlayer("A");
    SetBalance(20000, 0);
    Poco::AutoPtr<CGiftForTablePopupControllerAbstract> c = ForTable(gifttest::kLantern, {pid, a});
    PressBuy(c->GetPopup());
    ASSERT_TRUE(Pump([this] { return Overlays() == 0; }));
    Advance(0.5);
    // The table moves on and closes the offer while the success popup is up; the table then lets
    // go of its controller, and the queue has already dropped it.
    c->ClosePopup();
    c->ClosePopup();
    // The count shows that both calls reached the controller; the checks after it show that the
    // second had no further effect.
    EXPECT_EQ(c->GetCloseCalls(), 2);
    Advance(0.5);
    EXPECT_TRUE(ForTablePopups().empty());
    c = nullptr;
    // The controller is gone: its success popup's OK reaches nobody and closes nothing else.
    ASSERT_TRUE(PressOk("Purchase Successful"));
    Advance(0.5);
    // An empty list means that OK still took down the success popup itself, although the
    // controller that opened it is gone.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(GiftPopups, ASuccessPopupClosedWithoutItsOkLetsTheTableGiftGo)
{
    SetBalance(20000, 0);
    Poco::AutoPtr<CGiftForTablePopupControllerAbstract> c =
        ForTable(gifttest::kLantern, {pid, NewPlayer("A")});
    PressBuy(c->GetPopup());
    ASSERT_TRUE(Pump([this] { return Overlays() == 0; }));
    Advance(0.5);
    ASSERT_EQ(Messages(), std::vector<std::string>{"Purchase Successful"});
    // The offer closes first, then the success popup without its OK: the queue drops the
    // offer's controller at that second close, and nothing else holds it.
    c->ClosePopup();
    Advance(0.5);
    CloseAll();
    EXPECT_TRUE(Messages().empty());
    // The one reference is the test's own c. A higher count would mean that the queue or the
    // success popup still held the controller after both popups had closed.
    EXPECT_EQ(c->referenceCount(), 1);
}

TEST_F(GiftPopups, TheGiftReceivedPopupShowsTheGiftTheSenderAndTheMessage)
{
    Poco::AutoPtr<CGiftReceivedPopupControllerAbstract> c(
        new CGiftReceivedPopupControllerAbstract(gifttest::kTeddy, NewPlayer("Sender"), "1234567", "Enjoy!"));
    QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
        Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(c.get(), true),
        new QVTemplate::storage::CBaseInfo(), true);
    Advance(0.5);
    ASSERT_NE(c->GetPopup(), nullptr);
    EXPECT_EQ(c->GetPopup()->GetMessageLabel()->getString(), "Enjoy!");
    EXPECT_EQ(c->GetPopup()->GetTitleLabel()->getString(), "Gift received");
    ASSERT_NE(c->GetPopup()->GetGiftSprite()->getTexture(), nullptr);
    EXPECT_NE(c->GetPopup()->GetGiftSprite()->getTexture()->getKey().find("media/BJCommon/common/gift/11/11_1.png"),
              std::string::npos);
}

// kTeddy costs 1000 chips, so a balance of 1000 passes and 999 does not. kStar is priced in gold,
// of which the user has none here, so 100000 chips do not help.
TEST_F(GiftPopups, SendingBackClosesAtOnceAndTheReplyIsStillHandled)
{
    const long long sender = NewPlayer("Sender");
    // Emptied once, before the loop: a single row gets as far as sending, so the sender's list
    // must hold one gift afterwards.
    SetWaiting(sender, {});
    struct Case
    {
        const char* name;
        long long item;
        long long sender;
        long long chips;
        bool sent;
        // With 0 no store may open; the rows without an item or a sender neither send nor lead to
        // a store.
        int storeTab;
    } cases[] = {
        {"no item", 0, sender, 10000, false, 0},
        {"no sender", gifttest::kTeddy, 0, 10000, false, 0},
        {"exactly the price", gifttest::kTeddy, sender, 1000, true, 0},
        {"a chip short", gifttest::kTeddy, sender, 999, false, 1},
        {"gold short", gifttest::kStar, sender, 100000, false, 2},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        SetBalance(k.chips, 0);
        s_api->clearSeen();
        // A plain pointer, whose one reference passes to the queue, unlike in ForTable(). The
        // controller may be gone once its popup closes, so nothing touches c after the AddPopup()
        // call.
        CGiftReceivedPopupControllerAbstract* c =
            new CGiftReceivedPopupControllerAbstract(k.item, k.sender, "", "A gift for you");
        // Only the queue holds the controller, as in the game.
        QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
            Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(c), new QVTemplate::storage::CBaseInfo(), true);
        Advance(0.5);
        ASSERT_EQ(ReceivedPopups().size(), 1u);
        CGiftReceivedPopupAbstract* popup = ReceivedPopups()[0];
        popup->OnButtonPressed(popup->GetSendBackBtn(), 1001);
        Advance(0.5);
        // The popup closes on the press in every row, even where nothing is bought, so the success
        // popup of the sent row must not depend on it.
        EXPECT_TRUE(ReceivedPopups().empty());
        if (k.sent)
        {
            ASSERT_TRUE(Pump([] { return Messages() == std::vector<std::string>{"Purchase Successful"}; }));
            EXPECT_EQ(Overlays(), 0);
            EXPECT_EQ(Sent("item/gift"), 1);
            EXPECT_EQ(Waiting(sender), std::vector<int>{gifttest::kTeddy});
            // A second look after another half second would catch a success popup that is shown
            // twice.
            Advance(0.5);
            EXPECT_EQ(Messages(), std::vector<std::string>{"Purchase Successful"});
        }
        else
        {
            EXPECT_EQ(Sent("item/gift"), 0);
            auto stores = Queued<CStorePopupControllerAbstract>();
            if (k.storeTab == 0)
                EXPECT_TRUE(stores.empty());
            else
            {
                ASSERT_EQ(stores.size(), 1u);
                EXPECT_EQ(static_cast<int>(stores[0]->GetTab()), k.storeTab);
            }
        }
        // Takes the stores down too, so the next row can expect exactly one store or none.
        CloseAll();
    }
}

} // namespace
