// The news and more-games popups: their lists, the campaign cells (icons, amounts, picture
// addresses) and what a touch does.
#include <cmath>

#include "popups/PopupTest.h"

#include "QVTemplate/controller/popup/CMoreGamePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CNewsPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/IXSControlHandler.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/picture/CUrlSprite.h"
#include "QVTemplate/ui/popup/CMoreGamesPopupAbstract.h"
#include "QVTemplate/ui/popup/CMoreGamesPopupCellAbstract.h"
#include "QVTemplate/ui/popup/CNewsPopupAbstract.h"
#include "QVTemplate/ui/popup/CNewsPopupCellLayerAbstract.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/base/Director.h"
#include "engine/touch/TouchDispatcher.h"

using namespace QVTemplate;
using ui::CMoreGamesPopupAbstract;
using ui::CMoreGamesPopupCellAbstract;

namespace {

// Counts the requests for campaigns and never answers them; the tests hand their lists to the
// popup through RefreshList.
class CCampaignSource : public controller::IXSControlHandler
{
public:
    void GetCampaignList() override { ++asked; }
    int asked = 0;
};

// Derives the texts from the name: "poker" gives the description "poker for free" and the picture
// "img/poker.png", a relative path that PictureUrl accepts. The link stays empty unless a test
// touches the cell.
XSECampaign Campaign(const std::string& name, int tappId, double amount, const std::string& link = "")
{
    XSECampaign c;
    c.camName = name;
    c.camDesc = name + " for free";
    c.tappId = tappId;
    c.tappImg = "img/" + name + ".png";
    c.amount = amount;
    c.link = link;
    return c;
}

// Builds n items numbered from 0. News(0) is an empty list, which is not the same as a null
// pointer; the empty-news test passes both.
ui::CNewsPopupAbstract::CNewsListPtr News(int n)
{
    ui::CNewsPopupAbstract::CNewsListPtr list = new std::vector<Poco::SharedPtr<storage::CNews>>();
    for (int i = 0; i < n; ++i)
    {
        // A new object for each round, because the list stores pointers: a shared one would make
        // all rows show the last item's texts.
        Poco::SharedPtr<storage::CNews> news = new storage::CNews();
        news->SetTitle("Title " + std::to_string(i));
        news->SetContent("Text " + std::to_string(i));
        list->push_back(news);
    }
    return list;
}

class ListPopupsTest : public popuptest::PopupTest
{
protected:
    // The more-games popup up over the scene with a campaign source of the test's.
    CMoreGamesPopupAbstract* ShowMoreGames()
    {
        CMoreGamesPopupAbstract* popup = CMoreGamesPopupAbstract::MakePopup();
        // Not an ASSERT, which cannot be used in a function that returns a value.
        EXPECT_NE(popup, nullptr);
        // The popup asks this source half a second later, so it is a member of the fixture and not
        // a local of this function. TearDown closes leftover popups before the members are
        // destroyed.
        popup->SetXSControlHandler(&source);
        // Goes straight into the scene, without the popup queue or a controller, so no loading
        // overlay is involved.
        scene->addChild(popup);
        popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
        return popup;
    }
    // Taps the middle of a row's cell (a cell has no size of its own: the list's cell size).
    static bool TapCell(engine::TableView* list, unsigned i)
    {
        // Null for a row that is not built, such as one scrolled out of view; the tap then reports
        // false.
        engine::TableViewCell* cell = list->cellAtIndex(i);
        if (!cell)
            return false;
        const engine::Size size = list->getDataSource()->cellSizeForTable(list);
        // Half the cell size is a point in the cell's own coordinates and is converted to the
        // place where the cell now is. The tap passes through the dispatcher, so touch priorities
        // apply as they do for a finger.
        engine::Director::getInstance()->getTouchDispatcher()->tap(
            cell->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
        return true;
    }
    static CMoreGamesPopupCellAbstract* CellAt(engine::TableView* list, unsigned i)
    {
        engine::TableViewCell* cell = list->cellAtIndex(i);
        // The campaign layer is a tagged child of the table's cell, not the cell itself. The
        // result is null if the row is not built or the child is of another type.
        return cell ? dynamic_cast<CMoreGamesPopupCellAbstract*>(cell->getChildByTag(CMoreGamesPopupAbstract::kCellLayerTag))
                    : nullptr;
    }

    CCampaignSource source;
};

} // namespace

TEST_F(ListPopupsTest, NewsShowsOneColumnOfItemsFirstAtTheTop)
{
    Poco::AutoPtr<controller::CNewsPopupControllerAbstract> controller = new controller::CNewsPopupControllerAbstract(News(10));
    Queue(controller.get());
    Settle();
    ui::CNewsPopupAbstract* popup = controller->GetPopup();
    ASSERT_NE(popup, nullptr);
    engine::TableView* list = popup->GetListView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getColumns(), 1u);
    EXPECT_EQ(list->getDirection(), engine::ScrollView::kDirectionVertical);
    EXPECT_GT(list->getContainerSize().height, list->getViewSize().height) << "ten rows scroll";
    ASSERT_NE(list->cellAtIndex(0), nullptr);
    auto* first = dynamic_cast<ui::CNewsPopupCellLayerAbstract*>(
        list->cellAtIndex(0)->getChildByTag(ui::CNewsPopupAbstract::kCellLayerTag));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitleLabel()->getString(), "Title 0");
    EXPECT_EQ(first->GetContentLabel()->getString(), "Text 0");
    const engine::Rect shown = list->getViewRect();
    // A cell's y grows upwards from its origin. If the list opened at its lower end, item 0 would
    // lie outside the view rectangle or would not be built.
    const engine::Point top = list->cellAtIndex(0)->convertToWorldSpace(engine::Point(0, 65));
    EXPECT_TRUE(shown.containsPoint(top)) << "the first item at the top of the list";
    EXPECT_EQ(list->cellAtIndex(9), nullptr) << "the last rows are built when they scroll in";

    // Touching an item only logs.
    ASSERT_TRUE(TapCell(list, 1));
    // The same pointer shows that the popup was neither closed nor replaced, and the count that
    // nothing was stacked on it.
    EXPECT_EQ(controller->GetPopup(), popup);
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
}

