// The purchase mix-in and the upsell popup against the Google Play stand-in and the payment peer.
#include "support/ScreenTest.h"
#include "support/ShopSupport.h"

#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/CBaseIAPController.h"
#include "QVTemplate/controller/CIAPUpsellPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/base/Director.h"
#include "engine/media/SoundEngine.h"
#include "engine/ui/ControlButton.h"
#include "jvmharness/StandInScript.h"
#include "testserver/Payment.h"

#include <string>
#include <vector>

using namespace QVTemplate;
using controller::CBaseIAPController;

namespace {

const char* const kButtonSound = "media/sound/common/Universal_Button.mp3";
const char* const kSmall = "bj.chips.small";
const char* const kLarge = "bj.chips.large";

// A controller that sells, as the store frame does: it removes its own product-list overlay.
class CShopController : public controller::CBaseController, public CBaseIAPController
{
public:
    // Records each result before passing it on to the mix-in. The mix-in removes the overlay of a
    // purchase but leaves that of a product list, so only the latter is removed here; doing it for
    // purchases as well would take away one overlay too many.
    void OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task) override
    {
        completions.push_back(code);
        operations.push_back(operation);
        CBaseIAPController::OnIAPCompleted(code, operation, task);
        if (operation == kOperationProductList)
            RemoveLoading();
    }
    std::vector<int> completions;
    std::vector<int> operations;
};

// A scene whose header refreshes are counted.
class CHeaderScene : public ui::CBaseScene
{
public:
    // Only counts and does not call the base class, so the number shows exactly how often a
    // refresh was asked for.
    void UpdateUserInfo() override { ++headerRefreshes; }
    int headerRefreshes = 0;
};

class PurchaseTest : public screentest::ScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        ScreenTest::SetUpTestSuite();
        // One payment peer serves the whole suite; SetUp resets its state so that tests do not see
        // each other's requests.
        s_paymentPeer = new screentest::PaymentPeer();
        s_payment = &s_paymentPeer->payment();
    }
    static void TearDownTestSuite()
    {
        delete s_paymentPeer;
        s_paymentPeer = nullptr;
        ScreenTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The tests compare absolute call counts, such as Purchases() == 1 after a first buy, so
        // the scripted store is reset before each one.
        billing.Reset();
        billing.Act("forget");
        s_payment->reset();
        // Signed in as the start-up leaves it: the token and the player with the core and the shop.
        screentest::SignInShop(SignIn());
        scene = ui::CBaseScene::MakeScene<CHeaderScene>();
        engine::Director::getInstance()->replaceScene(scene);
        // One frame passes so that the new scene is the running one before a test looks for popups
        // in it.
        Frames(1);
    }
    void TearDown() override
    {
        // Waits for the store's outstanding work first, then closes the popups, so an answer still
        // on its way is not cut off by the tear-down.
        EXPECT_TRUE(billing.AwaitIdle());
        // Messages() returns a list of its own, so closing a popup, which takes it out of the
        // scene, does not disturb this loop.
        for (ui::CGenericPopup* popup : Messages())
            popup->Close();
        ScreenTest::TearDown();
    }

    // The message popups on screen, oldest first.
    static std::vector<ui::CGenericPopup*> Messages()
    {
        std::vector<ui::CGenericPopup*> found;
        // Only direct children of the running scene are searched; the order of the result is the
        // order of the children.
        for (engine::Node* child : Running()->getChildren())
            if (auto* popup = dynamic_cast<ui::CGenericPopup*>(child))
                found.push_back(popup);
        return found;
    }
    static std::string MessageText(ui::CGenericPopup* p) { return p->GetMessageLabel()->getString(); }
    static std::string OkText(ui::CGenericPopup* p) { return p->GetOkButton()->GetNormalLabel()->getString(); }
    // A count and not a flag: two purchases at once put up two overlays, and each has to be taken
    // away separately.
    int Overlays() { return scene->GetLoadingCount(); }
    int Purchases() { return billing.Calls("purchase"); }

    static screentest::PaymentPeer* s_paymentPeer;
    static testserver::Payment* s_payment;
    // An ordinary member, so each test gets a new one, while the payment peer above is shared by
    // the suite.
    jvmharness::StandInScript billing{"org/qvframework/qvshop/googleplay/QVShopGooglePlayCpp2Java"};
    CHeaderScene* scene = nullptr;
};
screentest::PaymentPeer* PurchaseTest::s_paymentPeer = nullptr;
testserver::Payment* PurchaseTest::s_payment = nullptr;

} // namespace

