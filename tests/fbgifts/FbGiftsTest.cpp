// The Facebook gifts scene: fetching the requests, claiming one or all, removing, sending, and
// connecting or changing the Facebook account, against the Facebook stand-in and the server's
// record of who sent which request to whom.
#include "support/ScreenTest.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/gift/CFbSendRecGiftsControllerAbstract.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/gift/CFbSendRecGiftsCellLayerAbstract.h"
#include "QVTemplate/ui/gift/CFbSendRecGiftsLayerAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/scene/CFbSendRecGiftsSceneAbstract.h"
#include "engine/base/Director.h"
#include "engine/ui/ControlButton.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "jvmharness/StandInScript.h"
#include "testserver/screens/FacebookGifts.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace QVTemplate;
using controller::CFbSendRecGiftsControllerAbstract;
using testserver::FacebookGifts;
using ui::CFbSendRecGiftsCellLayerAbstract;
using ui::CFbSendRecGiftsSceneAbstract;

namespace {

// Holds copies of a player's ids and name, so a test can use them without holding the world's
// lock. The server side takes pid as the sender, while Facebook's answers and the gifts sent back
// carry fbId.
struct Sender
{
    long long pid;
    std::string fbId;
    std::string name;
};

// Two records have to agree in these tests: the world behind s_api, which knows the genuine
// requests and which are claimed, and s_facebook, which only repeats the text it was given. The
// usual order is Send, Publish, Enter, because the scene fetches its list as it comes up and a
// request published later stays unseen until another fetch.
class FbGiftsTest : public screentest::ScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        ScreenTest::SetUpTestSuite();
        s_facebook = new jvmharness::StandInScript("org/qvframework/qvfacebook/QVFBCpp2Java");
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        s_facebook->Reset();
        FacebookGifts::reset(s_api->world());
        pid = SignIn();
        // The senders are registered anew for each test, after the gift records are reset and the
        // player has signed in.
        ann = NewSender("Ann");
        bob = NewSender("Bob");
    }
    void TearDown() override
    {
        // Facebook calls still under way are waited for before the popups are closed. This is an
        // EXPECT and not an ASSERT, so the cleanup below still runs when the wait fails.
        EXPECT_TRUE(s_facebook->AwaitIdle());
        for (ui::CGenericPopup* popup : engine::NodeFinder::allOf<ui::CGenericPopup>(Running()))
            popup->Close();
        Frames(2);
        ScreenTest::TearDown();
    }

    static Sender NewSender(const std::string& name)
    {
        // The lock covers the counter as well as the new player. p is a reference into the world,
        // so its fields must be filled in and copied out before the lock is released.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // The counter runs on across all tests in the process, so no two senders share a device id
        // or a Facebook id. The first gets udid-fbgift-sender-1 and 100000000001, the second ends
        // in 2 in both.
        static int n = 0;
        testserver::GameApiPlayer& p = s_api->world().registerGuest("udid-fbgift-sender-" + std::to_string(++n));
        p.name = name;
        p.facebookId = std::to_string(100000000000LL + n);
        return Sender{p.pid, p.facebookId, p.name};
    }
    // The receiver is always the signed-in player, so this works only once SetUp has filled in
    // pid. It returns the request id, the same id that Claimed looks up and that deleteRequest is
    // expected to carry.
    std::string Send(const Sender& from, int iid) { return FacebookGifts::send(s_api->world(), from.pid, pid, iid); }
    // Facebook lists the player's open requests as the server holds them, plus any extra text.
    void Publish(const std::string& extra = "")
    {
        std::string text = FacebookGifts::outstandingFor(s_api->world(), pid);
        // Requests are separated by a bar. The bar is added only when there is text before it, so
        // extra text alone does not start with an empty request.
        if (!extra.empty())
            text += (text.empty() ? "" : "|") + extra;
        s_facebook->Set("getOutstandingRequests", text);
    }
    // The scene up, its first fetch answered.
    CFbSendRecGiftsSceneAbstract* Enter()
    {
        auto* scene = dynamic_cast<CFbSendRecGiftsSceneAbstract*>(CFbSendRecGiftsSceneAbstract::scene());
        // An ASSERT can't be used here, since gtest allows it only in functions that return void.
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        // The first fetch starts a frame after the scene is set. Without these frames the loading
        // count would still be 0, and the wait below would end before anything had been asked of
        // Facebook.
        Frames(2);
        EXPECT_TRUE(Pump([&] { return scene->GetLoadingCount() == 0; }));
        Frames(2);
        return scene;
    }
    static ui::CFbSendRecGiftsLayerAbstract* Gifts(CFbSendRecGiftsSceneAbstract* scene)
    {
        return scene->GetFbSendRecGiftsLayer();
    }
    static unsigned Rows(CFbSendRecGiftsSceneAbstract* scene)
    {
        engine::TableView* list = Gifts(scene)->GetListView();
        // The scene has no list at all when there is nothing to show, and that counts as zero
        // rows.
        return list ? list->getDataSource()->numberOfCellsInTableView(list) : 0;
    }
    static CFbSendRecGiftsCellLayerAbstract* Row(CFbSendRecGiftsSceneAbstract* scene, unsigned i)
    {
        engine::TableView* list = Gifts(scene)->GetListView();
        // A missing list, a missing cell or a child of another type all come back as null. Fetch
        // the row again after a removal, because the rows behind it move up and the same index
        // then means another request.
        engine::TableViewCell* cell = list ? list->cellAtIndex(i) : nullptr;
        return cell ? dynamic_cast<CFbSendRecGiftsCellLayerAbstract*>(
                          cell->getChildByTag(ui::CFbSendRecGiftsLayerAbstract::kCellLayerTag))
                    : nullptr;
    }
    static std::string RowText(CFbSendRecGiftsSceneAbstract* scene, unsigned i)
    {
        CFbSendRecGiftsCellLayerAbstract* row = Row(scene, i);
        // The placeholder makes a missing row show up as a readable mismatch in the test output
        // instead of a null access.
        return row && row->GetDesc() ? row->GetDesc()->getString() : "<no row>";
    }
    static bool TapRow(CFbSendRecGiftsSceneAbstract* scene, unsigned i, bool accept)
    {
        CFbSendRecGiftsCellLayerAbstract* row = Row(scene, i);
        // The cast gives both branches of the choice one common pointer type. The result is false
        // when the row is missing, but true does not mean the press had an effect: tapping the
        // disabled button of a claimed row also gives true.
        return row && Tap(accept ? static_cast<engine::Node*>(row->GetAcceptBtn()) : row->GetRemoveBtn());
    }
    static bool Claimed(const std::string& id)
    {
        // Reads the server's record, not what the screen shows. An id the server doesn't know
        // gives false, just like one that is still open.
        for (const FacebookGifts::Request& r : FacebookGifts::requests(s_api->world()))
            if (r.id == id)
                return r.claimed;
        return false;
    }
    static size_t Commands(const std::string& command)
    {
        size_t n = 0;
        // Counts over everything seen since the record was last cleared, not since the last press.
        // Tests that loop over cases take the count beforehand and compare the difference, or
        // clear the record first.
        for (const auto& s : s_api->seen())
            n += s.command == command;
        return n;
    }
    // Every request id Facebook was asked to delete, in order.
    static std::vector<std::string> Deleted()
    {
        std::vector<std::string> ids;
        // The stand-in keeps the last call only: the count tells how many there were.
        const int calls = s_facebook->Calls("deleteRequest");
        if (calls > 0)
            ids.push_back(s_facebook->LastArgs("deleteRequest").at(1));
        return ids;
    }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        // Each popup becomes title, colon, message. A missing or empty title leaves the colon in
        // front, which is why the connect prompt is expected as ": Connect Facebook to invite your
        // friends!".
        for (ui::CGenericPopup* popup : engine::NodeFinder::allOf<ui::CGenericPopup>(Running()))
            texts.push_back((popup->GetTitleLabel() ? popup->GetTitleLabel()->getString() : std::string()) + ": " +
                            (popup->GetMessageLabel() ? popup->GetMessageLabel()->getString() : std::string()));
        return texts;
    }
    // The "to" of the last gift request sent: "" for the friend picker.
    static std::string LastSentTo()
    {
        const std::vector<std::string> args = s_facebook->LastArgs("sendRequest");
        // Too few arguments gives a marker of its own, so that a request never sent can't be
        // mistaken for one that leaves the choice to the friend picker.
        if (args.size() < 3)
            return "<none>";
        const std::string& params = args[2];
        const std::string::size_type at = params.find("to=");
        if (at == std::string::npos)
            return "";
        const std::string::size_type end = params.find_first_of(",}", at);
        std::string to = params.substr(at + 3, end - at - 3);
        // A list of ids has commas of its own: take up to the next key.
        const std::string::size_type close = params.find('}', at);
        // Takes everything after "to=" up to the closing brace, commas included. With "{to=11,12}"
        // at is 1 and close is 9, so five characters from position 4 give "11,12", where stopping
        // at the first comma would give only "11".
        to = params.substr(at + 3, close - at - 3);
        return to;
    }

    static jvmharness::StandInScript* s_facebook;
    long long pid = 0;
    Sender ann, bob;
};

