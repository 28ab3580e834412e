// The store frame: tab layers made on first show and kept, the reason given to the first one
// only, the tab buttons, and the shop's product-list and purchase results reaching the shown tab.
#include "popups/PopupTest.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/controller/IIAPControlHandler.h"
#include "QVTemplate/controller/popup/CNotEnoughMoneyPopupController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "QVTemplate/ui/IIAPViewHandler.h"

#include <string>
#include <vector>

using namespace QVTemplate;
using controller::CStorePopupControllerAbstract;
using ui::CStorePopupAbstract;

namespace {

// Runs the store popup with recording layers in place of its real tabs, so a test can see which
// layers the frame made, what it handed them and when it called them. The fixture swaps the two
// static creation hooks, each hook call adds a layer to s_made, and a test then acts through the
// pointers that layer was given, as a tab would. s_made holds bare pointers that keep nothing
// alive, so it is emptied before each new store opens.
const char* const kSmall = "bj.chips.small";

// A tab layer as the store tabs are: it keeps what the frame made it with and counts what the
// frame asks of it.
class CRecordingTab : public ui::CBaseLayer, public ui::IIAPViewHandler
{
public:
    void ReLoadProductList() override { ++reloads; }
    // Keeps every record it is handed, so a test can check both how often the frame called and
    // which object it passed.
    void UpdateUserInfo(storage::CUserPtr user) override { users.push_back(user); }

    // Presses the tab's own tab button with this tag.
    void PressTabButton(int tag)
    {
        // The press goes straight to the listener that MakeTab() stored, so this works only on a
        // layer made through a hook.
        engine::Node* button = engine::Node::create();
        button->setTag(tag);
        listener->OnButtonPressed(button, 0);
    }

    int tab = 0;
    std::string reason;
    // This and the next pointer lead back to the store's controller and are not owned, so they are
    // good only as long as that controller lives.
    controller::IStandardViewEvent* listener = nullptr;
    controller::IIAPControlHandler* purchases = nullptr;
    storage::CAccountInfoPtr account;
    int reloads = 0;
    std::vector<storage::CUserPtr> users;
};

// In order of creation: entry 0 is the tab the store opened on, entry 1 the one made by the first
// switch.
std::vector<CRecordingTab*> s_made;

// The hook's signature has no tab argument, so the tab number is fixed at compile time, giving one
// plain function per tab whose address fits the hook. The product and promo lists are left unnamed
// because the recording layer does not use them.
template <int Tab>
ui::CBaseLayer* MakeTab(controller::IStandardViewEvent* listener, controller::IIAPControlHandler* purchases,
                        CStorePopupAbstract::CProductInfoPtr, CStorePopupAbstract::CPromoListPtr,
                        storage::CAccountInfoPtr account, std::string reason)
{
    CRecordingTab* tab = ui::CBaseLayer::MakeLayer<CRecordingTab>();
    tab->tab = Tab;
    tab->reason = reason;
    tab->listener = listener;
    tab->purchases = purchases;
    tab->account = account;
    s_made.push_back(tab);
    return tab;
}

// Installs the recording hooks for each test. The hooks are static members of the popup class, so
// they would stay in force for later tests if they were not put back.
class StorePopupTest : public popuptest::ShopPopupTest
{
protected:
    void SetUp() override
    {
        ShopPopupTest::SetUp();
        s_made.clear();
        // The current hooks are saved before they are replaced; the other way round, TearDown()
        // would restore the recording ones.
        m_chips = CStorePopupAbstract::s_fpCreateBuyChipsLayer;
        m_gold = CStorePopupAbstract::s_fpCreateBuyGoldLayer;
        CStorePopupAbstract::s_fpCreateBuyChipsLayer = &MakeTab<CStorePopupAbstract::eSTORE_TAB_CHIPS>;
        CStorePopupAbstract::s_fpCreateBuyGoldLayer = &MakeTab<CStorePopupAbstract::eSTORE_TAB_GOLD>;
    }
    void TearDown() override
    {
        // The base class finishes first, so the real hooks return only after its teardown. The
        // list of layers is emptied last.
        ShopPopupTest::TearDown();
        CStorePopupAbstract::s_fpCreateBuyChipsLayer = m_chips;
        CStorePopupAbstract::s_fpCreateBuyGoldLayer = m_gold;
        s_made.clear();
    }

    // The hooks found by SetUp(), held for the length of one test.
    CStorePopupAbstract::FpCreateTabLayer m_chips = nullptr;
    CStorePopupAbstract::FpCreateTabLayer m_gold = nullptr;