TEST_F(ListPopupsTest, EmptyNewsShowsTheFrameOnly)
{
    // An empty list and a null one have to give the same popup.
    for (ui::CNewsPopupAbstract::CNewsListPtr news : {News(0), ui::CNewsPopupAbstract::CNewsListPtr()})
    {
        ui::CNewsPopupAbstract* popup = ui::CNewsPopupAbstract::MakePopupWithData(news);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetListView(), nullptr);
        // The getter alone could be null while a table is still attached, so the node tree is
        // searched as well.
        EXPECT_TRUE(engine::NodeFinder::allOf<engine::TableView>(popup).empty());
        EXPECT_NE(engine::NodeFinder::byName(popup, "CloseButton"), nullptr);
    }
}

TEST_F(ListPopupsTest, MoreGamesAsksForCampaignsHalfASecondAfterItIsShown)
{
    CMoreGamesPopupAbstract* popup = ShowMoreGames();
    // At 0.45 seconds the request is not yet due, at 0.55 it has been made, and five seconds more
    // show that it does not repeat.
    Advance(0.45);
    EXPECT_EQ(source.asked, 0);
    Advance(0.1);
    EXPECT_EQ(source.asked, 1);
    Advance(5);
    EXPECT_EQ(source.asked, 1) << "once";
    ASSERT_TRUE(Tap(engine::NodeFinder::byName(popup, "CloseButton")));
    Frames(1);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(ListPopupsTest, MoreGamesFillsThreeColumnsAndEachListReplacesTheLast)
{
    CMoreGamesPopupAbstract* popup = ShowMoreGames();
    Settle();
    // The source never answers, so settling alone brings no list.
    EXPECT_EQ(popup->GetListView(), nullptr);
    popup->RefreshList({Campaign("poker", 1, 5000), Campaign("slots", 2, 1500000), Campaign("keno", 6, 10),
                        Campaign("other", 99, 250)});
    engine::TableView* list = popup->GetListView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getColumns(), 3u) << "a cell a third of the list's width";
    ASSERT_NE(CellAt(list, 3), nullptr);
    // Indexes 0 and 2 are the two ends of the first row, and 3 begins the next one. As y grows
    // upwards, the second row has the smaller y.
    const engine::Point a = list->cellAtIndex(0)->getPosition(), b = list->cellAtIndex(2)->getPosition(),
                        d = list->cellAtIndex(3)->getPosition();
    EXPECT_FLOAT_EQ(a.y, b.y) << "three campaigns fill the first row";
    EXPECT_GT(b.x, a.x);
    EXPECT_LT(d.y, a.y) << "the fourth starts the second row";
    EXPECT_FLOAT_EQ(d.x, a.x);
    EXPECT_EQ(CellAt(list, 1)->GetTitleLabel()->getString(), "slots");
    EXPECT_EQ(CellAt(list, 1)->GetDescLabel()->getString(), "slots for free");
    // The amount is written without thousands separators, unlike the chips of the level-up reward.
    EXPECT_EQ(CellAt(list, 1)->GetAmountLabel()->getString(), "+ 1500000");

    // An empty list takes the list away; a later one builds a new list.
    popup->RefreshList({});
    // The earlier list pointer refers to the table that was taken away, so from here on the popup
    // is asked for its list again.
    EXPECT_EQ(popup->GetListView(), nullptr);
    EXPECT_TRUE(engine::NodeFinder::allOf<engine::TableView>(popup).empty());
    popup->RefreshList({Campaign("bingo", 5, 1)});
    ASSERT_NE(popup->GetListView(), nullptr);
    // Exactly one table in the tree shows that the new list does not sit on top of an old one.
    EXPECT_EQ(engine::NodeFinder::allOf<engine::TableView>(popup).size(), 1u);
    EXPECT_EQ(CellAt(popup->GetListView(), 0)->GetTitleLabel()->getString(), "bingo");
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
    popup->Close();
}

