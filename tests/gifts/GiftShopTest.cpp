// The gift shop popup as its openers show it: the receiver's name and buy buttons by mode, the
// tabs and their lists, the cells' texts, the selection across tabs and what the buy buttons send.
#include "GiftFixture.h"

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/controller/gift/CGiftShopPopupControllerAbstract.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/menu/CRadioMenu.h"
#include "QVTemplate/ui/gift/CGiftShopCellPopupAbstract.h"
#include "QVTemplate/ui/gift/CGiftShopPopupAbstract.h"
#include "QVTemplate/ui/store/CDynamicPromoteBannerLayerAbstract.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/TableView.h"

#include <json/json.h>

#include <memory>

namespace
{

using QVTemplate::controller::CGiftShopPopupControllerAbstract;
using QVTemplate::controller::CStorePopupControllerAbstract;
using QVTemplate::ui::CGiftShopCellPopupAbstract;
using QVTemplate::ui::CGiftShopPopupAbstract;
using QVTemplate::ui::CTableCellLayer;
using gifttest::GiftTest;

// The receivers travel as JSON text in a single form field. Parsing it, for example [11, 22], lets
// the tests compare pids as numbers whatever the spacing. The reader is handed out as an owning
// raw pointer, hence the unique_ptr.
Json::Value Ids(const std::string& text)
{
    Json::Value v;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

// The expected text is made with CStringUtil itself, so the cell test checks the number of seconds
// and not the wording of a duration.
std::string Duration(int seconds)
{
    using QVTemplate::utils::CStringUtil;
    return CStringUtil::DurationUnit(CStringUtil::SecToTimeInfo(seconds));
}

// A missing node counts as hidden, so the callers need no null check of their own.
bool Shown(const engine::Node* node)
{
    return node && node->isVisible();
}

// Both flags have to be set: a button that is visible but disabled, or enabled but hidden, does
// not count, nor does one that is missing.
bool Usable(QVTemplate::ui::CMenuItemImage* button)
{
    return button && button->isVisible() && button->isEnabled();
}

// The placeholder stands for a missing button or label, so a comparison fails with readable text
// instead of running into a null pointer.
std::string Title(QVTemplate::ui::CMenuItemImage* button)
{
    return button && button->GetNormalLabel() ? button->GetNormalLabel()->getString() : "(none)";
}

// Open() hands out a raw popup pointer while m_shop keeps the controller. The pointer is good only
// until the popup closes, so each loop fetches a new one after CloseAll().
class GiftShop : public GiftTest
{
protected:
    QVTemplate::storage::CPlayerPtr Player(long long id, const std::string& name)
    {
        QVTemplate::storage::CPlayerPtr p(new QVTemplate::storage::CPlayer());
        p->SetPid(id);
        p->SetName(name);
        return p;
    }
    // Opened the way the openers open it, through the queue, and settled.
    CGiftShopPopupAbstract* Open(int startType, int mode, std::vector<QVTemplate::storage::CPlayerPtr> receivers,
                                 Poco::SharedPtr<QVTemplate::storage::CShopItemInfo> info = nullptr)
    {
        CGiftShopPopupControllerAbstract::ReceiverList list(
            new std::vector<QVTemplate::storage::CPlayerPtr>(std::move(receivers)));
        // Without an info of its own, a test gets the gift manager's for the start type. The
        // assignment also releases the test's hold on the shop opened before.
        m_shop = new CGiftShopPopupControllerAbstract(
            startType, info ? info : s_core->GetGiftManager()->GetShopItemInfoByType(startType), list, mode, nullptr);
        // The argument true adds a reference for the queue, so m_shop and the queue each release
        // one of their own.
        QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
            Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(m_shop.get(), true),
            new QVTemplate::storage::CBaseInfo());
        Advance(0.5);
        // Read once, after the popup has had half a second to come up. It can be null, so the
        // tests assert on it before using it.
        return m_shop->GetPopup();
    }
    // Reads the popup's item list and not its cells, so rows that have no cell at the moment are
    // included.
    static std::vector<int> Listed(CGiftShopPopupAbstract* popup)
    {
        std::vector<int> ids;
        for (const auto& item : popup->GetItemList())
            ids.push_back(item->GetIid());
        return ids;
    }
    // Rows count from 0. This calls the table's callback directly and so skips the touch handling.
    // A failed ASSERT leaves only this helper, which has to return void for it; the calling test
    // goes on.
    static void Touch(CGiftShopPopupAbstract* popup, unsigned index)
    {
        ASSERT_NE(popup->GetListView(), nullptr) << popup->GetItemList().size() << " items";
        ASSERT_NE(popup->GetListView()->cellAtIndex(index), nullptr) << "row " << index;
        popup->tableCellTouched(popup->GetListView(), popup->GetListView()->cellAtIndex(index));
    }
    // Gives one number per listed item, in list order: 1 for a cell that is not chosen, 2 for the
    // chosen one, and -1 for a row without a cell.
    static std::vector<int> States(CGiftShopPopupAbstract* popup)
    {
        std::vector<int> states;
        for (unsigned i = 0; i < popup->GetItemList().size(); ++i)
        {
            CGiftShopCellPopupAbstract* cell = popup->GetCellLayer(i);
            states.push_back(cell ? static_cast<int>(cell->GetState()) : -1);
        }
        return states;
    }

    // The test's own reference to the shop opened last. It keeps the controller alive after
    // CloseAll(), until the next Open() replaces it or the test ends.
    Poco::AutoPtr<CGiftShopPopupControllerAbstract> m_shop;
};

// Only a single receiver other than the user changes the view. An empty list and a list of two
// look just like a shop opened for the user alone.
TEST_F(GiftShop, TheReceiverDecidesTheNameAndTheFirstBuyButtonsLabel)
{
    const long long other = NewPlayer("Rival");
    struct Case
    {
        const char* name;
        std::vector<QVTemplate::storage::CPlayerPtr> receivers;
        std::string shownName;
        std::string buyLabel;
    } cases[] = {
        {"another player", {Player(other, "Rival")}, "Rival", "Buy & Send"},
        {"oneself", {Player(pid, "Myself")}, "Myself", "Buy"},
        {"nobody", {}, "Myself", "Buy"},
        {"several", {Player(pid, "Myself"), Player(other, "Rival")}, "Myself", "Buy"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CGiftShopPopupAbstract* popup = Open(200, 1, k.receivers);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPlayerNameLabel()->getString(), k.shownName);
        EXPECT_EQ(Title(popup->GetBuyBtn1()), k.buyLabel);
        CloseAll();
    }
}

TEST_F(GiftShop, TheUsersBalanceShowsSpendableChipsAndGoldInCommaGroups)
{
    SetBalance(1234567, 8901);
    // Frozen chips are left out of the label: 1234567 - 1000 = 1233567.
    SetFrozenChips(1000);
    CGiftShopPopupAbstract* popup = Open(200, 1, {Player(pid, "Myself")});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetChipLabel()->getString(), "1,233,567");
    EXPECT_EQ(popup->GetGoldLabel()->getString(), "8,901");
}