    // Opens the store on the given tab and lets it settle. The caller keeps the returned pointer,
    // which the tab layers refer back to.
    Poco::AutoPtr<CStorePopupControllerAbstract> OpenStore(CStorePopupAbstract::EStorePopupTab tab,
                                                           const std::string& reason)
    {
        Poco::AutoPtr<CStorePopupControllerAbstract> store = new CStorePopupControllerAbstract(tab, reason);
        Queue(store.get());
        Settle();
        return store;
    }
    static int ButtonSounds()
    {
        int n = 0;
        // Counts over the whole list of effects, so a test compares it with a count taken earlier.
        for (const std::string& e : Effects())
            n += e == popuptest::kButtonSound;
        return n;
    }
};

} // namespace

TEST_F(StorePopupTest, TabsAreMadeOnFirstShowAndKeptAndOnlyTheFirstHearsTheReason)
{
    struct Case
    {
        const char* name;
        CStorePopupAbstract::EStorePopupTab first;
        int otherTag;
        int backTag;
    };
    // Tag 500 shows the gold tab and 501 the chips tab, so the two cases walk the same path from
    // opposite ends.
    const Case cases[] = {
        {"opened on chips", CStorePopupAbstract::eSTORE_TAB_CHIPS, 500, 501},
        {"opened on gold", CStorePopupAbstract::eSTORE_TAB_GOLD, 501, 500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_made.clear();
        auto store = OpenStore(c.first, "You don't have enough chips!");
        CStorePopupAbstract* view = store->GetPopup();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(s_made.size(), 1u) << "only the tab shown is made";
        CRecordingTab* first = s_made[0];
        EXPECT_EQ(first->tab, c.first);
        EXPECT_EQ(first->reason, "You don't have enough chips!");
        EXPECT_EQ(first->listener, store.get());
        // The controller has several base classes, so this interface may sit at another address
        // than the controller itself. The cast gives the address that the tab should have
        // received.
        EXPECT_EQ(first->purchases, static_cast<controller::IIAPControlHandler*>(store.get()));
        EXPECT_FALSE(first->account.isNull());
        EXPECT_EQ(view->GetCurrentView(), first);

        // Taken once the store is open. The three presses that follow, to the other tab, to the
        // same one and back, account for the 3 added below.
        const int sounds = ButtonSounds();
        first->PressTabButton(c.otherTag);
        ASSERT_EQ(s_made.size(), 2u);
        CRecordingTab* second = s_made[1];
        EXPECT_NE(second->tab, first->tab);
        EXPECT_EQ(second->reason, "") << "the reason is for the first tab only";
        EXPECT_FALSE(first->isVisible());
        EXPECT_TRUE(second->isVisible());
        EXPECT_EQ(view->GetCurrentView(), second);

        // The tab already shown: nothing changes.
        second->PressTabButton(c.otherTag);
        EXPECT_EQ(s_made.size(), 2u);
        EXPECT_TRUE(second->isVisible());

        // Back: the same layer again, none made.
        second->PressTabButton(c.backTag);
        EXPECT_EQ(s_made.size(), 2u);
        EXPECT_TRUE(first->isVisible());
        EXPECT_FALSE(second->isVisible());
        EXPECT_EQ(view->GetCurrentView(), first);
        EXPECT_EQ(ButtonSounds(), sounds + 3) << "every press clicks";

        // Other tags do nothing but click.
        first->PressTabButton(7);
        // Tag 7 belongs to no tab, so the tab the store was opened on, shown again by the step
        // before, has to stay.
        EXPECT_EQ(view->GetCurrentTab(), c.first);

        ASSERT_TRUE(TapNamed("CloseButton"));
        Frames(2);
        EXPECT_EQ(store->GetPopup(), nullptr);
        EXPECT_TRUE(Popups().empty());
    }
}

TEST_F(StorePopupTest, TheShopsResultsReachTheShownTabAndTheOverlayGoes)
{
    auto store = OpenStore(CStorePopupAbstract::eSTORE_TAB_CHIPS, "");
    ASSERT_EQ(s_made.size(), 1u);
    // Both layers have to exist with only gold showing. Otherwise the checks that chips is left
    // alone would prove nothing.
    s_made[0]->PressTabButton(500);
    ASSERT_EQ(s_made.size(), 2u);
    CRecordingTab* chips = s_made[0];
    CRecordingTab* gold = s_made[1];

    // The gold tab refreshes the product list and waits for it.
    gold->purchases->UpdateProductList(true);
    EXPECT_EQ(Overlays(), 1);
    // The overlay is checked after the reload has been seen, as the reply ends both.
    ASSERT_TRUE(Pump([&] { return gold->reloads == 1; }));
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(chips->reloads, 0) << "only the shown tab reloads";

    // A paid purchase: the scene's header and the shown tab's user figures refresh.
    billing.Set("purchase", "pay");
    // Other steps may have refreshed the header already, so only the increase caused by this
    // purchase is compared.
    const int headers = scene->headerRefreshes;
    gold->purchases->BuyProduct(kSmall);
    EXPECT_EQ(Overlays(), 1);
    ASSERT_TRUE(Pump([&] { return !gold->users.empty(); }));
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(scene->headerRefreshes, headers + 1);
    // The wait above ends at the first call; this makes sure there was no second one.
    ASSERT_EQ(gold->users.size(), 1u);
    // A copy with the paid balance, never the shared record the workers write.
    EXPECT_NE(gold->users[0].get(), s_core->GetAccountManager()->GetCurrentUser().get());
    // Compared with a copy taken now, so the figures handed to the tab have to be the balance
    // after the purchase.
    EXPECT_EQ(gold->users[0]->GetGold(), s_core->GetAccountManager()->GetCurrentUserCopy()->GetGold());
    EXPECT_EQ(gold->users[0]->GetChip(), s_core->GetAccountManager()->GetCurrentUserCopy()->GetChip());
    EXPECT_TRUE(chips->users.empty());
    EXPECT_EQ(MessageTitles().size(), 1u) << "the purchase's own result message";
}

// A store without a layer has nobody to pass a product list to, and yet the refresh has to finish
// and remove its overlay.
TEST_F(StorePopupTest, AStoreWithNoTabToShowStillTakesItsOverlayAway)
{
    struct Case
    {
        const char* name;
        int tab;
        bool hooks;
    };
    // The first case asks for a tab number that has no layer, with both hooks in place. The second
    // asks for a valid tab whose hook is null.
    const Case cases[] = {
        {"a tab the store does not have", 3, true},
        {"no tab layers installed", CStorePopupAbstract::eSTORE_TAB_CHIPS, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_made.clear();
        // The hook stays null until TearDown() restores it, which is why this case has to come
        // last.
        if (!c.hooks)
            CStorePopupAbstract::s_fpCreateBuyChipsLayer = nullptr;
        auto store = OpenStore(static_cast<CStorePopupAbstract::EStorePopupTab>(c.tab), "why");
        ASSERT_NE(store->GetPopup(), nullptr) << "an empty frame opens";
        EXPECT_TRUE(s_made.empty());
        EXPECT_EQ(store->GetPopup()->GetCurrentView(), nullptr);
        // Called on the controller itself, since there is no tab layer whose purchases pointer
        // could be used.
        store->UpdateProductList(true);
        // Checked before any frame runs, so the wait on the next line cannot pass merely because
        // the overlay was never put up.
        EXPECT_EQ(Overlays(), 1);
        ASSERT_TRUE(Pump([&] { return Overlays() == 0; }));
        CloseAll();
    }
}

TEST_F(StorePopupTest, TheNotEnoughMoneyMessageLeadsIntoTheStoreFromEitherButton)
{
    // "No" is no way out here: both answers close the message and open the store.
    for (int button : {controller::CGenericPopupController::kYes, controller::CGenericPopupController::kNo})
    {
        SCOPED_TRACE(button);
        s_made.clear();
        Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
        info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
        info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_YES_NO);
        info->SetTitle("Not enough gold");
        // The tab is given when the message is made and is carried along until a button is
        // pressed.
        Poco::AutoPtr<controller::CNotEnoughMoneyPopupController> message =
            new controller::CNotEnoughMoneyPopupController(CStorePopupAbstract::eSTORE_TAB_GOLD);
        // The queue takes the base type, so the info pointer is cast up to it.
        Queue(message.get(), info.cast<storage::CBaseInfo>());
        Settle();
        ASSERT_EQ(MessageTitles(), std::vector<std::string>{"Not enough gold"});
        ASSERT_TRUE(Tap(Tagged(button)));
        Frames(1);
        EXPECT_TRUE(MessageTitles().empty());
        auto stores = PopupsOf<CStorePopupAbstract>();
        ASSERT_EQ(stores.size(), 1u);
        EXPECT_EQ(stores[0]->GetCurrentTab(), CStorePopupAbstract::eSTORE_TAB_GOLD);
        ASSERT_EQ(s_made.size(), 1u);
        // The message has already told the user why, and the store opened from it gets no reason
        // to repeat.
        EXPECT_EQ(s_made[0]->reason, "");
        // The next answer expects exactly one store, so this one has to be closed first.
        CloseAll();
    }
}