jvmharness::StandInScript* FbGiftsTest::s_facebook = nullptr;

} // namespace

// Sets up the scene by hand instead of through Enter, because Enter runs past the very frames
// whose state is checked here: before the first fetch, while it is out, and after its answer.
TEST_F(FbGiftsTest, TheSceneShowsTheProfileBarTheMenuWithoutItsGiftButtonAndTheRequestsOnTheNextFrame)
{
    Send(ann, 1);
    Send(bob, 4);
    Publish();
    auto* scene = dynamic_cast<CFbSendRecGiftsSceneAbstract*>(CFbSendRecGiftsSceneAbstract::scene());
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    EXPECT_EQ(s_facebook->Calls("getOutstandingRequests"), 0) << "the first fetch waits for the next frame";
    ASSERT_NE(scene->GetProfileMenuLayer(), nullptr);
    ASSERT_NE(scene->GetCommonMenuLayer(), nullptr);
    EXPECT_FALSE(scene->GetCommonMenuLayer()->GetGiftBtn()->isEnabled());
    Frames(2);
    EXPECT_EQ(s_facebook->Calls("getOutstandingRequests"), 1);
    EXPECT_EQ(scene->GetLoadingCount(), 1) << "the overlay while Facebook answers";
    ASSERT_TRUE(Pump([&] { return scene->GetLoadingCount() == 0; }));
    // This has to be an ASSERT, since the last check dereferences row 1 without testing it for
    // null.
    ASSERT_EQ(Rows(scene), 2u);
    EXPECT_TRUE(Gifts(scene)->GetHaveRecordLayer()->isVisible());
    EXPECT_FALSE(Gifts(scene)->GetNoRecordLayer()->isVisible());
    EXPECT_TRUE(Gifts(scene)->GetAcceptAllBtn()->isVisible());
    EXPECT_TRUE(Gifts(scene)->GetSendBtn()->isVisible());
    EXPECT_FALSE(Gifts(scene)->GetFbBtn()->isVisible());
    EXPECT_EQ(RowText(scene, 0) + "|" + RowText(scene, 1),
              "Ann sent you a Gift, \naccept and send it back!|Bob sent you a Gift, \naccept and send it back!");
    EXPECT_EQ(Row(scene, 1)->GetIndex(), 1);
}