// Modes 1 and 7 offer the first buy button alone; mode 2 offers the second one and the table
// button in its place. Before a touch there is no gift to buy, so none of the three is usable.
TEST_F(GiftShop, BuyButtonsAppearByModeOnlyOnceAGiftIsTouched)
{
    struct Case
    {
        int mode;
        bool one, two, table; // usable after the touch
    } cases[] = {{1, true, false, false}, {2, false, true, true}, {7, true, false, false}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(k.mode));
        CGiftShopPopupAbstract* popup = Open(200, k.mode, {Player(pid, "Myself")});
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(Usable(popup->GetBuyBtn1()));
        EXPECT_FALSE(Usable(popup->GetBuyBtn2()));
        EXPECT_FALSE(Usable(popup->GetBuyForTableBtn()));
        Touch(popup, 1);
        EXPECT_EQ(Usable(popup->GetBuyBtn1()), k.one);
        EXPECT_EQ(Usable(popup->GetBuyBtn2()), k.two);
        EXPECT_EQ(Usable(popup->GetBuyForTableBtn()), k.table);
        CloseAll();
    }
}

// The choice is kept by item and not by row: kTeddy is chosen in row 2 of the first list, shows as
// chosen in row 3 of the emote list, is absent from the next three lists and is marked again on
// the return to the first.
TEST_F(GiftShop, TheTabsListTheirCategoriesAndTheChosenGiftStaysChosenAcrossThem)
{
    CGiftShopPopupAbstract* popup = Open(200, 2, {Player(pid, "Myself")});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Listed(popup), (std::vector<int>{1, 2, gifttest::kTeddy}));
    EXPECT_EQ(States(popup), (std::vector<int>{1, 1, 1}));

    // Touching a gift selects it; touching it again changes nothing; another moves the choice.
    Touch(popup, 1);
    EXPECT_EQ(popup->GetSelectedItemId(), 2);
    EXPECT_EQ(States(popup), (std::vector<int>{1, 2, 1}));
    Touch(popup, 1);
    EXPECT_EQ(States(popup), (std::vector<int>{1, 2, 1}));
    Touch(popup, 2);
    EXPECT_EQ(popup->GetSelectedItemId(), gifttest::kTeddy);
    EXPECT_EQ(States(popup), (std::vector<int>{1, 1, 2}));

    struct Tab
    {
        // A pointer to a member function of the popup, so that one loop can press five different
        // tabs through their own handlers.
        void (CGiftShopPopupAbstract::*press)();
        std::vector<int> listed;
        std::vector<int> states;
    } tabs[] = {
        {&CGiftShopPopupAbstract::OnEmoteBtnPressed, {1, 3, 4, gifttest::kTeddy}, {1, 1, 1, 2}},
        {&CGiftShopPopupAbstract::OnTreateBtnPressed, {2, 5}, {1, 1}},
        {&CGiftShopPopupAbstract::OnChipBtnPressed, {gifttest::kCrown}, {1}},
        {&CGiftShopPopupAbstract::OnGoldBtnPressed, {gifttest::kStar, gifttest::kRuby}, {1, 1}},
        {&CGiftShopPopupAbstract::OnPopularBtnPressed, {1, 2, gifttest::kTeddy}, {1, 1, 2}},
    };
    for (const Tab& t : tabs)
    {
        (popup->*t.press)();
        Frames(1);
        EXPECT_EQ(Listed(popup), t.listed);
        EXPECT_EQ(States(popup), t.states);
        // A rebuilt list hides the buy buttons until the next touch.
        EXPECT_FALSE(Usable(popup->GetBuyBtn2()));
        EXPECT_FALSE(Usable(popup->GetBuyForTableBtn()));
    }
    // Each tab press plays the button sound.
    int sounds = 0;
    // Comparing with npos gives 0 or 1, which is added up. The touches on gifts above do not raise
    // the number, so five presses give exactly five.
    for (const std::string& e : Effects())
        sounds += e.find("Universal_Button") != std::string::npos;
    EXPECT_EQ(sounds, 5);
}

