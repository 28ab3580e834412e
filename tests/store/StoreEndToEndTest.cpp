// The store popup with its own chip and gold tabs, the product list from the shop stand-in and
// the payment peer, and a pack bought by touching it.
#include "popups/PopupTest.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/store/CBuyChipsLayerAbstract.h"
#include "QVTemplate/ui/store/CBuyGoldLayerAbstract.h"
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

using namespace QVTemplate;
using controller::CStorePopupControllerAbstract;
using ui::CBuyLayerAbstractBase;
using ui::CBuyLayerCellAbstract;
using ui::CStorePopupAbstract;

namespace {

class StoreEndToEndTest : public popuptest::ShopPopupTest
{
protected:
    void SetUp() override
    {
        ShopPopupTest::SetUp();
        // Nothing known yet: the first tab asks the shop.
        s_core->GetIAPManager()->SetIAPProductInfo(new storage::CIAPProductInfo(new storage::CIAPProductList));
    }
    void TearDown() override
    {
        CloseAll();
        ShopPopupTest::TearDown();
    }
    static std::vector<std::string> Ids(CBuyLayerAbstractBase* tab)
    {
        std::vector<std::string> ids;
        engine::TableView* list = tab ? tab->GetListView() : nullptr;
        const unsigned rows = list ? list->getDataSource()->numberOfCellsInTableView(list) : 0;
        for (unsigned i = 0; i < rows; ++i)
            if (CBuyLayerCellAbstract* cell = CellAt(tab, i))
                ids.push_back(cell->GetIAPProduct()->GetIdentifier());
        return ids;
    }
    // Per cell: gold, chips and tickets of its pack, then the same during an offer.
    static std::vector<std::vector<long long>> Amounts(CBuyLayerAbstractBase* tab)
    {
        std::vector<std::vector<long long>> amounts;
        engine::TableView* list = tab ? tab->GetListView() : nullptr;
        const unsigned rows = list ? list->getDataSource()->numberOfCellsInTableView(list) : 0;
        for (unsigned i = 0; i < rows; ++i)
            if (CBuyLayerCellAbstract* cell = CellAt(tab, i))
            {
                const auto& p = cell->GetIAPProduct();
                amounts.push_back({p->GetGoldAmount(), p->GetChipAmount(), static_cast<long long>(p->GetTicketAmount()),
                                   p->GetNewGoldAmount(), p->GetNewChipAmount(),
                                   static_cast<long long>(p->GetNewTicketAmount())});
            }
        return amounts;
    }
    static CBuyLayerCellAbstract* CellAt(CBuyLayerAbstractBase* tab, unsigned i)
    {
        engine::TableViewCell* cell = tab->GetListView() ? tab->GetListView()->cellAtIndex(i) : nullptr;
        return cell ? dynamic_cast<CBuyLayerCellAbstract*>(cell->getChildByTag(CBuyLayerAbstractBase::kCellLayerTag))
                    : nullptr;
    }
};

} // namespace