TEST_F(PurchaseTest, EachOutcomeShowsItsMessageAndTakesTheOverlayAway)
{
    struct Case
    {
        const char* name;
        const char* script; // the store's answer to the purchase
        int code;
        const char* message;
        const char* ok;
    };
    const Case cases[] = {
        {"paid", "pay", 0, "Payment successful, thank you for your purchase.", "Continue"},
        {"refused by the store", "refuse", -1, "Payment failed, please try again.", "Close"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The answer is set before BuyProduct, because the store may be asked as soon as the
        // purchase starts.
        billing.Set("purchase", c.script);
        // A new controller for each row, so completions starts empty and the comparison with a
        // single code holds.
        Poco::AutoPtr<CShopController> shop = new CShopController();
        shop->BuyProduct(kSmall);
        // Checked before any Pump, so BuyProduct itself must put the overlay up, without waiting
        // for the store.
        EXPECT_EQ(Overlays(), 1);
        ASSERT_TRUE(Pump([&] { return !shop->completions.empty(); }));
        EXPECT_EQ(shop->completions, std::vector<int>{c.code});
        // Purchases complete with operation 35, product lists with 34; OnIAPCompleted tells them
        // apart by this number.
        EXPECT_EQ(shop->operations, std::vector<int>{35});
        EXPECT_EQ(Overlays(), 0);
        auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(MessageText(shown[0]), c.message);
        EXPECT_EQ(OkText(shown[0]), c.ok);
        EXPECT_EQ(shown[0]->GetTitleLabel()->getString(), "");
        EXPECT_TRUE(shown[0]->GetConfirmMenu()->isVisible()) << "one button";
        EXPECT_FALSE(shown[0]->GetDecisionMenu()->isVisible());
        EXPECT_FALSE(shown[0]->GetCloseButton()->isEnabled()) << "no close button";
        ASSERT_TRUE(Tap(shown[0]->GetOkButton())) << "the button only closes it";
        // The next row expects exactly one message, so this one must be gone by then.
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(PurchaseTest, APurchaseTheShopIgnoresShowsNothingAndBothOverlaysGo)
{
    billing.Set("purchase", "never"); // the first purchase waits on the store
    Poco::AutoPtr<CShopController> shop = new CShopController();
    shop->BuyProduct(kSmall);
    // The second purchase is ignored only while the first is running, so the test waits until the
    // first has reached the store.
    ASSERT_TRUE(Pump([&] { return Purchases() == 1; }));
    shop->BuyProduct(kLarge); // ignored while the first runs: -203, reported as -50000
    EXPECT_EQ(Overlays(), 2);
    // The second purchase completes first, since the store has not yet answered the first; that is
    // why its code is at index 0.
    ASSERT_TRUE(Pump([&] { return shop->completions.size() == 1; }));
    EXPECT_EQ(shop->completions[0], CBaseIAPController::kCodeIgnored);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Overlays(), 1) << "the ignored purchase takes its own overlay away";

    // Now the first purchase gets its answer. It completes second, at index 1, and removes the
    // remaining overlay.
    billing.Act("answerPurchase", "refuse");
    ASSERT_TRUE(Pump([&] { return shop->completions.size() == 2; }));
    EXPECT_EQ(shop->completions[1], -1);
    EXPECT_EQ(Overlays(), 0);
    // Two purchases but one message: only the refused one says anything.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(MessageText(Messages()[0]), "Payment failed, please try again.");
}

TEST_F(PurchaseTest, PurchaseHandlerIsRegisteredOnFirstUseAndDroppedWithTheController)
{
    auto messages = s_core->GetMessageManager();
    Poco::AutoPtr<CShopController> idle = new CShopController();
    EXPECT_FALSE(idle->IsIAPHandlerRegistered());
    EXPECT_EQ(messages->GetIAPHandlerRegistration(idle.get()), 0u) << "a controller that never buys is not registered";
    // Asking whether there are products is not enough to register; the calls that do so below are
    // UpdateProductList and BuyProduct.
    idle->HasProduct();
    EXPECT_EQ(messages->GetIAPHandlerRegistration(idle.get()), 0u);

    // A refresh nobody waits for: registered, no overlay, no completion for this controller.
    Poco::AutoPtr<CShopController> quiet = new CShopController();
    // Lists may already have been fetched while signing in, so the test waits for the count to
    // rise above this value instead of for a fixed number.
    const int listsBefore = s_payment->count(testserver::Payment::kProductList);
    quiet->UpdateProductList(false);
    EXPECT_NE(messages->GetIAPHandlerRegistration(quiet.get()), 0u);
    EXPECT_EQ(Overlays(), 0);
    // The list is awaited in two steps, first at the payment peer and then at the store, so the
    // check for no completion is not made too early.
    ASSERT_TRUE(Pump([&] { return s_payment->count(testserver::Payment::kProductList) > listsBefore; }));
    ASSERT_TRUE(Pump([&] { return billing.Calls("listProduct") > 0; }));
    EXPECT_TRUE(billing.AwaitIdle());
    // The result is left unused: this only gives queued completions up to two seconds to be
    // delivered before the check that none reached the controller.
    Pump([] { return task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 2000);
    EXPECT_TRUE(quiet->completions.empty());

    // A refresh the caller waits for: the overlay until the subclass takes it away on 34.
    quiet->UpdateProductList(true);
    EXPECT_EQ(Overlays(), 1);
    ASSERT_TRUE(Pump([&] { return !quiet->completions.empty(); }));
    EXPECT_EQ(quiet->operations, std::vector<int>{34});
    EXPECT_EQ(Overlays(), 0);
    EXPECT_TRUE(Messages().empty()) << "the mix-in says nothing about a product list";

    // A purchase that completes after its controller is gone is dropped.
    billing.Set("purchase", "never");
    // A plain pointer and not an AutoPtr, because the test has to give up its reference at a
    // chosen moment, with the purchase still open.
    CShopController* gone = new CShopController();
    gone->BuyProduct(kSmall);
    ASSERT_TRUE(Pump([&] { return Purchases() == 1; }));
    EXPECT_NE(messages->GetIAPHandlerRegistration(gone), 0u);
    gone->release();
    // From here on the pointer is not followed, only its value is handed over to ask for the
    // registration.
    EXPECT_EQ(messages->GetIAPHandlerRegistration(gone), 0u);
    // The answer comes after the controller has gone. It must find no handler, so no message
    // appears, and nobody takes the overlay away either.
    billing.Act("answerPurchase", "refuse");
    EXPECT_TRUE(billing.AwaitIdle());
    Pump([] { return task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 2000);
    EXPECT_TRUE(Messages().empty());
    scene->RemoveLoading(); // the overlay the gone controller showed stays with the scene
    EXPECT_EQ(Overlays(), 0);
}

TEST_F(PurchaseTest, UpsellBuysThePlanOfTheButtonAndRefreshesTheHeaderAfterASale)
{
    // The buttons pick by position: tag 1000 buys the first id and tag 1001 the second. No tag
    // tried here buys the third.
    Poco::SharedPtr<std::vector<std::string>> ids = new std::vector<std::string>{kSmall, kLarge, "bj.gold.pack"};
    Poco::AutoPtr<controller::CIAPUpsellPopupController> upsell = new controller::CIAPUpsellPopupController(ids);
    controller::CPopupQueueController::GetInstance()->AddPopup(upsell.cast<controller::CBasePopupController>(),
                                                               new storage::CBaseInfo(), true);
    Frames(2);
    ASSERT_NE(upsell->GetPopup(), nullptr);
    EXPECT_TRUE(upsell->GetPopup()->isVisible());
    // A new list changes nothing the buttons buy.
    upsell->updateProductList(new std::vector<std::string>{"other.a", "other.b"});

    struct Case
    {
        int tag;
        const char* script;
        const char* product;
        int headerRefreshes; // after the completion
    };
    // The refresh numbers are running totals for the scene, not per row: the two sales bring 1 and
    // then 2, and the refused purchase leaves it at 2.
    const Case cases[] = {
        {1000, "pay", kSmall, 1},
        {1001, "pay", kLarge, 2},
        {1001, "refuse", kLarge, 2}, // no refresh after a failure
    };
    // The store's call count goes on over the rows, so each row waits for one more than the rows
    // before it.
    int purchases = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        billing.Set("purchase", c.script);
        // Drops the sounds of earlier steps, so the single button sound expected below belongs to
        // this tap.
        engine::SoundEngine::getInstance()->clear();
        // Opening the popup or the row before may have sent events, so only the increase of one is
        // checked.
        const int events = s_analytics->Calls("SendEvent");
        ASSERT_TRUE(Tap(Tagged(c.tag)));
        EXPECT_EQ(Effects(), std::vector<std::string>{kButtonSound});
        EXPECT_EQ(s_analytics->Calls("SendEvent"), events + 1);
        EXPECT_EQ(s_analytics->LastArgs("SendEvent"), (std::vector<std::string>{"Upsell", "Click-upsell-pop", "", "0"}));
        EXPECT_EQ(Overlays(), 1);
        ASSERT_TRUE(Pump([&] { return Purchases() == purchases + 1; }));
        ++purchases;
        // The first argument of the store call is the product id, which shows which entry of the
        // list the button chose.
        EXPECT_EQ(billing.LastArgs("purchase").at(0), c.product);
        ASSERT_TRUE(Pump([&] { return Messages().size() == 1; }));
        EXPECT_EQ(Overlays(), 0);
        EXPECT_EQ(scene->headerRefreshes, c.headerRefreshes);
        EXPECT_NE(upsell->GetPopup(), nullptr) << "buying does not close the upsell";
        // The wait above is for exactly one message, so this one is closed and given a frame
        // before the next row.
        Messages()[0]->Close();
        Frames(1);
    }

    // Any other tag does nothing, not even a sound.
    engine::SoundEngine::getInstance()->clear();
    engine::Node* other = engine::Node::create();
    other->setTag(1002);
    // The handler is called directly with a bare node carrying tag 1002. The list has a third id,
    // yet this tag does not buy it.
    upsell->OnButtonPressed(other, 0);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(Overlays(), 0);

    upsell->GetPopup()->Close();
    Frames(1);
    // After the popup has closed, the controller must no longer hold a pointer to it, although the
    // controller itself is still alive here.
    EXPECT_EQ(upsell->GetPopup(), nullptr);
}

TEST_F(PurchaseTest, AnUpsellViewLeftOnScreenByItsControllerNoLongerCallsIt)
{
    Poco::SharedPtr<std::vector<std::string>> ids = new std::vector<std::string>{kSmall, kLarge};
    Poco::AutoPtr<controller::CIAPUpsellPopupController> upsell =
        new controller::CIAPUpsellPopupController(ids);
    // The popup queue is not involved, so it cannot keep the controller alive past the null
    // assignment below.
    ASSERT_TRUE(upsell->Run(-1, Running(), new storage::CBaseInfo())); // outside the queue
    Frames(2);
    engine::Node* view = upsell->GetPopup();
    ASSERT_NE(view, nullptr);
    // The test's own reference keeps the view usable through the tap and the close, whatever the
    // controller's end does to it; the release at the end gives it back.
    view->retain();
    upsell = nullptr;
    engine::SoundEngine::getInstance()->clear();
    // A press and the close reach nobody: no sound, no purchase, no overlay.
    ASSERT_TRUE(Tap(Tagged(1000)));
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(Purchases(), 0);
    EXPECT_EQ(Overlays(), 0);
    // Closing would normally be reported to the controller as well, so this checks the second way
    // back to it.
    dynamic_cast<ui::CPopupLayer*>(view)->Close();
    Frames(1);
    view->release();
}