TEST_F(ListPopupsTest, CampaignAmountsAreWrittenAsAStreamDoesButNeverInExponentForm)
{
    // A stream's default six digits would turn 1500000 into 1.5e+06 and 0.00001 into 1e-05; here
    // the digits are written out. 2.6 keeps its fraction, while 1234567.5 has more than six digits
    // before the point and is rounded to 1234568. The plus is a fixed prefix, so a negative amount
    // reads "+ -2500000". Not-a-number and infinity become 0.
    const std::pair<double, const char*> cases[] = {
        {5000, "+ 5000"},
        {1500000, "+ 1500000"},
        {0, "+ 0"},
        {999999, "+ 999999"},
        {1000000, "+ 1000000"},
        {2.6, "+ 2.6"},
        {1e20, "+ 100000000000000000000"},
        {-2500000, "+ -2500000"},
        {1234567.5, "+ 1234568"},
        {0.00001, "+ 0.00001"},
        {std::nan(""), "+ 0"},
        {HUGE_VAL, "+ 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        EXPECT_EQ(CMoreGamesPopupCellAbstract::AmountText(c.first), c.second);
    }
}

TEST_F(ListPopupsTest, APicturePathIsFetchedOnlyAsARelativePathUnderTheCrossSellHost)
{
    const std::string base = "http://xs.example.invalid:8080/xs";
    // The base supplies host, port and prefix, and a campaign only the tail. One leading slash
    // makes no difference and a space becomes %20. The result is empty for an empty path, a double
    // leading slash (which would name another host), a scheme, an "@", a backslash, a line break,
    // and for ".." or slashes in percent-encoded form too.
    const std::pair<const char*, std::string> cases[] = {
        {"img/app3.png", base + "/img/app3.png"},
        {"/img/app3.png", base + "/img/app3.png"},
        {"img/my app.png", base + "/img/my%20app.png"},
        {"", ""},
        {"//evil.example.invalid/x.png", ""},
        {"@evil.example.invalid/x.png", ""},
        {"http://evil.example.invalid/x.png", ""},
        {"javascript:alert(1)", ""},
        {"../secret.png", ""},
        {"img/../../secret.png", ""},
        {"img/%2e%2e/%2E%2E/secret.png", ""},
        {"img%2F%2Fevil.example.invalid", ""},
        {"img\\..\\x.png", ""},
        {"img/x.png?u=@evil", ""},
        {"img/\nx.png", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(CMoreGamesPopupCellAbstract::PictureUrl(base, c.first), c.second);
    }
    // A base that already ends in a slash does not get a second one.
    EXPECT_EQ(CMoreGamesPopupCellAbstract::PictureUrl(base + "/", "a.png"), base + "/a.png");
}

TEST_F(ListPopupsTest, ACellShowsItsLocalIconUntilThePictureArrivesAndRefusesAForeignPicture)
{
    struct Case
    {
        const char* name;
        int tappId;
        const char* picture;
        const char* localIcon; // file name of the texture shown, or null for none
        bool fetched;
    };
    // Ids 3 and 12 have a local icon, 99 has none. An unknown id starts without a texture but
    // still fetches its picture; a refused picture leaves the local icon and sets no address.
    const Case cases[] = {
        {"known app", 3, "img/roulette.png", "xs_roulette.png", true},
        {"unknown app", 99, "img/other.png", nullptr, true},
        {"foreign picture", 12, "//evil.example.invalid/x.png", "xs_videopoker.png", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XSECampaign campaign = Campaign("app", c.tappId, 1);
        // Replaces the "img/app.png" that Campaign derived from the name.
        campaign.tappImg = c.picture;
        // The cell is built on its own, without a popup or list. No frame is run before the
        // checks, so they see the state before a picture arrives.
        CMoreGamesPopupCellAbstract* cell = CMoreGamesPopupCellAbstract::MakeLayer(campaign);
        ASSERT_NE(cell, nullptr);
        ui::CUrlSprite* icon = cell->GetIconSprite();
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isVisible());
        if (c.localIcon)
        {
            ASSERT_NE(icon->getTexture(), nullptr);
            const std::string key = icon->getTexture()->getKey();
            // Only the end of the key is looked for, as the directory in front of it does not
            // matter here.
            EXPECT_NE(key.find(std::string("icons/75x75/") + c.localIcon), std::string::npos) << key;
        }
        else
            EXPECT_EQ(icon->getTexture(), nullptr);
        // An address on the sprite stands for the fetch; its result is not awaited.
        EXPECT_EQ(!icon->GetUrl().empty(), c.fetched) << icon->GetUrl();
    }
    EXPECT_EQ(CMoreGamesPopupCellAbstract::LocalIcon(99), "");
}

TEST_F(ListPopupsTest, TouchingACellOpensItsCampaignOnlyForAWebOrStoreLink)
{
    CMoreGamesPopupAbstract* popup = ShowMoreGames();
    Settle();
    popup->RefreshList({Campaign("poker", 1, 5000, "https://store.example.invalid/app/1"),
                        Campaign("slots", 2, 10, "market://details?id=com.example.slots"),
                        Campaign("keno", 6, 10, "javascript:alert(1)")});
    Frames(1); // the list takes the popup's priority
    // Starts the OpenUrl count at 0 for the table below.
    s_system->Reset();
    struct Case
    {
        unsigned index;
        int opened; // OpenUrl calls after the touch
        const char* link;
    };
    // The opened column is a running total: the two accepted links bring it to 1 and 2, and the
    // refused one leaves it at 2.
    const Case cases[] = {
        {0, 1, "https://store.example.invalid/app/1"},
        {1, 2, "market://details?id=com.example.slots"},
        {2, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(TapCell(popup->GetListView(), c.index));
        EXPECT_EQ(s_system->Calls("OpenUrl"), c.opened);
        if (c.link)
        {
            // The link has to be passed on unchanged and as the only argument.
            EXPECT_EQ(s_system->LastArgs("OpenUrl"), std::vector<std::string>{c.link});
        }
    }
    popup->Close();
}

TEST_F(ListPopupsTest, TheMoreGamesControllerShowsThePopupBehindTheOverlayUntilTheCampaignsAnswer)
{
    // The reference held here keeps the controller alive while the test plays the task's answers
    // to it by hand.
    Poco::AutoPtr<controller::CMoreGamePopupControllerAbstract> controller =
        new controller::CMoreGamePopupControllerAbstract();
    Queue(controller.get());
    ASSERT_NE(controller->GetPopup(), nullptr);
    EXPECT_EQ(Overlays(), 1);
    controller->OnTaskCompleted(0, 35, nullptr); // not the campaigns' answer
    EXPECT_EQ(Overlays(), 1);
    // A failed request with no data must still take the overlay away, or the popup would stay
    // blocked behind it.
    controller->OnTaskCompleted(-1, controller::CMoreGamePopupControllerAbstract::kOperationMoreGames, nullptr);
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(controller->GetPopup()->GetListView(), nullptr) << "a failed request shows no list";
    // A repeated answer must not remove an overlay again, since none of this controller's is left.
    controller->OnTaskCompleted(-1, controller::CMoreGamePopupControllerAbstract::kOperationMoreGames, nullptr);
    EXPECT_EQ(Overlays(), 0) << "the overlay is taken away once";
}