TEST_F(StoreEndToEndTest, TheStoreListsTheShopsPacksOnBothTabsAndATouchedPackIsBought)
{
    Poco::AutoPtr<CStorePopupControllerAbstract> store =
        new CStorePopupControllerAbstract(CStorePopupAbstract::eSTORE_TAB_CHIPS, "You don't have enough chips!");
    Queue(store.get());
    Settle();
    CStorePopupAbstract* view = store->GetPopup();
    ASSERT_NE(view, nullptr);
    auto* chips = dynamic_cast<ui::CBuyChipsLayerAbstract*>(view->GetBuyChipsLayer());
    ASSERT_NE(chips, nullptr) << "the store's own chip tab";
    EXPECT_EQ(chips->GetNoticeLabel()->getString(), "You don't have enough chips!");
    EXPECT_EQ(chips->GetListView(), nullptr) << "no list until the shop answers";
    EXPECT_EQ(Overlays(), 1);
    ASSERT_TRUE(Pump([&] { return Overlays() == 0; }));
    EXPECT_EQ(Ids(chips), (std::vector<std::string>{"bj.chips.small", "bj.chips.large"}));
    // The packs behind the cells give what the payment peer's list says they give.
    EXPECT_EQ(Amounts(chips), (std::vector<std::vector<long long>>{{0, 100000, 0, 0, 120000, 0},
                                                                   {0, 600000, 0, 0, 720000, 0}}));

    // To gold and back through the tabs' own buttons.
    Frames(1);
    ASSERT_TRUE(Tap(engine::NodeFinder::byTag(chips, 500)));
    auto* gold = dynamic_cast<ui::CBuyGoldLayerAbstract*>(view->GetBuyGoldLayer());
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(view->GetCurrentTab(), CStorePopupAbstract::eSTORE_TAB_GOLD);
    EXPECT_EQ(Ids(gold), std::vector<std::string>{"bj.gold.pack"}) << "products known: the list at once";
    EXPECT_EQ(Amounts(gold), (std::vector<std::vector<long long>>{{50, 0, 0, 60, 0, 0}}));
    EXPECT_EQ(gold->GetNoticeLabel()->getString(), "");
    Frames(1);
    ASSERT_TRUE(Tap(engine::NodeFinder::byTag(gold, 501)));
    EXPECT_EQ(view->GetCurrentTab(), CStorePopupAbstract::eSTORE_TAB_CHIPS);
    EXPECT_EQ(view->GetBuyChipsLayer(), chips) << "the same tab again";
    ASSERT_TRUE(billing.AwaitIdle());
    Pump([&] { return Overlays() == 0; });

    // A touched pack is bought at once through the shop.
    billing.Set("purchase", "pay");
    Frames(2);
    engine::TableView* list = chips->GetListView();
    ASSERT_NE(list, nullptr);
    const engine::Size size = list->getDataSource()->cellSizeForTable(list);
    engine::Director::getInstance()->getTouchDispatcher()->tap(
        list->cellAtIndex(1)->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
    EXPECT_EQ(CellAt(chips, 1)->GetState(), ui::CTableCellLayer::eSTATE_SELECTED);
    ASSERT_TRUE(Pump([&] { return billing.Calls("purchase") == 1; }));
    EXPECT_EQ(billing.LastArgs("purchase").at(0), "bj.chips.large");
    ASSERT_TRUE(Pump([&] { return !MessageTitles().empty() && Overlays() == 0; }));
    EXPECT_EQ(CellAt(chips, 1)->GetState(), ui::CTableCellLayer::eSTATE_NORMAL);
}

// The server pays the pack, but the account read after it is refused once (or its answer is
// lost): the app reads the account again, so the chips shown are the server's.
TEST_F(StoreEndToEndTest, APaidPackWhoseAccountReadFailsOnceEndsWithTheServersChips)
{
    typedef testserver::GameApi::Misbehaviour M;
    // The payment peer's credit reaches the game server's account, as the game's own server does.
    const long long buyer = pid;
    struct Credit
    {
        explicit Credit(long long player)
        {
            s_paymentPeer->payment().onCredit([player](const std::string&, const Json::Value&) {
                std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
                s_api->world().findByPid(player)->chips += 100000;
            });
        }
        ~Credit() { s_paymentPeer->payment().onCredit(nullptr); }
    } credit(buyer);
    for (M::Kind kind : {M::kFailure, M::kHttpError})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        {
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            s_api->world().findByPid(pid)->chips = 100000;
        }
        User()->SetChip(100000);
        Poco::AutoPtr<CStorePopupControllerAbstract> store =
            new CStorePopupControllerAbstract(CStorePopupAbstract::eSTORE_TAB_CHIPS, "");
        Queue(store.get());
        Settle();
        auto* chips = dynamic_cast<ui::CBuyChipsLayerAbstract*>(store->GetPopup()->GetBuyChipsLayer());
        ASSERT_NE(chips, nullptr);
        ASSERT_TRUE(Pump([&] { return Overlays() == 0 && chips->GetListView(); }));
        ASSERT_TRUE(billing.AwaitIdle());
        Frames(2);

        M m;
        m.kind = kind;
        m.query = "user_info"; // the first game request after the payment's check is the account read
        s_api->misbehave(m);
        billing.Set("purchase", "pay");
        const int headers = scene->headerRefreshes;
        engine::TableView* list = chips->GetListView();
        const engine::Size size = list->getDataSource()->cellSizeForTable(list);
        engine::Director::getInstance()->getTouchDispatcher()->tap(
            list->cellAtIndex(0)->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
        ASSERT_TRUE(Pump([&] { return !MessageTitles().empty() && Overlays() == 0; }));
        long long server = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            server = s_api->world().findByPid(pid)->chips;
        }
        EXPECT_EQ(server, 200000) << "the server paid the pack";

        EXPECT_EQ(User()->GetChip(), server);
        EXPECT_EQ(chips->GetChipLabel()->getString(), "200,000") << "the chips the store shows";
        EXPECT_GT(scene->headerRefreshes, headers) << "and the profile bar, from the same record";
        CloseAll();
        ASSERT_TRUE(billing.AwaitIdle());
    }
}

