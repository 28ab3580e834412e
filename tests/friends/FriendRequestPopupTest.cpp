// The friend request popup on the real core: accepting and declining send their requests, remove
// the answered row and store the count; a refusal keeps both; closing reports to a handler that
// is kept alive for it.
#include "support/ScreenFixtures.h"
#include "support/SeenRequests.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/society/CSocietyPopupControllerAbstract.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/ui/society/CFriendRequestPopupAbstract.h"
#include "engine/base/Director.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <algorithm>
#include <mutex>

namespace
{

using QVTemplate::controller::CSocietyPopupControllerAbstract;
using QVTemplate::ui::CFriendRequestCellPopupAbstract;
using QVTemplate::ui::CFriendRequestPopupAbstract;

// Hears the popup's close report; counted like the friends screen's controller.
class ReportTarget : public QVTemplate::controller::CBaseController,
                     public QVTemplate::controller::IStandardViewEvent
{
public:
    // Counting here lets a test learn that the last reference has gone, which it could not ask of
    // the object itself.
    ~ReportTarget() override { ++s_destroyed; }
    void OnPopupEvent(std::string tag, int button) override { s_events.push_back({tag, button}); }
    // Static, so the reports can still be read after a test has dropped its own pointer to the
    // target. The price is that they carry over from test to test unless SetUp clears them.
    static std::vector<std::pair<std::string, int>> s_events;
    static int s_destroyed;
};
std::vector<std::pair<std::string, int>> ReportTarget::s_events;
int ReportTarget::s_destroyed = 0;

class FriendRequests : public screentest::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ReportTarget::s_events.clear();
        ReportTarget::s_destroyed = 0;
        m_pid = SignIn();
        // Held to the end of SetUp, because every line below reads or writes the server's world.
        // The sign-in comes before it, as the social record is looked up by m_pid.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        m_first = s_world->npc(0);
        m_second = s_world->npc(1);
        // The server starts with exactly these two requests and no friends, so the tests can
        // compare whole lists after an answer.
        s_world->social(m_pid).requests = {m_first, m_second};
        s_world->social(m_pid).friends.clear();
    }

    // Builds the client's copy of the waiting requests by hand instead of fetching it. The ids
    // must be the ones SetUp put on the server, or an answer would name a player who is not
    // waiting there. No VIP tier is set, and the accept test relies on that when it expects the
    // badge to be hidden.
    QVTemplate::storage::CPlayerValueListPtr Requests()
    {
        QVTemplate::storage::CPlayerValueListPtr list(new QVTemplate::storage::CPlayerValueList());
        for (long long pid : {m_first, m_second})
        {
            QVTemplate::storage::CPlayer p;
            p.SetPid(pid);
            p.SetName("Player " + std::to_string(pid));
            p.SetChip(250000);
            p.SetGold(12345);
            list->push_back(p);
        }
        return list;
    }

    // Queues the popup the way the friends screen does, with the report target as the info's handler.
    CFriendRequestPopupAbstract* Open(Poco::AutoPtr<ReportTarget> target)
    {
        m_controller = new CSocietyPopupControllerAbstract(
            Requests(), target.cast<QVTemplate::controller::CBaseController>());
        Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info(
            new QVTemplate::storage::CGenericPopupInfo());
        info->SetHandler(target.get());
        info->SetPopupTag(CSocietyPopupControllerAbstract::kPopupTag);
        // The true given to AutoPtr makes it take a reference of its own. Without it the queue's
        // pointer and m_controller would both release the same single reference.
        QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
            Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(m_controller.get(), true),
            info.cast<QVTemplate::storage::CBaseInfo>(), true);
        // Gives the queue time to bring the popup up before it is read; callers still check the
        // result for null.
        Advance(0.5);
        return m_controller->GetPopup();
    }

    // The row of a player, or null.
    static CFriendRequestCellPopupAbstract* RowOf(CFriendRequestPopupAbstract* popup, long long pid)
    {
        // Searches the node tree afresh on each call, so a caller sees the rows as they are now.
        // The cast is there because a row's id is unsigned while the tests keep signed ones.
        for (auto* row : engine::NodeFinder::allOf<CFriendRequestCellPopupAbstract>(popup))
            if (row->GetPid() == static_cast<unsigned long long>(pid))
                return row;
        return nullptr;
    }
    static void Press(CFriendRequestCellPopupAbstract* row, const char* button)
    {
        // Looks below one row instead of the whole popup, since every row has buttons of the same
        // names. The first match is tapped and the search ends there.
        for (auto* node : engine::NodeFinder::allOf<engine::Node>(row))
            if (node->getName() == button)
            {
                engine::Director::getInstance()->getTouchDispatcher()->tapNode(node);
                return;
            }
        // Records a failure without stopping the test, so the caller runs on with nothing pressed.
        ADD_FAILURE() << "no " << button;
    }
    std::vector<long long> ServerRequests()
    {
        // The list is copied while the lock is held, so the caller can compare it after the lock
        // is gone.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        return s_world->social(m_pid).requests;
    }
    std::vector<long long> ServerFriends()
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        return s_world->social(m_pid).friends;
    }
    // The count the client has stored, which is separate from the length of the server's list; a
    // test has to check both.
    static int RequestCount() { return s_core->GetPlayerManager()->GetUserFriendRequestCnt(); }

    long long m_pid = 0, m_first = 0, m_second = 0;
    // The test's own reference, so the controller can still be asked for its popup and requests
    // after the close.
    Poco::AutoPtr<CSocietyPopupControllerAbstract> m_controller;
};

