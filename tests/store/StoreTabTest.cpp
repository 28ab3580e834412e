// The store's chip and gold tabs and their pack cells.
#include "StoreFixture.h"

#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/storage/model/user/CAccountInfo.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/store/CBuyChipsLayerAbstract.h"
#include "QVTemplate/ui/store/CBuyGoldLayerAbstract.h"
#include "QVTemplate/ui/store/CBuyLayerCellAbstract.h"
#include "QVTemplate/ui/store/CDynamicPromoteBannerLayerAbstract.h"
#include "engine/base/Director.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

using namespace QVTemplate;
using ui::CBuyLayerAbstractBase;
using ui::CBuyLayerCellAbstract;
using storetest::Product;
using storetest::Promotion;

namespace {

const std::string kIcons = "media/BJCommon/popup/6a_StoreChips/icon/";

class StoreTabTest : public storetest::StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The gold pack sits between the two chip packs, so a tab that lists by type has to skip
        // it. On the chip tab row 0 is then chips.small and row 1 is chips.large.
        SetProducts({Product("chips.small", 0, 101, "Stack", 0, "popular"), Product("gold.small", 1, 201, "Pouch", 2),
                     Product("chips.large", 0, 102, "Vault", 5)});
        account = new storage::CAccountInfo();
        storage::CUserPtr user = new storage::CUser();
        user->SetGold(12345);
        // Larger than 32 bits can hold (4294967295), so a narrowed chip count would show up as a
        // wrong label.
        user->SetChip(9876543210LL);
        account->SetUser(user);
    }

    // Creates a tab, attaches it to the running scene and lets one frame pass, so callers see it
    // after its first update. The shop recorder serves as both purchase handler and button
    // listener. A null tab fails the expectation but is still returned.
    CBuyLayerAbstractBase* MakeTab(bool gold, const std::string& notice = "",
                                   storetest::CPromotions promotions = storetest::CPromotions())
    {
        // Made the way the store popup makes them: through its hooks.
        auto hook = gold ? ui::CStorePopupAbstract::s_fpCreateBuyGoldLayer : ui::CStorePopupAbstract::s_fpCreateBuyChipsLayer;
        auto* tab = dynamic_cast<CBuyLayerAbstractBase*>(
            hook(&shop, &shop, s_core->GetIAPManager()->GetIAPProductInfo(), promotions, account, notice));
        EXPECT_NE(tab, nullptr);
        if (tab)
            Scene()->addChild(tab);
        Frames(1);
        return tab;
    }
    // Asks the data source for its count, so rows scrolled out of view are included. A missing
    // list also gives 0, which is why tests that care about the difference check GetListView
    // themselves.
    static unsigned Rows(CBuyLayerAbstractBase* tab)
    {
        engine::TableView* list = tab->GetListView();
        return list ? list->getDataSource()->numberOfCellsInTableView(list) : 0;
    }
    // The pack's view is a child of the table cell, found by kCellLayerTag. The result is null
    // when there is no list, no cell at that index, or a child of another type.
    static CBuyLayerCellAbstract* CellAt(CBuyLayerAbstractBase* tab, unsigned i)
    {
        engine::TableViewCell* cell = tab->GetListView() ? tab->GetListView()->cellAtIndex(i) : nullptr;
        return cell ? dynamic_cast<CBuyLayerCellAbstract*>(cell->getChildByTag(CBuyLayerAbstractBase::kCellLayerTag))
                    : nullptr;
    }
    // Sends a real touch through the dispatcher instead of calling the tab's handler. The cell's
    // local centre, half its width and half its height, is converted to world space because the
    // dispatcher is given scene positions. True means only that the tap was sent; the effect is
    // for the caller to check.
    static bool TapCell(CBuyLayerAbstractBase* tab, unsigned i)
    {
        engine::TableView* list = tab->GetListView();
        engine::TableViewCell* cell = list ? list->cellAtIndex(i) : nullptr;
        if (!cell)
            return false;
        const engine::Size size = list->getDataSource()->cellSizeForTable(list);
        engine::Director::getInstance()->getTouchDispatcher()->tap(
            cell->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
        return true;
    }
    static std::string Text(engine::Node* root, const std::string& name)
    {
        auto* label = dynamic_cast<ui::CLabel*>(engine::NodeFinder::byName(root, name));
        return label ? label->getString() : "<none>";
    }
    static std::string TexturePath(engine::Node* root, const std::string& name)
    {
        auto* sprite = dynamic_cast<engine::Sprite*>(engine::NodeFinder::byName(root, name));
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "<none>";
    }

    storage::CAccountInfoPtr account;
};

} // namespace