TEST_F(GiftShop, StartTypesSelectTheirTabAndAnyOtherTheFirst)
{
    // Each pair is a start type and the index of its tab. 200 opens the first tab, 1 to 5 equal
    // their index, and 7, which has no tab, falls back to index 0.
    const std::pair<int, int> cases[] = {{200, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 0}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE("start type " + std::to_string(k.first));
        CGiftShopPopupAbstract* popup = Open(k.first, 1, {Player(pid, "Myself")});
        ASSERT_NE(popup, nullptr);
        // Checked first because two null pointers would count as equal in the comparison below.
        ASSERT_NE(popup->GetTapMenu()->GetCurrentItem(), nullptr);
        EXPECT_EQ(popup->GetTapMenu()->GetCurrentItem(), popup->GetTapMenu()->GetItemByIdx(k.second));
        CloseAll();
    }
}

TEST_F(GiftShop, CellsShowTheDurationWithTheVipBonusAndThePriceInItsCurrency)
{
    // VIP tier 1 adds an hour to every gift.
    struct Case
    {
        int startType;
        unsigned row;
        std::string name;
        // Written as the gift's own time plus the bonus, so Teddy's 60 seconds become 3660.
        int seconds;
        // Chip prices are shortened, 1000 to 1K, while gold prices are written out in comma
        // groups, as in 1,500.
        std::string price;
        bool chips;
    } cases[] = {
        {200, 2, "Teddy", 60 + 3600, "1K", true},
        {4, 0, "Crown", 7200 + 3600, "25K", true},
        {5, 0, "Star", 120 + 3600, "50", false},
        {5, 1, "Ruby", 90 + 3600, "1,500", false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name + " in " + std::to_string(k.startType));
        CGiftShopPopupAbstract* popup = Open(k.startType, 1, {Player(pid, "Myself")});
        ASSERT_NE(popup, nullptr);
        CGiftShopCellPopupAbstract* cell = popup->GetCellLayer(k.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetItemNameLabel()->getString(), k.name);
        EXPECT_EQ(cell->GetTimeLabel()->getString(), Duration(k.seconds));
        EXPECT_EQ(cell->GetPriceLabel()->getString(), k.price);
        // Exactly one of the two currency pictures may be visible, so the second check expects the
        // opposite of the first.
        EXPECT_EQ(Shown(cell->GetChipSprite()), k.chips);
        EXPECT_EQ(Shown(cell->GetGoldSprite()), !k.chips);
        CloseAll();
    }
}