TEST_F(FriendRequests, TheLayoutsPassTheChecker)
{
    screentest::ExpectLayoutsPass({"ccb/FriendRequestListPopup.ccbi", "ccb/FriendRequestListPopupCell.ccbi"});
}

TEST_F(FriendRequests, AcceptAndDeclineSendTheirRequestsRemoveTheRowAndStoreTheCount)
{
    ASSERT_GT(m_first, 1LL << 32) << "ids above 32 bits are found and removed";
    Poco::AutoPtr<ReportTarget> target(new ReportTarget());
    CFriendRequestPopupAbstract* popup = Open(target);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetFriendNoLabel()->getString(), "2");
    CFriendRequestCellPopupAbstract* first = RowOf(popup, m_first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetChipLabel()->getString(), "250K");
    EXPECT_EQ(first->GetGoldLabel()->getString(), "12,345");
    EXPECT_FALSE(first->GetVipStatus()->isVisible()) << "request records carry no VIP tier";

    struct Row
    {
        long long pid;
        const char* button;
        const char* command;
        std::vector<long long> requestsLeft, friends;
        std::string shown;
        int count;
    };
    // The rows build on each other and must stay in this order. Accepting the first player leaves
    // one request and one friend; declining the second then empties the requests, and the friend
    // list must still hold just the first.
    const Row rows[] = {
        {m_first, "AcceptButton", "user/add_friend", {m_second}, {m_first}, "1", 1},
        {m_second, "DeclineButton", "user/remove_friend_request", {}, {m_first}, "0", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.button);
        // Forgets the earlier traffic, so the count of 1 below belongs to this answer alone.
        s_api->clearSeen();
        CFriendRequestCellPopupAbstract* cell = RowOf(popup, row.pid);
        ASSERT_NE(cell, nullptr);
        Frames(2);
        Press(cell, row.button);
        // Checked with no frame in between: the press itself must put the loading overlay up. Its
        // return to zero then tells that the reply has been handled, and the checks after it
        // depend on that.
        EXPECT_EQ(Scene()->GetLoadingCount(), 1);
        ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
        EXPECT_EQ(seenrequests::CountCommand(s_api->seen(), row.command), 1);
        EXPECT_EQ(ServerRequests(), row.requestsLeft);
        EXPECT_EQ(ServerFriends(), row.friends);
        // Looked up by id again, because the cell pointer from before the press may no longer be
        // valid.
        EXPECT_EQ(RowOf(popup, row.pid), nullptr) << "the answered row is gone";
        EXPECT_EQ(m_controller->GetRequests()->size(), row.requestsLeft.size());
        EXPECT_EQ(popup->GetFriendNoLabel()->getString(), row.shown);
        EXPECT_EQ(RequestCount(), row.count);
    }
    EXPECT_EQ(popup->GetGridView(), nullptr) << "no rows, no grid";
    EXPECT_EQ(m_controller->GetPopup(), popup) << "the popup stays open";
    // Answering rows must not report anything; the single event expected further down comes from
    // the close.
    EXPECT_TRUE(ReportTarget::s_events.empty());
    ASSERT_TRUE(TapNamed("CloseButton"));
    Advance(0.5);
    EXPECT_EQ(ReportTarget::s_events, (std::vector<std::pair<std::string, int>>{{"FriendRequest", -1}}));
    EXPECT_EQ(m_controller->GetPopup(), nullptr);
}