TEST_F(StoreTabTest, EachTabListsItsOwnPacksAndThePlayersMoneyInCommaGroups)
{
    struct Case
    {
        bool gold;
        std::vector<std::string> ids;
    };
    const Case cases[] = {{false, {"chips.small", "chips.large"}}, {true, {"gold.small"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gold);
        // A fresh recorder for each case, otherwise the second tab's refresh would be added to the
        // first one's. Assigning keeps the object at the same address.
        shop = storetest::CShopRecorder();
        CBuyLayerAbstractBase* tab = MakeTab(c.gold);
        ASSERT_NE(tab->GetListView(), nullptr);
        EXPECT_EQ(tab->GetListView()->getTag(), 1);
        // Has to stop the test on a mismatch, since the loop below indexes rows by the expected
        // ids.
        ASSERT_EQ(Rows(tab), c.ids.size());
        for (unsigned i = 0; i < c.ids.size(); ++i)
        {
            ASSERT_NE(CellAt(tab, i), nullptr);
            EXPECT_EQ(CellAt(tab, i)->GetIAPProduct()->GetIdentifier(), c.ids[i]);
            EXPECT_EQ(CellAt(tab, i)->GetCellType(), c.gold ? CBuyLayerCellAbstract::eBUY_CELL_TYPE_GOLD
                                                             : CBuyLayerCellAbstract::eBUY_CELL_TYPE_CHIPS);
        }
        EXPECT_EQ(Text(tab, "GoldLabel"), "12,345");
        EXPECT_EQ(Text(tab, "ChipLabel"), "9,876,543,210");
        // Products known: the list at once, then a quiet refresh.
        EXPECT_EQ(shop.refreshes, std::vector<bool>{false});

        // A purchase's result refreshes the figures.
        storage::CUserPtr richer = new storage::CUser();
        // Only the object passed to UpdateUserInfo carries these figures; the test leaves its
        // account at 12345 and 9876543210. The new labels therefore prove that the tab uses the
        // argument. The 5 also covers a number too short for a comma.
        richer->SetGold(1000000);
        richer->SetChip(5);
        tab->UpdateUserInfo(richer);
        EXPECT_EQ(Text(tab, "GoldLabel"), "1,000,000");
        EXPECT_EQ(Text(tab, "ChipLabel"), "5");
        tab->removeFromParentAndCleanup(true);
    }
}

TEST_F(StoreTabTest, WithoutProductsTheTabAsksForThemWithTheOverlayAndListsThemWhenTold)
{
    SetProducts({});
    // Set before the tab is made, because the tab asks during its creation or first frame. This
    // answer is what turns the recorded refresh from false into true.
    shop.hasProduct = false;
    CBuyLayerAbstractBase* tab = MakeTab(false);
    EXPECT_EQ(shop.refreshes, std::vector<bool>{true});
    EXPECT_EQ(tab->GetListView(), nullptr);

    // The product list arrives; the store controller tells the tab.
    SetProducts({Product("chips.small", 0, 101), Product("chips.large", 0, 102)});
    // SetProducts gives the manager a new CIAPProductInfo, not the one the tab was created with,
    // so two rows show that the reload picks up the later list.
    tab->ReLoadProductList();
    EXPECT_EQ(Rows(tab), 2u);
    // A later list without packs of this kind takes the list away.
    SetProducts({Product("gold.small", 1, 201)});
    tab->ReLoadProductList();
    EXPECT_EQ(tab->GetListView(), nullptr);
    // Checks the node tree as well as the accessor: a cleared pointer alone could leave the old
    // list attached and drawn.
    EXPECT_EQ(engine::NodeFinder::byTag(tab, CBuyLayerAbstractBase::kListViewTag), nullptr);
}

TEST_F(StoreTabTest, TheNoticeShowsOnTheFirstTabOnlyAndOnlyOnce)
{
    CBuyLayerAbstractBase* chips = MakeTab(false, "You don't have enough chips!");
    EXPECT_EQ(Text(chips, "NoticeLabel"), "You don't have enough chips!");
    // The store hands the other tab an empty text: its label stays as its file has it.
    CBuyLayerAbstractBase* gold = MakeTab(true, "");
    EXPECT_EQ(Text(gold, "NoticeLabel"), "");
    // A refresh of the first tab does not bring the notice back once it has been replaced.
    chips->GetNoticeLabel()->setString("");
    // The label was emptied by hand just above, so any text after this call could only come from
    // the tab showing its notice again.
    chips->UpdateNotice();
    EXPECT_EQ(Text(chips, "NoticeLabel"), "");
}

TEST_F(StoreTabTest, CellsShowNameDescriptionPriceVipPointsTagAndIcon)
{
    struct Case
    {
        CBuyLayerCellAbstract::EBuyCellType type;
        long long refId;
        int vip;
        const char* tag;
        std::string icon;
        // The unit is singular for 0 and 1 and plural from 2 on.
        const char* vipText;
    };
    // In the last row the id is 4294967397. Cut to 32 bits it would become 101, which has a
    // picture of its own, so a narrowed id would show clip/101.png instead of the default.
    const Case cases[] = {
        {CBuyLayerCellAbstract::eBUY_CELL_TYPE_CHIPS, 101, 0, "popular", kIcons + "clip/101.png", "0pt"},
        {CBuyLayerCellAbstract::eBUY_CELL_TYPE_CHIPS, 102, 1, "", kIcons + "clip/102.png", "1pt"},
        {CBuyLayerCellAbstract::eBUY_CELL_TYPE_GOLD, 201, 2, "best", kIcons + "gold/201.png", "2pts"},
        // No picture for the id: the kind's default picture.
        {CBuyLayerCellAbstract::eBUY_CELL_TYPE_CHIPS, 999, 5, "", kIcons + "clip/dim_clip.png", "5pts"},
        {CBuyLayerCellAbstract::eBUY_CELL_TYPE_GOLD, 999, 5, "", kIcons + "gold/gold_normal.png", "5pts"},
        // An id past 32 bits names its own picture, not a wrapped one.
        {CBuyLayerCellAbstract::eBUY_CELL_TYPE_CHIPS, (1LL << 32) + 101, 1, "", kIcons + "clip/dim_clip.png", "1pt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.icon + " " + std::to_string(c.refId));
        // The product's type is 0 even in the gold rows. The icon folder therefore has to follow
        // the cell type passed to CreateBuyLayerCell, not the product.
        Poco::SharedPtr<storage::CIAPProduct> product = Product("p", 0, c.refId, "Stack", c.vip, c.tag);
        CBuyLayerCellAbstract* cell = ui::CreateBuyLayerCell(product, c.type);
        ASSERT_NE(cell, nullptr);
        Scene()->addChild(cell);
        // Compares addresses: the cell must hold this very product, not an equal copy.
        EXPECT_EQ(cell->GetIAPProduct().get(), product.get());
        ASSERT_NE(cell->GetNormalItemIcon(), nullptr);
        ASSERT_NE(cell->GetSelectedItemIcon(), nullptr);
        // The cell carries two complete sets of widgets, one per look, with the same names after
        // the prefix. Both are checked because a touch swaps which layer is visible.
        for (const char* look : {"Normal", "Selected"})
        {
            const std::string prefix = look;
            EXPECT_EQ(Text(cell, prefix + "ItemLabel"), "Stack");
            EXPECT_EQ(Text(cell, prefix + "ItemDesc"), "Stack description");
            EXPECT_EQ(Text(cell, prefix + "PriceLabel"), "$1.99");
            EXPECT_EQ(Text(cell, prefix + "VipLabel"), c.vipText);
            EXPECT_EQ(TexturePath(cell, prefix + "ItemIcon"), c.icon);
        }
        ASSERT_NE(cell->GetItemTag(), nullptr);
        // Only the badge's visibility depends on the tag here; an empty tag hides it.
        EXPECT_EQ(cell->GetItemTag()->isVisible(), std::string(c.tag) != "");
        EXPECT_EQ(cell->GetState(), ui::CTableCellLayer::eSTATE_NORMAL);
        EXPECT_TRUE(engine::NodeFinder::byName(cell, "NormalLayer")->isVisible());
        EXPECT_FALSE(engine::NodeFinder::byName(cell, "SelectedLayer")->isVisible());
        cell->removeFromParentAndCleanup(true);
    }
    // Checks the path alone, without building a cell. Narrowed to 32 bits, 6000000000 would come
    // out as 1705032704.
    EXPECT_EQ(CBuyLayerCellAbstract::ItemIconPath(CBuyLayerCellAbstract::eBUY_CELL_TYPE_CHIPS, 6000000000LL),
              kIcons + "clip/6000000000.png");
}

TEST_F(StoreTabTest, ATouchBuysAtOnceAndShowsThePackSelectedForAFifthOfASecond)
{
    CBuyLayerAbstractBase* tab = MakeTab(false);
    ASSERT_TRUE(TapCell(tab, 1));
    // No time has been advanced since the tap, so the purchase cannot be waiting for the highlight
    // to end.
    EXPECT_EQ(shop.purchases, std::vector<std::string>{"chips.large"});
    CBuyLayerCellAbstract* touched = CellAt(tab, 1);
    ASSERT_NE(touched, nullptr);
    EXPECT_EQ(touched->GetState(), ui::CTableCellLayer::eSTATE_SELECTED);
    EXPECT_TRUE(engine::NodeFinder::byName(touched, "SelectedLayer")->isVisible());
    EXPECT_FALSE(engine::NodeFinder::byName(touched, "NormalLayer")->isVisible());
    // 0.1 s is still inside the 0.2 s highlight; the next step brings the total to 0.25 s, past
    // its end.
    Advance(0.1);
    EXPECT_EQ(touched->GetState(), ui::CTableCellLayer::eSTATE_SELECTED);
    Advance(0.15);
    EXPECT_EQ(touched->GetState(), ui::CTableCellLayer::eSTATE_NORMAL);

    // A second pack touched while the first still shows selected: each ends normal.
    ASSERT_TRUE(TapCell(tab, 0));
    Advance(0.1);
    ASSERT_TRUE(TapCell(tab, 1));
    // Only 0.1 s have passed since row 0 was touched, so its own highlight time is not up. The
    // touch on row 1 must be what puts it back to normal.
    EXPECT_EQ(CellAt(tab, 0)->GetState(), ui::CTableCellLayer::eSTATE_NORMAL);
    // Counted from the second touch, 0.25 s is enough for row 1's highlight to run out.
    Advance(0.25);
    EXPECT_EQ(CellAt(tab, 1)->GetState(), ui::CTableCellLayer::eSTATE_NORMAL);
    EXPECT_EQ(shop.purchases, (std::vector<std::string>{"chips.large", "chips.small", "chips.large"}));
}

TEST_F(StoreTabTest, TabButtonsGoToTheListenerWithTheirTags)
{
    CBuyLayerAbstractBase* tab = MakeTab(false);
    for (int tag : {500, 501})
    {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(Tap(engine::NodeFinder::byTag(tab, tag)));
        // Guards the back() below, which is undefined on an empty vector.
        ASSERT_FALSE(shop.buttonTags.empty());
        EXPECT_EQ(shop.buttonTags.back(), tag);
    }
    // Two taps, two entries: neither button reports a press twice.
    EXPECT_EQ(shop.buttonTags.size(), 2u);
}

TEST_F(StoreTabTest, OnlyARunningFirstPromotionShowsTheBannerAndShortensTheList)
{
    struct Case
    {
        const char* what;
        // Each entry is added to kNow when the promotion is built; the delay is applied separately
        // through SetClientTsDelay.
        std::vector<int> ends; // relative to the adjusted now
        int delay;
        bool onSale;
    };
    // The end itself no longer counts as running, as the 0 row shows. In the last row the end is
    // kNow + 30 but the adjusted time is kNow + 60, so the sale is over by 30 s although the local
    // clock has not reached it.
    const Case cases[] = {
        {"runs for an hour", {3600}, 0, true},
        {"ends right now", {0}, 0, false},
        {"ended", {-10}, 0, false},
        {"later ones never count", {-10, 3600}, 0, false},
        {"first runs, second ended", {3600, -10}, 0, true},
        {"the server's clock is ahead past the end", {30}, 60, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetClientTsDelay(c.delay);
        storetest::CPromotions promotions = new std::vector<Poco::SharedPtr<storage::CPromoInfo>>();
        // The sum fits the int that Promotion takes: 1800000000 + 3600 is below 2147483647.
        for (int end : c.ends)
            promotions->push_back(Promotion("Sale", static_cast<int>(kNow) + end));
        CBuyLayerAbstractBase* tab = MakeTab(false, "", promotions);
        // The banner node exists in every case, with or without a sale; only its visibility
        // changes.
        ASSERT_NE(tab->GetPromoBanner(), nullptr);
        ASSERT_NE(tab->GetListView(), nullptr);
        EXPECT_EQ(tab->GetPromoBanner()->isVisible(), c.onSale);
        // The layout's container gives the full height, so the expected list height is derived
        // from the layout and not fixed in the test.
        const float full = engine::NodeFinder::byName(tab, "TableViewLayer")->getContentSize().height;
        const float banner = tab->GetPromoBanner()->getContentSize().height;
        EXPECT_FLOAT_EQ(tab->GetListView()->getViewSize().height, c.onSale ? full - banner : full);
        if (c.onSale)
        {
            EXPECT_EQ(tab->GetPromoBanner()->GetTitleLabel()->getString(), "Sale");
        }
        // Detached before the next case, so that tabs do not pile up in the scene.
        tab->removeFromParentAndCleanup(true);
    }
}

TEST_F(StoreTabTest, WhenThePromotionEndsTheListIsRebuiltAtFullHeightWithoutTheBanner)
{
    storetest::CPromotions promotions = new std::vector<Poco::SharedPtr<storage::CPromoInfo>>();
    promotions->push_back(Promotion("Sale", static_cast<int>(kNow) + 5));
    CBuyLayerAbstractBase* tab = MakeTab(false, "", promotions);
    ASSERT_TRUE(tab->GetPromoBanner()->isVisible());
    engine::TableView* before = tab->GetListView();
    const float full = engine::NodeFinder::byName(tab, "TableViewLayer")->getContentSize().height;
    // Makes sure the list starts out shortened; otherwise the full height at the end would prove
    // nothing. The old pointer is not used after this, since the list is rebuilt.
    ASSERT_LT(before->getViewSize().height, full);

    // The wall clock and the scene's time move separately. The clock is set first so that the
    // updates run by Advance already see the new time.
    SetWallClock(kNow + 5);
    Advance(1.0);
    // A tab already open keeps its banner at the exact end, while a tab created at that moment
    // shows none.
    EXPECT_TRUE(tab->GetPromoBanner()->isVisible()) << "the label ends a second past the end";
    SetWallClock(kNow + 6);
    Advance(1.0);
    EXPECT_FALSE(tab->GetPromoBanner()->isVisible());
    ASSERT_NE(tab->GetListView(), nullptr);
    EXPECT_FLOAT_EQ(tab->GetListView()->getViewSize().height, full);
    // The rebuilt list still holds both chip packs.
    EXPECT_EQ(Rows(tab), 2u);
}