// The own profile's give-chips opens the store over the profile; its close, touched at any moment
// of the store's scale-in, only closes it. On a phone taller than the layouts (the window's design
// height above 960) the store's frame and its chips tab are of different heights, and the close
// must not land on the tab's pack list while they grow.
TEST_F(StoreEndToEndTest, TheCloseOfTheStoreOpenedFromTheOwnProfileBuysNothingWhileTheStoreGrows)
{
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    view->setFrameSize(720, 1280);
    view->setDesignResolutionSize(640, 1280 * 640 / 720.0f, engine::GLView::Policy::ShowAll);
    scene = ui::CBaseScene::MakeScene<popuptest::CHeaderScene>();
    engine::Director::getInstance()->replaceScene(scene);
    Frames(1);

    // The packs known, as the start-up leaves them: the store lists them at once.
    s_core->GetIAPManager()->UpdateProductList(task::CAbstractTask::GenerateTaskId(), nullptr);
    ASSERT_TRUE(Pump([] {
        Poco::SharedPtr<storage::CIAPProductInfo> info = s_core->GetIAPManager()->GetIAPProductInfo();
        return info && info->GetProductList() && !info->GetProductList()->empty() &&
               info->GetProductList()->front()->GetHasStoreProduct();
    }));
    ASSERT_TRUE(billing.AwaitIdle());

    // Frames between the store's first frame and the touch: the first frames of the scale-in,
    // and the store fully up.
    for (int frames : {0, 1, 2, 6, 30})
    {
        SCOPED_TRACE(testing::Message() << frames << " frames into the store");
        Poco::AutoPtr<controller::CProfilePopupControllerAbstract> profile =
            controller::CProfilePopupControllerAbstract::MakeController(
                User(), false, storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN, nullptr, true);
        controller::CPopupQueueController::GetInstance()->AddPopup(
            Poco::AutoPtr<controller::CBasePopupController>(profile.get(), true), new storage::CBaseInfo(), true);
        Settle();
        ASSERT_EQ(PopupsOf<ui::CProfilePopupAbstract>().size(), 1u);
        ASSERT_TRUE(Tap(engine::NodeFinder::byName(PopupsOf<ui::CProfilePopupAbstract>()[0], "GiveChipsButton")));
        ASSERT_TRUE(Pump([&] {
            Frames(1);
            return PopupsOf<CStorePopupAbstract>().size() == 1;
        }));
        Frames(frames);
        CStorePopupAbstract* store = PopupsOf<CStorePopupAbstract>()[0];
        auto* chips = dynamic_cast<ui::CBuyChipsLayerAbstract*>(store->GetBuyChipsLayer());
        ASSERT_NE(chips, nullptr);
        ASSERT_NE(chips->GetListView(), nullptr) << "the packs listed from the first frame";
        const int overlays = Overlays();

        ASSERT_TRUE(Tap(engine::NodeFinder::byName(store, "CloseButton")));
        ASSERT_EQ(Overlays(), overlays) << "no purchase under way";
        Frames(2);
        EXPECT_TRUE(PopupsOf<CStorePopupAbstract>().empty()) << "the store closed";
        EXPECT_EQ(PopupsOf<ui::CProfilePopupAbstract>().size(), 1u) << "the profile stays";
        // The store's own list refresh done, and time for a purchase to reach the peers.
        ASSERT_TRUE(billing.AwaitIdle());
        Advance(1.0);
        ASSERT_TRUE(billing.AwaitIdle());
        EXPECT_EQ(billing.Calls("purchase"), 0);
        EXPECT_EQ(s_paymentPeer->payment().count("gpayment/gen_payload"), 0);
        EXPECT_EQ(s_paymentPeer->payment().count("gpayment/verify"), 0);
        EXPECT_TRUE(MessageTitles().empty()) << "no purchase result";
        CloseAll();
        Advance(0.5);
    }
}