TEST_F(FriendRequests, ARefusedAnswerKeepsTheRowAndTheCount)
{
    Poco::AutoPtr<ReportTarget> target(new ReportTarget());
    CFriendRequestPopupAbstract* popup = Open(target);
    ASSERT_NE(popup, nullptr);
    // Stored by hand to give the refusals a known value to leave alone. An answer wrongly counted
    // would turn the 2 into 1.
    s_core->GetPlayerManager()->SetUserFriendRequestCnt(2);
    for (const char* command : {"user/add_friend", "user/remove_friend_request"})
    {
        SCOPED_TRACE(command);
        testserver::GameApi::Misbehaviour refuse;
        refuse.command = command;
        s_api->misbehave(refuse);
        Frames(2);
        // Both rounds press the same player's row, which works because the first refusal has left
        // it in place.
        Press(RowOf(popup, m_first),
              std::string(command) == "user/add_friend" ? "AcceptButton" : "DeclineButton");
        ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
        EXPECT_NE(RowOf(popup, m_first), nullptr) << "still there to answer again";
        EXPECT_EQ(m_controller->GetRequests()->size(), 2u);
        EXPECT_EQ(popup->GetFriendNoLabel()->getString(), "2");
        EXPECT_EQ(RequestCount(), 2);
        // Lifted at the end of each round, so one command at a time is refused.
        s_api->clearMisbehaviour();
    }
    EXPECT_EQ(ServerRequests(), (std::vector<long long>{m_first, m_second}));
}

TEST_F(FriendRequests, TheCloseReportReachesItsHandlerEvenWhenNothingElseHoldsIt)
{
    Poco::AutoPtr<ReportTarget> target(new ReportTarget());
    CFriendRequestPopupAbstract* popup = Open(target);
    ASSERT_NE(popup, nullptr);
    // The friends screen goes away with its controller while the popup is still open.
    target = nullptr;
    // Open's by-value copy ended with the call and the test's pointer is now null, so a count of
    // zero means that the popup's side still holds the target.
    EXPECT_EQ(ReportTarget::s_destroyed, 0) << "held for the report";
    ASSERT_TRUE(TapNamed("CloseButton"));
    Advance(0.5);
    EXPECT_EQ(ReportTarget::s_events, (std::vector<std::pair<std::string, int>>{{"FriendRequest", -1}}));
    // The test's hold on the controller has to go before the count is read, as the controller was
    // given the target too.
    m_controller = nullptr;
    Advance(0.5);
    EXPECT_EQ(ReportTarget::s_destroyed, 1) << "let go once reported";
}

TEST_F(FriendRequests, AReplyAfterTheCloseOnlyTakesTheOverlayAway)
{
    Poco::AutoPtr<ReportTarget> target(new ReportTarget());
    CFriendRequestPopupAbstract* popup = Open(target);
    ASSERT_NE(popup, nullptr);
    Frames(2);
    Press(RowOf(popup, m_first), "AcceptButton");
    // Called straight after the press, before any pumping, so that the reply is handled with the
    // popup already closed.
    m_controller->OnCloseBtnPressed();
    ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
    // With the popup open an accepted player leaves this list, making it 1; after the close the
    // late reply must leave it alone.
    EXPECT_EQ(m_controller->GetRequests()->size(), 2u);
}

} // namespace