TEST_F(GiftShop, BuyingSendsTheChosenGiftToTheReceiversOfTheButton)
{
    const long long a = NewPlayer("A");
    const long long b = NewPlayer("B");
    // The table purchase takes 3 * 1000 chips and the one for the user another 1000, which leaves
    // the 96,000 the label must show at the end.
    SetBalance(100000, 100);
    CGiftShopPopupAbstract* popup = Open(200, 2, {Player(pid, "Myself"), Player(a, "A"), Player(b, "B")});
    ASSERT_NE(popup, nullptr);
    Touch(popup, 2);
    popup->OnBuyForTableBtnPressed();
    // Both conditions are needed: the count shows that the server has seen the request, and the
    // missing overlay that the client has finished with the reply.
    ASSERT_TRUE(Pump([this] { return Overlays() == 0 && Sent("item/gift") == 1; }));
    popup->OnBuyBtnPressed(); // several receivers: for the user alone
    ASSERT_TRUE(Pump([this] { return Overlays() == 0 && Sent("item/gift") == 2; }));
    auto fields = SentFields("item/gift");
    ASSERT_EQ(fields.size(), 2u);
    for (auto& f : fields)
        EXPECT_EQ(f["iid"], std::to_string(gifttest::kTeddy));
    // The requests are listed in the order they were sent, so index 0 is the table purchase. Its
    // pids come in the order of the players given to Open().
    const Json::Value forTable = Ids(fields[0]["tpid"]);
    ASSERT_EQ(forTable.size(), 3u);
    EXPECT_EQ(forTable[0].asInt64(), pid);
    EXPECT_EQ(forTable[1].asInt64(), a);
    EXPECT_EQ(forTable[2].asInt64(), b);
    const Json::Value forMe = Ids(fields[1]["tpid"]);
    ASSERT_EQ(forMe.size(), 1u);
    EXPECT_EQ(forMe[0].asInt64(), pid);
    // The popup's balance follows every reply.
    EXPECT_EQ(popup->GetChipLabel()->getString(), "96,000");
}

TEST_F(GiftShop, AGiftTheStaticDataLacksOpensTheGoldStore)
{
    const long long other = NewPlayer("Rival");
    // A category the server lists with an item the static data lacks.
    Poco::SharedPtr<QVTemplate::storage::CShopItemInfo> info(new QVTemplate::storage::CShopItemInfo());
    Poco::SharedPtr<QVTemplate::storage::CShopItem> entry(new QVTemplate::storage::CShopItem());
    entry->SetIid(gifttest::kMissing);
    info->GetItemCate()->GetShopItemList()->push_back(entry);
    CGiftShopPopupAbstract* popup = Open(3, 1, {Player(other, "Rival")}, info);
    ASSERT_NE(popup, nullptr);
    CGiftShopCellPopupAbstract* cell = popup->GetCellLayer(0);
    ASSERT_NE(cell, nullptr);
    // The cell falls back to id 0, an empty name and a price of 0 in gold instead of keeping
    // kMissing. Touching it therefore selects 0, and buying is refused like any gift without a
    // positive price, on the gold tab.
    EXPECT_EQ(cell->GetIid(), 0);
    EXPECT_EQ(cell->GetItemNameLabel()->getString(), "");
    EXPECT_EQ(cell->GetPriceLabel()->getString(), "0");
    EXPECT_TRUE(Shown(cell->GetGoldSprite()));
    Touch(popup, 0);
    EXPECT_EQ(popup->GetSelectedItemId(), 0);
    popup->OnBuyBtnPressed();
    auto stores = Queued<CStorePopupControllerAbstract>();
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(static_cast<int>(stores[0]->GetTab()), 2);
    // The refusal is made on the client, so no request with an unknown item goes out.
    EXPECT_EQ(Sent("item/gift"), 0);
}