TEST_F(FbGiftsTest, WithoutFacebookOrWithoutRequestsTheListIsEmptyAndNoButtonShows)
{
    struct Case
    {
        const char* what;
        bool connected;
    };
    const Case cases[] = {{"not connected", false}, {"no requests", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The test scripts "3" for an open session and "0" for none. The state is set before Enter
        // because the scene looks at it when it decides whether to fetch.
        s_facebook->Set("getActiveSessionState", c.connected ? "3" : "0");
        s_facebook->Set("getOutstandingRequests", "");
        CFbSendRecGiftsSceneAbstract* scene = Enter();
        // Without a session Facebook isn't asked at all, so the empty list in the two cases comes
        // about in different ways although the screen looks the same.
        EXPECT_EQ(s_facebook->Calls("getOutstandingRequests"), c.connected ? 1 : 0);
        EXPECT_EQ(Gifts(scene)->GetListView(), nullptr);
        EXPECT_FALSE(Gifts(scene)->GetHaveRecordLayer()->isVisible());
        EXPECT_TRUE(Gifts(scene)->GetNoRecordLayer()->isVisible());
        for (ui::CMenuItemImage* b : {Gifts(scene)->GetAcceptAllBtn(), Gifts(scene)->GetSendBtn(), Gifts(scene)->GetFbBtn()})
            EXPECT_FALSE(b->isVisible());
        if (!c.connected)
        {
            // No list fetched: accepting all has nothing to claim.
            scene->GetFbSendRecGiftsController()->OnButtonPressed(Gifts(scene)->GetAcceptAllBtn(), 0);
            EXPECT_FALSE(scene->GetFbSendRecGiftsController()->IsAcceptAllInFlight());
        }
        // Sending needs Facebook: without it the button does nothing.
        scene->GetFbSendRecGiftsController()->OnButtonPressed(Gifts(scene)->GetSendBtn(), 0);
        EXPECT_EQ(s_facebook->Calls("sendRequest"), c.connected ? 1 : 0);
        if (c.connected)
        {
            EXPECT_EQ(LastSentTo(), "") << "Facebook's friend picker chooses";
        }
        // Clears the call counts for the next case, which again expects exactly one call or none.
        s_facebook->Reset();
    }
}

TEST_F(FbGiftsTest, ClaimingOneShowsTheGiftSendsOneBackToItsSenderAndDeletesTheRequest)
{
    const std::string fromAnn = Send(ann, 1);
    const std::string fromBob = Send(bob, 4);
    Publish();
    CFbSendRecGiftsSceneAbstract* scene = Enter();
    ASSERT_EQ(Rows(scene), 2u);
    // The second row is claimed and not the first, so that an answer wrongly put on row 0 would
    // show up in the checks below.
    ASSERT_TRUE(TapRow(scene, 1, true));
    // The delete on Facebook is waited for because it follows from the server's answer. The two
    // frames after it let the row redraw before its text is read.
    ASSERT_TRUE(Pump([&] { return s_facebook->Calls("deleteRequest") == 1; }));
    Frames(2);
    EXPECT_TRUE(Claimed(fromBob));
    EXPECT_FALSE(Claimed(fromAnn));
    EXPECT_EQ(RowText(scene, 1), "You received Golden Cup!");
    EXPECT_EQ(Row(scene, 1)->GetAcceptBtn()->GetNormalLabel()->getString(), "Sent!");
    EXPECT_FALSE(Row(scene, 1)->GetAcceptBtn()->isEnabled());
    EXPECT_EQ(RowText(scene, 0), "Ann sent you a Gift, \naccept and send it back!");
    // The request id is the second argument of deleteRequest.
    EXPECT_EQ(s_facebook->LastArgs("deleteRequest").at(1), fromBob);
    EXPECT_EQ(s_facebook->Calls("sendRequest"), 1);
    EXPECT_EQ(LastSentTo(), bob.fbId);
    EXPECT_TRUE(Messages().empty());

    // A claimed row takes no second claim.
    ASSERT_TRUE(TapRow(scene, 1, true));
    Frames(3);
    EXPECT_EQ(Commands("item/claim_gift"), 1u);
}

TEST_F(FbGiftsTest, TwoQuickClaimsOnNeighbouringRowsEachSettleTheirOwnRequest)
{
    const std::string fromAnn = Send(ann, 1);
    const std::string fromBob = Send(bob, 4);
    Publish();
    CFbSendRecGiftsSceneAbstract* scene = Enter();
    // Both presses before either answer; a repeated press on a row under way sends nothing.
    ASSERT_TRUE(TapRow(scene, 0, true));
    Frames(1);
    EXPECT_FALSE(Row(scene, 0)->GetAcceptBtn()->isEnabled()) << "the row is blocked while its claim is out";
    ASSERT_TRUE(TapRow(scene, 1, true));
    // The handler is called directly because the disabled button would swallow a tap. The
    // controller itself must notice that this request already has a claim out.
    scene->GetFbSendRecGiftsController()->OnCellButtonPressed(Row(scene, 0), CFbSendRecGiftsControllerAbstract::kCellAcceptTag, 0);
    // Removing a row whose claim is out waits for the answer.
    scene->GetFbSendRecGiftsController()->OnCellButtonPressed(Row(scene, 1), CFbSendRecGiftsControllerAbstract::kCellRemoveTag, 1);
    // The removal is dropped, not put off until later: row 1 is still in the list at the end and
    // shows its gift.
    EXPECT_EQ(Rows(scene), 2u);
    ASSERT_TRUE(Pump([&] { return s_facebook->Calls("deleteRequest") == 2; }));
    Frames(2);
    EXPECT_EQ(Commands("item/claim_gift"), 2u);
    EXPECT_TRUE(Claimed(fromAnn));
    EXPECT_TRUE(Claimed(fromBob));
    EXPECT_EQ(RowText(scene, 0), "You received Rose!");
    EXPECT_EQ(RowText(scene, 1), "You received Golden Cup!");
    EXPECT_EQ(s_facebook->Calls("sendRequest"), 2);
    // The selected index is one value shared by all rows, and the last press left it at 1. Row 0
    // still got its own gift, so an answer must find its row by request and not by this index.
    EXPECT_EQ(scene->GetFbSendRecGiftsController()->GetSelectedIndex(), 1);
}

TEST_F(FbGiftsTest, RemovingAnUnclaimedRowDeletesItOnFacebookAndAClaimedOneOnlyLeavesTheList)
{
    const std::string fromAnn = Send(ann, 1);
    const std::string fromBob = Send(bob, 4);
    Publish();
    CFbSendRecGiftsSceneAbstract* scene = Enter();
    // Ann's request is removed without being claimed. It goes from the list and from Facebook,
    // while the server's record keeps it as unclaimed.
    ASSERT_TRUE(TapRow(scene, 0, false));
    Frames(2);
    EXPECT_EQ(s_facebook->Calls("deleteRequest"), 1);
    EXPECT_EQ(s_facebook->LastArgs("deleteRequest").at(1), fromAnn);
    ASSERT_EQ(Rows(scene), 1u);
    EXPECT_EQ(RowText(scene, 0), "Bob sent you a Gift, \naccept and send it back!") << "the next row moves up";
    EXPECT_EQ(Row(scene, 0)->GetIndex(), 0);
    EXPECT_FALSE(Claimed(fromAnn));

    ASSERT_TRUE(TapRow(scene, 0, true));
    // The count of 2 is one delete for Ann's removed request and one for Bob's claimed one.
    // Removing Bob's row afterwards must leave it at 2.
    ASSERT_TRUE(Pump([&] { return s_facebook->Calls("deleteRequest") == 2; }));
    Frames(2);
    ASSERT_TRUE(TapRow(scene, 0, false));
    Frames(2);
    EXPECT_EQ(s_facebook->Calls("deleteRequest"), 2) << "a claimed request was deleted when it was claimed";
    // With the last row gone the list itself is taken away, and the scene goes back to its empty
    // state without being fetched again.
    EXPECT_EQ(Gifts(scene)->GetListView(), nullptr);
    EXPECT_TRUE(Gifts(scene)->GetNoRecordLayer()->isVisible());
    EXPECT_FALSE(Gifts(scene)->GetAcceptAllBtn()->isVisible());
}

// Three requests meet a daily limit of 10, 2 or 0. With room for two, the third is refused but no
// message appears, because at least one gift came through. With no room all three are refused, and
// a single message stands for them.
TEST_F(FbGiftsTest, AcceptAllSucceedsQuietlyWhenOneGiftIsClaimedAndShowsTheLastRefusalWhenNoneIs)
{
    struct Case
    {
        const char* what;
        int dailyClaims;
        int claimed;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"room for all", 10, 3, {}},
        {"room for two", 2, 2, {}},
        {"no room", 0, 0, {"Daily Limit Reached: You have collected all the gifts you can today."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_facebook->Reset();
        FacebookGifts::reset(s_api->world());
        FacebookGifts::setDailyClaims(s_api->world(), c.dailyClaims);
        // A braced list is evaluated from left to right, so the ids stand in the order sent. Ann
        // sends twice, which gives three requests but only two people to send a gift back to.
        const std::vector<std::string> ids = {Send(ann, 1), Send(bob, 4), Send(ann, 2)};
        Publish();
        CFbSendRecGiftsSceneAbstract* scene = Enter();
        ASSERT_EQ(Rows(scene), 3u);
        ASSERT_TRUE(Tap(Gifts(scene)->GetAcceptAllBtn()));
        // The flag must be up right after the tap. Otherwise the wait below would end at once and
        // the checks would run before any claim was made.
        ASSERT_TRUE(scene->GetFbSendRecGiftsController()->IsAcceptAllInFlight());
        ASSERT_TRUE(Pump([&] { return !scene->GetFbSendRecGiftsController()->IsAcceptAllInFlight(); }));
        Frames(4);
        EXPECT_EQ(Messages(), c.messages);
        int claimed = 0;
        for (const std::string& id : ids)
            claimed += Claimed(id) ? 1 : 0;
        // The same number is checked in three places: the server's record, the deletes on Facebook
        // and the rows on screen. A refused request must stay open in all of them.
        EXPECT_EQ(claimed, c.claimed);
        EXPECT_EQ(s_facebook->Calls("deleteRequest"), c.claimed);
        int shownClaimed = 0;
        for (unsigned i = 0; i < 3; ++i)
            shownClaimed += RowText(scene, i).rfind("You received ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(shownClaimed, c.claimed);
        if (c.claimed == 3)
        {
            // One request back to the two senders together.
            EXPECT_EQ(s_facebook->Calls("sendRequest"), 1);
            std::vector<std::string> both = {ann.fbId, bob.fbId};
            // The ids are expected in string order, joined by a comma, and each only once although
            // Ann sent two of the three gifts.
            std::sort(both.begin(), both.end());
            EXPECT_EQ(LastSentTo(), both[0] + "," + both[1]);
        }
        // Popups left open would be picked up by Messages in the next case, where none may be
        // expected.
        for (ui::CGenericPopup* popup : engine::NodeFinder::allOf<ui::CGenericPopup>(Running()))
            popup->Close();
        Frames(2);
    }
}

// Accept all runs on a worker while the rows stay the render thread's: a row removed meanwhile
// stays removed, a row's own Accept sends no second claim for a request the task covers, and the
// task's answers land on the rows by request id: one claim and one delete per request.
TEST_F(FbGiftsTest, AcceptAllWorksOnItsOwnCopyWhileTheRowsAreRemovedAndPressed)
{
    const std::vector<std::string> ids = {Send(ann, 1), Send(bob, 4), Send(ann, 2)};
    Publish();
    CFbSendRecGiftsSceneAbstract* scene = Enter();
    ASSERT_EQ(Rows(scene), 3u);
    CFbSendRecGiftsControllerAbstract* controller = scene->GetFbSendRecGiftsController();

    // The server holds the claims back until the rows have been worked on.
    const testserver::GameApi::ActionHandler claim = s_api->actionHandler("item", "claim_gift");
    ASSERT_TRUE(bool(claim));
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    s_api->addAction("item", "claim_gift",
                     [&, claim](testserver::GameApiCall& call)
                     {
                         {
                             std::unique_lock<std::mutex> lock(mutex);
                             // The condition is checked before and after each wake-up, so neither
                             // an early release nor a spurious wake-up does harm. The ten-second
                             // limit keeps a failed test from blocking the server for good. The
                             // lock is dropped before the real claim runs.
                             released.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
                         }
                         claim(call);
                     });
    ASSERT_TRUE(Tap(Gifts(scene)->GetAcceptAllBtn()));
    // From here the task is known to be under way, with its first claim held at the server.
    // Working on the rows any earlier would not show that the task and the rows are independent.
    ASSERT_TRUE(Pump([&] { return Commands("item/claim_gift") == 1; }));

    // Takes away Ann's first row while the task's first claim is held. Bob's row moves from index
    // 1 to 0, so indexes noted before the removal no longer fit.
    ASSERT_TRUE(TapRow(scene, 0, false));
    Frames(2);
    ASSERT_EQ(Rows(scene), 2u);
    // This is Bob's request now, and the task already covers it. The press must not add a claim,
    // which is why the total below is three and not four.
    controller->OnCellButtonPressed(Row(scene, 0), CFbSendRecGiftsControllerAbstract::kCellAcceptTag, 0);
    Frames(2);
    {
        // The flag is set under the same mutex the handler waits with, so the change can't slip in
        // between its check and its sleep and be missed.
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
    }
    released.notify_all();
    ASSERT_TRUE(Pump([&] { return !controller->IsAcceptAllInFlight(); }));
    Frames(4);
    // The wrapper refers to locals of this test, so it is replaced before they go out of scope.
    s_api->addAction("item", "claim_gift", claim);

    EXPECT_EQ(Rows(scene), 2u) << "the removed row stays removed";
    for (unsigned i = 0; i < Rows(scene); ++i)
        EXPECT_EQ(RowText(scene, i).rfind("You received ", 0), 0u) << RowText(scene, i);
    // Bob sent item 4, the Golden Cup. Had the answers been placed by their old positions, his row
    // would show the Rose from Ann's removed request.
    EXPECT_EQ(RowText(scene, 0), "You received Golden Cup!") << "the answers land on their own rows";
    EXPECT_EQ(Commands("item/claim_gift"), 3u) << "one claim per request";
    EXPECT_EQ(s_facebook->Calls("deleteRequest"), 3) << "one delete per request";
    EXPECT_TRUE(Claimed(ids[1]));
    EXPECT_TRUE(Claimed(ids[2]));
}

// Ids past the sizes the claim carries (a 64-bit sender id, a 32-bit item) are refused like any
// member that is not a number: nothing is sent and the row stays as it was.
TEST_F(FbGiftsTest, AClaimWhoseNumbersDoNotFitIsRefusedAndNothingIsSent)
{
    const Sender eve = NewSender("Eve");
    const std::string genuine = Send(eve, 1);
    const std::string fpid = std::to_string(eve.pid);
    // Each value is just outside a type's range or would wrap into it. 9223372036854775808 is one
    // above the signed 64-bit maximum, and 18446744073709551615 would turn into -1. For the item,
    // 4294967296 would be cut to 0 in 32 bits, while 2147483648 and -2147483649 lie one past
    // either end. The @ stands for Eve's real pid.
    const char* const datas[] = {
        "{\"fpid\":9223372036854775808,\"iid\":1}",
        "{\"fpid\":18446744073709551615,\"iid\":1}",
        "{\"fpid\":@,\"iid\":4294967296}",
        "{\"fpid\":@,\"iid\":2147483648}",
        "{\"fpid\":@,\"iid\":-2147483649}",
    };
    for (const char* data : datas)
    {
        std::string text = data;
        const std::string::size_type at = text.find('@');
        if (at != std::string::npos)
            text.replace(at, 1, fpid);
        SCOPED_TRACE(text);
        s_facebook->Reset();
        s_facebook->Set("getOutstandingRequests", "strRequestId=" + genuine + ";strSenderId=" + eve.fbId +
                                                      ";strSenderName=Eve;strData=" + text);
        CFbSendRecGiftsSceneAbstract* scene = Enter();
        ASSERT_EQ(Rows(scene), 1u);
        const size_t claims = Commands("item/claim_gift");
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(TapRow(scene, 0, true));
        // The refusal happens inside the tap itself, so its output is already there when the
        // capture ends and no claim is ever marked as under way.
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("exception caught"), std::string::npos) << said;
        EXPECT_FALSE(scene->GetFbSendRecGiftsController()->IsClaimInFlight(genuine));
        // A few frames give a stray claim the chance to show before the count is compared.
        Frames(3);
        EXPECT_EQ(Commands("item/claim_gift"), claims);
        EXPECT_EQ(RowText(scene, 0), "Eve sent you a Gift, \naccept and send it back!");
        EXPECT_TRUE(Row(scene, 0)->GetAcceptBtn()->isEnabled());
    }
    EXPECT_FALSE(Claimed(genuine));
}

// Unlike numbers that don't fit, these claims do go out, even the one whose data is no JSON, and
// it is the server that turns them down. Each case must therefore add exactly one claim and still
// cause no delete and no gift back.
TEST_F(FbGiftsTest, AClaimTheServerDoesNotHoldForThisPlayerIsRefusedAndNothingIsSentOrDeleted)
{
    const Sender eve = NewSender("Eve");
    // A request Eve sent to Ann, not to the player.
    const std::string toSomeoneElse = FacebookGifts::send(s_api->world(), eve.pid, ann.pid, 4);
    const std::string genuine = Send(eve, 1);
    struct Case
    {
        const char* what;
        std::string request;
    };
    const Case cases[] = {
        {"an id the server never issued",
         "strRequestId=999;strSenderId=" + eve.fbId + ";strSenderName=Eve;strData={\"fpid\":" + std::to_string(eve.pid) +
             ",\"iid\":4}"},
        {"another player's request",
         "strRequestId=" + toSomeoneElse + ";strSenderId=" + eve.fbId + ";strSenderName=Eve;strData={\"fpid\":" +
             std::to_string(eve.pid) + ",\"iid\":4}"},
        {"a genuine id with a dearer item",
         "strRequestId=" + genuine + ";strSenderId=" + eve.fbId + ";strSenderName=Eve;strData={\"fpid\":" +
             std::to_string(eve.pid) + ",\"iid\":5}"},
        {"data that is no JSON", "strRequestId=" + genuine + ";strSenderId=" + eve.fbId + ";strSenderName=Eve;strData=oops"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_facebook->Reset();
        s_facebook->Set("getOutstandingRequests", c.request);
        CFbSendRecGiftsSceneAbstract* scene = Enter();
        ASSERT_EQ(Rows(scene), 1u);
        const size_t claims = Commands("item/claim_gift");
        ASSERT_TRUE(TapRow(scene, 0, true));
        const std::string id = Row(scene, 0)->GetFbRequestData()->GetRequestId();
        // The claim must be seen as under way first, or the wait for its end would pass without an
        // answer.
        ASSERT_TRUE(scene->GetFbSendRecGiftsController()->IsClaimInFlight(id));
        ASSERT_TRUE(Pump([&] { return !scene->GetFbSendRecGiftsController()->IsClaimInFlight(id); }));
        Frames(2);
        EXPECT_EQ(Commands("item/claim_gift"), claims + 1);
        EXPECT_EQ(s_facebook->Calls("deleteRequest"), 0);
        EXPECT_EQ(s_facebook->Calls("sendRequest"), 0);
        EXPECT_EQ(RowText(scene, 0), "Eve sent you a Gift, \naccept and send it back!");
        EXPECT_TRUE(Row(scene, 0)->GetAcceptBtn()->isEnabled()) << "a refused claim frees its row";
        for (ui::CGenericPopup* popup : engine::NodeFinder::allOf<ui::CGenericPopup>(Running()))
            popup->Close();
        Frames(2);
    }
    EXPECT_FALSE(Claimed(toSomeoneElse));
    EXPECT_FALSE(Claimed(genuine));
}

TEST_F(FbGiftsTest, ConnectingRunsLogInUserInfoAndLinkThenFetchesAndAFailedLogInStops)
{
    s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_FB_ID, "");
    struct Case
    {
        const char* what;
        const char* success;
        bool linked;
    };
    const Case cases[] = {{"log-in refused", "0", false}, {"log-in accepted", "1", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_facebook->Reset();
        s_api->clearSeen();
        // With the session closed the scene comes up without fetching. The single fetch counted at
        // the end can then only be the one that follows linking.
        s_facebook->Set("getActiveSessionState", "0");
        s_facebook->Set("getUserInfo", "id=100999;name=Pat Doe;first_name=Pat");
        CFbSendRecGiftsSceneAbstract* scene = Enter();
        Send(ann, 1);
        Publish();
        s_facebook->Set("success", c.success);
        scene->GetFbSendRecGiftsController()->OnButtonPressed(Gifts(scene)->GetFbBtn(), 0);
        EXPECT_EQ(s_facebook->Calls("login"), 1);
        // Facebook now reports the session open for the rest of the chain.
        s_facebook->Set("getActiveSessionState", "3");
        if (!c.linked)
        {
            // Nothing signals that a chain has stopped, so the test waits until Facebook is idle
            // and runs eight more frames before checking that no user info was asked for.
            ASSERT_TRUE(s_facebook->AwaitIdle());
            Frames(8);
            EXPECT_EQ(s_facebook->Calls("getUserInfo"), 0);
            EXPECT_EQ(scene->GetLoadingCount(), 0);
            EXPECT_TRUE(Messages().empty());
            continue;
        }
        ASSERT_TRUE(Pump([&] { return !Messages().empty(); }));
        EXPECT_EQ(Messages(), std::vector<std::string>{"Facebook: Connect Success."});
        ASSERT_EQ(Commands("user/add_fb_friend"), 1u);
        for (const auto& s : s_api->seen())
            if (s.command == "user/add_fb_friend")
            {
                // The id sent to the server is the one Facebook's user info gave, 100999, and not
                // one stored earlier.
                EXPECT_EQ(s.fields.at("fbid"), "100999");
            }
        s_facebook->Set("success", "1");
        // At least one row is asked for, not exactly one: the request Ann sent in the refused case
        // is still open, so the second case finds two.
        ASSERT_TRUE(Pump([&] { return Rows(scene) >= 1 && scene->GetLoadingCount() == 0; }));
        EXPECT_EQ(s_facebook->Calls("getOutstandingRequests"), 1) << "the list is fetched once linked";
    }
}

TEST_F(FbGiftsTest, ChangingTheAccountAsksUnderTheStoredNameAndYesLogsOutAndInAgain)
{
    s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_FB_NAME, "Ann Smith");
    struct Case
    {
        bool yes;
        int logins;
    };
    // Closing the prompt must leave the session alone. Yes must cause one logout and one login, so
    // a single number serves both counts.
    for (const Case& c : {Case{false, 0}, Case{true, 1}})
    {
        SCOPED_TRACE(c.yes);
        s_facebook->Reset();
        Publish();
        CFbSendRecGiftsSceneAbstract* scene = Enter();
        scene->GetFbSendRecGiftsController()->OnButtonPressed(Gifts(scene)->GetFbBtn(), 0);
        Frames(1);
        Advance(0.5);
        EXPECT_EQ(Messages(), std::vector<std::string>{
                                  "Facebook: Connecting Ann Smith \n Please log out of Facebook in order to change accounts."});
        auto popups = engine::NodeFinder::allOf<ui::CGenericPopup>(Running());
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->GetYesButton()->GetNormalLabel()->getString(), "Change Account");
        EXPECT_EQ(popups[0]->GetNoButton()->GetNormalLabel()->getString(), "Close");
        ASSERT_TRUE(Tap(c.yes ? popups[0]->GetYesButton() : popups[0]->GetNoButton()));
        Frames(2);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(s_facebook->Calls("logout"), c.logins);
        EXPECT_EQ(s_facebook->Calls("login"), c.logins);
        ASSERT_TRUE(s_facebook->AwaitIdle());
        Frames(4);
    }
}

TEST_F(FbGiftsTest, TheConnectPromptIsQueuedOnceAndItsOkConnectsNothing)
{
    // This flag is what allows the prompt. PopFacebookConnect clears it straight away, before the
    // popup has been seen, and so a second prompt isn't queued.
    s_core->GetAppsManager()->SetCanPopConnectFacebook(true);
    Publish();
    CFbSendRecGiftsSceneAbstract* scene = Enter();
    scene->GetFbSendRecGiftsController()->PopFacebookConnect();
    EXPECT_FALSE(s_core->GetAppsManager()->GetCanPopConnectFacebook());
    Frames(2);
    Advance(0.5);
    EXPECT_EQ(Messages(), std::vector<std::string>{": Connect Facebook to invite your friends!"});
    auto popups = engine::NodeFinder::allOf<ui::CGenericPopup>(Running());
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(popups[0]->GetCloseButton()->isVisible());
    EXPECT_EQ(popups[0]->GetOkButton()->GetNormalLabel()->getString(), "Connect");
    // The popup is answered through its Ok button and not a Yes button, so it closes without
    // starting the login that Yes starts in the change-account prompt.
    ASSERT_TRUE(Tap(popups[0]->GetOkButton()));
    Frames(2);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(s_facebook->Calls("login"), 0) << "only a yes changes the account";
}