TEST_F(GiftShop, ARunningShopPromotionShortensTheListUntilItEnds)
{
    const long long now = 1900000000;
    SetWallClock(now);
    Poco::SharedPtr<QVTemplate::manager::CAppsManager> apps = s_core->GetAppsManager();
    // The manager belongs to the core and not to this test, so its delay and promotion list are
    // remembered here and put back at the end.
    const int delay = apps->GetClientTsDelay();
    const auto kept = apps->GetShopPromoInfoList();
    // The end time fits an int: 1900000010 is below the limit of 2147483647.
    auto Promotion = [](const std::string& title, long long end) {
        Poco::SharedPtr<QVTemplate::storage::CPromoInfo> p(new QVTemplate::storage::CPromoInfo());
        p->SetTitle(title);
        p->SetEndTs(static_cast<int>(end));
        return p;
    };
    // With no delay between client and server time, an end of now + 10 lies exactly ten seconds
    // ahead.
    apps->SetClientTsDelay(0);
    // The second row sets the limit: a promotion that ends at the current second is already over
    // and shows no banner.
    struct Case
    {
        const char* name;
        long long end;
        bool banner;
    } cases[] = {{"running", now + 10, true}, {"over", now, false}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // Set again for each row, because the running promotion's row moves the clock on by 11
        // seconds.
        SetWallClock(now);
        apps->SetShopPromoInfoList(new QVTemplate::manager::CAppsManager::CPromoInfoList{Promotion("Gift Sale", k.end)});
        CGiftShopPopupAbstract* popup = Open(200, 1, {Player(pid, "Myself")});
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetPromoBanner(), nullptr);
        EXPECT_EQ(popup->GetPromoBanner()->isVisible(), k.banner);
        // The banner takes 100 of the list's 480 units of height while it is shown.
        EXPECT_EQ(popup->GetListView()->getViewSize().height, k.banner ? 380.0f : 480.0f);
        if (k.banner)
        {
            EXPECT_EQ(popup->GetPromoBanner()->GetTitleLabel()->getString(), "Gift Sale");
            Touch(popup, 0);
            // The promotion runs out while the popup is open: the list comes back at full height.
            SetWallClock(now + 11);
            // Setting the wall clock runs no frames. The scene's time has to advance as well, so
            // that the open popup can notice that the end, ten seconds ahead, has passed.
            Advance(11.0);
            EXPECT_FALSE(popup->GetPromoBanner()->isVisible());
            EXPECT_EQ(popup->GetListView()->getViewSize().height, 480.0f);
            // The rebuilt list remembers the touched gift, whose cell still has state 2, but it
            // does not count as selected for buying until it is touched again.
            EXPECT_FALSE(popup->IsItemSelected());
            EXPECT_EQ(States(popup), (std::vector<int>{2, 1, 1}));
        }
        CloseAll();
    }
    apps->SetShopPromoInfoList(kept);
    apps->SetClientTsDelay(delay);
}

// The taps here go through the real touch handling, unlike Touch(), which calls the table's
// callback itself. A list that swallowed touches meant for the tabs or the button would be noticed
// only in this way.
TEST_F(GiftShop, TouchesReachTheTabsTheListAndTheBuyButtonOnceTheListTookThePopupsPriority)
{
    const long long other = NewPlayer("Rival");
    SetBalance(100000, 100);
    CGiftShopPopupAbstract* popup = Open(200, 1, {Player(other, "Rival")});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(TapNamed("TabTreats"));
    // The new list needs frames before its cells can be looked up and tapped.
    Frames(2);
    EXPECT_EQ(Listed(popup), (std::vector<int>{2, 5}));
    ASSERT_NE(popup->GetCellLayer(1), nullptr);
    ASSERT_TRUE(Tap(popup->GetCellLayer(1)));
    EXPECT_EQ(popup->GetSelectedItemId(), 5);
    EXPECT_TRUE(Usable(popup->GetBuyBtn1()));
    ASSERT_TRUE(Tap(popup->GetBuyBtn1()));
    ASSERT_TRUE(Pump([this] { return Sent("item/gift") == 1 && Overlays() == 0; }));
    auto fields = SentFields("item/gift");
    // Row 1 of the treats list is item 5, and Pump() has made sure that there is one request to
    // read.
    EXPECT_EQ(fields[0]["iid"], "5");
    EXPECT_EQ(Ids(fields[0]["tpid"])[0].asInt64(), other);
}

// The completion is delivered by hand, with null for both data arguments. The handler has to take
// the balance from the current user, and must neither announce a purchase nor leave an overlay up.
TEST_F(GiftShop, ACompletionOfAnotherOperationOnlyRefreshesTheBalance)
{
    CGiftShopPopupAbstract* popup = Open(200, 1, {Player(pid, "Myself")});
    ASSERT_NE(popup, nullptr);
    s_core->GetAccountManager()->UpdateCurrentUser([](QVTemplate::storage::CUser& next) { next.SetChip(4321); });
    m_shop->OnServerCompleted(0, 11, nullptr, nullptr);
    Advance(0.5);
    EXPECT_EQ(popup->GetChipLabel()->getString(), "4,321");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Overlays(), 0);
}

} // namespace
