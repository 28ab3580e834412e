// The lobby's road into a table on the real main menu scene after the start-up registration:
// the game's room list of blackjack rooms, a picked room entering its table, the chip store for a
// room above the user's chips, and each refusal's error popup with the prepared table let go.
#include "lobby/LobbyFixture.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/lobby/CRoomSelectLayerAbstract.h"
#include "app/RegisterLoader.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "blackjack/controller/CBJGameInvitationPopupController.h"
#include "blackjack/controller/CBJLobbyController.h"
#include "blackjack/controller/CBJProfilePopupController.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/lobby/CBJRoomCellLayer.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"
#include "android/ConsoleLog.h"
#include "engine/base/Director.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/ui/Control.h"
#include "testserver/GameApi.h"

#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"

#include <Poco/SharedPtr.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace
{

using blackjack::controller::CBJLobbyController;
using blackjack::ui::CBJRoomCellLayer;

// The test server's blackjack rooms: 1 and 2 are fast tables (15 s), 3 is not.
const char* const kRooms = R"({"2": [
  {"rid": 1, "type": 1, "name": "Beginner", "min_bet": 100, "action_timeout": 15},
  {"rid": 2, "type": 1, "name": "Riverside", "min_bet": 1000, "action_timeout": 15},
  {"rid": 3, "type": 2, "name": "High Stakes", "min_bet": 100000, "action_timeout": 20}],
  "1": [{"rid": 11, "type": 1, "buy_in": 2000}]})";

// Drives the lobby, invitation and profile controllers from a picked room to a table or an error,
// against the test server's scripted replies. A pick or an accept prepares a table scene and puts
// a loading overlay on the menu; the replies then either run that scene or show an error popup and
// let it go. The tests follow this through three shared things: the requests the server has seen,
// the menu's loading count and whether the entry is prepared. Replies arrive from workers, so
// waiting is done with Pump on a condition and not with a fixed number of frames.
class LobbyRoadTest : public lobbytest::LobbyTest
{
protected:
    // The order counts: the game's registrations, the room list and the speed setting are all in
    // place before EnterLobby, so the lobby is built from them. Popups that open on entry are
    // closed before the tap on the game mode button, which brings up the room list.
    void SetUp() override
    {
        LobbyTest::SetUp();
        RegisterLoader();
        ASSERT_EQ(s_core->GetStaticDataProcessor()->CreateTables(true, false), 0);
        ASSERT_GE(s_core->GetStaticDataProcessor()->InsertRoomList(kRooms), 0);
        SetFast(true);
        ASSERT_NE(EnterLobby(), nullptr);
        ASSERT_TRUE(Pump([] { return !LobbyRequests().empty(); }));
        Advance(0.5);
        CloseQueuedPopups();
        m_menu = MainMenu();
        // Keeps the menu valid after a table scene has replaced it as the running one, since tests
        // still read its loading count then.
        m_menu->retain();
        ASSERT_TRUE(TapNamed("GameMode1Btn"));
        Frames(2);
    }
    void TearDown() override
    {
        CloseQueuedPopups();
        // Null when an assertion ended SetUp before the menu was found.
        if (m_menu)
            m_menu->release();
        SetFast(false);
        LobbyTest::TearDown();
    }

    // The value is stored first and then loaded, because the settings manager takes it from the
    // store in LoadFromDB. TearDown sets it back to false so that the next test does not inherit
    // the fast speed.
    static void SetFast(bool fast)
    {
        s_core->GetUserDefault()->SetBool(QVFramework::eUSERDEFAULT_GAME_SPEED_HIGH, fast);
        s_core->GetSettingsManager()->LoadFromDB();
    }
    static void SetOwnChips(long long chips)
    {
        // The server's too: a lobby reply still on its way writes the user's chips as the server has them.
        SetChips(chips);
        // A new record, as a reply hands one over: a worker may be reading the current one now.
        s_core->GetAccountManager()->UpdateCurrentUser([chips](QVTemplate::storage::CUser& user) { user.SetChip(chips); });
    }

    // Null if the menu's lobby controller is not the game's own; the room list test asserts this
    // before it uses any cell.
    CBJLobbyController* BJLobby() const
    {
        return dynamic_cast<CBJLobbyController*>(m_menu->GetLobbyController().get());
    }
    // Searches the running scene, so it returns null for a room filtered out of the list and for
    // any room once the table has taken over. Ask again after a list refresh instead of keeping
    // the pointer.
    static CBJRoomCellLayer* Cell(long long rid)
    {
        for (CBJRoomCellLayer* cell : engine::NodeFinder::allOf<CBJRoomCellLayer>(Running()))
            if (cell->GetGameRoom() && cell->GetGameRoom().cast<blackjack::storage::CBJRoom>()->GetRoomId() == rid)
                return cell;
        return nullptr;
    }
    // Calls the cell's button handler directly with a touch-up event, so no popup or overlay lying
    // above can swallow it. The null assertion leaves this helper only: the calling test goes on
    // after the failure.
    static void Pick(CBJRoomCellLayer* cell)
    {
        ASSERT_NE(cell, nullptr);
        cell->OnButtonPressed(cell, engine::Control::kEventTouchUpInside);
    }
    // Counts exact matches among all requests the server still remembers, so a test that wants a
    // fresh count calls clearSeen first.
    static int Requests(const std::string& command)
    {
        int n = 0;
        for (const testserver::GameApi::Seen& seen : s_api->seen())
            n += seen.command == command;
        return n;
    }
    // Every field of the get_table requests seen so far, as one text each.
    static std::vector<std::string> GetTableRequests()
    {
        std::vector<std::string> out;
        for (const testserver::GameApi::Seen& seen : s_api->seen())
        {
            if (seen.command != "game/get_table")
                continue;
            std::string text;
            // Written as name=value; pairs, so a test can look for a table id without knowing
            // which field carries it.
            for (const auto& field : seen.fields)
                text += field.first + "=" + field.second + ";";
            out.push_back(text);
        }
        return out;
    }
    // Reads the last popup found, as "title: message". "(none)" stands for no popup and also for
    // one without a message label, which lets Pump poll it until an error is on screen.
    static std::string ShownMessage()
    {
        std::vector<QVTemplate::ui::CGenericPopup*> popups =
            engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running());
        if (popups.empty() || !popups.back()->GetMessageLabel())
            return "(none)";
        return popups.back()->GetTitleLabel()->getString() + ": " + popups.back()->GetMessageLabel()->getString();
    }

    QVTemplate::ui::CMainMenuSceneAbstract* m_menu = nullptr;
};

TEST_F(LobbyRoadTest, TheRoomListShowsTheBlackjackRoomsOfTheGameSpeed)
{
    ASSERT_NE(BJLobby(), nullptr);
    ASSERT_NE(Cell(1), nullptr);
    ASSERT_NE(Cell(2), nullptr);
    EXPECT_EQ(Cell(3), nullptr) << "a 20 s room is not a fast table";
    // The expected text comes from the same formatter, so this checks which amount is shown, the
    // room's min_bet of 1000, and not how it is written.
    EXPECT_EQ(Cell(2)->GetDesc1Label()->getString(), blackjack::ui::CBJBaseLayer::FormatBalance(1000, 3));

    SetFast(false);
    // The changed setting reaches the shown cells through this refresh; the fast rooms then go and
    // the 20 s room appears.
    m_menu->GetRoomSelectLayer()->RefreshRoomList(0);
    Frames(1);
    EXPECT_EQ(Cell(1), nullptr);
    ASSERT_NE(Cell(3), nullptr);
    EXPECT_EQ(Cell(3)->GetDesc1Label()->getString(), blackjack::ui::CBJBaseLayer::FormatBalance(100000, 3));
}

TEST_F(LobbyRoadTest, ChipsAtTheMinimumBetEnterTheTableAndOneChipFewerOpensTheStoreOnce)
{
    // Room 2 has a min_bet of 1000, so 999 is one chip short. The refusal is made before anything
    // is sent: no request, no prepared scene, just one store popup.
    SetOwnChips(999);
    Pick(Cell(2));
    Frames(2);
    EXPECT_EQ(PopupTitles(), std::vector<std::string>{"Store: chips"});
    EXPECT_EQ(Requests("game/get_table"), 0);
    EXPECT_FALSE(BJLobby()->GetTableEntry().IsPrepared());
    CloseQueuedPopups();

    // Exactly the minimum is enough, so the limit itself must pass.
    SetOwnChips(1000);
    // The count before the pick, so that the check below sees just the overlay this pick adds.
    const int overlays = m_menu->GetLoadingCount();
    Pick(Cell(2));
    EXPECT_EQ(m_menu->GetLoadingCount(), overlays + 1);
    EXPECT_TRUE(BJLobby()->GetTableEntry().IsPrepared());
    ASSERT_TRUE(Pump([] { return Requests("game/get_table") == 1; }));
    // This server has no table sockets: the join's reply is handed over as the table gives it.
    Poco::SharedPtr<QVTemplate::storage::CActionGameJoin> join(new QVTemplate::storage::CActionGameJoin(2, 2, 0, true));
    // Taken before the reply, because the entry no longer holds the scene once it has been
    // entered.
    blackjack::ui::CBJInGameScene* prepared = BJLobby()->GetTableEntry().GetScene();
    // Code 0 with no error text is a granted join: the very scene prepared at the pick becomes the
    // running one.
    BJLobby()->OnJoinGame(0, join.get());
    Frames(1);
    EXPECT_EQ(Running(), prepared);
    EXPECT_EQ(m_menu->GetLoadingCount(), 0);
    EXPECT_FALSE(BJLobby()->GetTableEntry().IsPrepared());
}

TEST_F(LobbyRoadTest, ARefusedTableShowsItsErrorAndLetsThePreparedSceneGoAtOnce)
{
    struct Case
    {
        const char* command;
        int errCode;
        const char* errMsg;
        const char* shown;
    };
    // Two different codes and server texts end in the same message: for get_table the server's own
    // wording is not shown.
    const Case cases[] = {
        {"game/get_table", 1, "no table", "Error: No available table."},
        {"game/get_table", 10006, "This table has just closed.", "Error: No available table."},
    };
    SetOwnChips(1000000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command + std::string(" ") + c.errMsg);
        testserver::GameApi::Misbehaviour refuse;
        refuse.command = c.command;
        refuse.errCode = c.errCode;
        refuse.errMsg = c.errMsg;
        // Armed before the pick, so the request that the pick sends meets the refusal.
        s_api->misbehave(refuse);
        Pick(Cell(1));
        ASSERT_TRUE(Pump([] { return ShownMessage() != "(none)"; }));
        EXPECT_EQ(ShownMessage(), c.shown);
        // Checked with no further waiting: by the time the error is visible the overlay must be
        // gone and the entry free for another pick.
        EXPECT_EQ(m_menu->GetLoadingCount(), 0);
        EXPECT_EQ(Running(), m_menu);
        EXPECT_FALSE(BJLobby()->GetTableEntry().IsPrepared()) << "let go as the error shows";
        CloseQueuedPopups();
    }
}

// The refused entry's completion waits behind other render-thread items (one each 0.3 s): a room
// picked as soon as the "Error" shows enters all the same, and the late completion leaves the
// new entry alone.
TEST_F(LobbyRoadTest, ARoomPickedRightAfterARefusalEntersWhileTheRefusalsCompletionStillWaits)
{
    SetOwnChips(1000000);
    testserver::GameApi::Misbehaviour refuse;
    refuse.command = "game/get_table";
    // One refusal for each of the two picks in this test.
    refuse.times = 2;
    s_api->misbehave(refuse);
    QVTemplate::task::GLDispatcher* dispatcher = QVTemplate::task::GLDispatcher::sharedGLDispatcher();
    // With the queue held, the reply and the items added below line up in a known order instead of
    // being run as they come.
    dispatcher->Pause();
    Pick(Cell(1));
    // Counted after the pick, so whatever the pick itself queued is not mistaken for the reply.
    const size_t picked = dispatcher->GetPendingCount();
    // The refusal's reply reaches the queue from a worker.
    for (int i = 0; i < 1500 && (Requests("game/get_table") == 0 || dispatcher->GetPendingCount() <= picked); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(dispatcher->GetPendingCount(), picked) << "the reply came";
    const int kAhead = 6;
    // Six filler items go in behind the reply. When the reply's item runs it shows the error, and
    // the completion it queues lands after these six.
    for (int i = 0; i < kAhead; ++i)
        s_core->GetMessageManager()->OnTaskCompleted(BJLobby(), 0, 999000 + i, QVTemplate::task::CAbstractTaskPtr());
    dispatcher->Resume();
    ASSERT_TRUE(Pump([] { return ShownMessage() != "(none)"; }));
    EXPECT_EQ(ShownMessage(), "Error: No available table.");
    const size_t waiting = dispatcher->GetPendingCount();
    // More than six means that all the fillers and at least one further item, the completion, are
    // still to come while the error is already shown.
    ASSERT_GT(waiting, static_cast<size_t>(kAhead)) << "the refusal's completion waits behind the six";
    EXPECT_FALSE(BJLobby()->GetTableEntry().IsPrepared());

    // Held again so that the old items can be run by hand after the second pick. The unchanged
    // count below shows that closing the popup neither ran nor added one.
    dispatcher->Pause();
    CloseQueuedPopups();
    ASSERT_EQ(dispatcher->GetPendingCount(), waiting);
    Pick(Cell(1));
    EXPECT_TRUE(BJLobby()->GetTableEntry().IsPrepared()) << "the pick is taken";
    // The late completion must find this same scene afterwards; a pointer is compared because
    // IsPrepared alone could not tell a replaced entry from a kept one.
    blackjack::ui::CBJInGameScene* second = BJLobby()->GetTableEntry().GetScene();
    // What waited when the error showed, the refusal's completion last: the new entry stays.
    for (size_t i = 0; i < waiting; ++i)
        dispatcher->DispatchATask(0);
    EXPECT_EQ(BJLobby()->GetTableEntry().GetScene(), second);
    // The second entry now gets its own refusal, which must still clean up in the normal way.
    dispatcher->Resume();
    ASSERT_TRUE(Pump([] { return Requests("game/get_table") == 2 && ShownMessage() != "(none)"; }));
    EXPECT_FALSE(BJLobby()->GetTableEntry().IsPrepared());
    EXPECT_EQ(m_menu->GetLoadingCount(), 0);
    CloseQueuedPopups();
}

TEST_F(LobbyRoadTest, JoinRepliesAreReadByCodeAndErrorText)
{
    struct Case
    {
        int code;
        const char* errMsg;
        const char* shown;
    };
    // -30001 has a fixed text, while -30002 passes the server's text on. A code of 0 with an error
    // text counts as a failure, and like the unlisted -1 it gets the general message, so "odd" is
    // not shown.
    const Case cases[] = {
        {-30001, "", "Error: The room is full."},
        {-30002, "Seat taken", "Error: Seat taken"},
        {0, "odd", "Error: Unable to enter room."},
        {-1, "", "Error: Unable to enter room."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        Poco::SharedPtr<QVTemplate::storage::CActionGameJoin> join(new QVTemplate::storage::CActionGameJoin(2, 1, 0, true));
        join->SetErrMsg(c.errMsg);
        // The reply goes straight to the handler without a pick, so the handler has to cope with
        // no prepared entry.
        BJLobby()->OnJoinGame(c.code, join.get());
        Frames(1);
        EXPECT_EQ(ShownMessage(), c.shown);
        CloseQueuedPopups();
    }
    Poco::SharedPtr<QVTemplate::storage::CActionGameGetTable> table(new QVTemplate::storage::CActionGameGetTable(2, 1, 0));
    table->SetErrMsg("full");
    BJLobby()->OnGetTable(0, table.get());
    Frames(1);
    EXPECT_EQ(ShownMessage(), "Error: No available table.") << "an error text fails a code of 0";
}

TEST_F(LobbyRoadTest, AnInvitationEntersItsOwnTableEvenInARoomMissingFromTheList)
{
    using blackjack::controller::CBJGameInvitationPopupController;
    SetOwnChips(1000000);
    testserver::GameApi::Misbehaviour refuse;
    refuse.command = "game/get_table";
    // A room missing from the room list: the entry goes on with a default room and the
    // table's own requests decide.
    Poco::AutoPtr<CBJGameInvitationPopupController> unknown(
        new CBJGameInvitationPopupController(2, 99, 5000000001LL, 42, 2));
    s_api->misbehave(refuse);
    unknown->AccpetAndJoinGame();
    EXPECT_EQ(m_menu->GetLoadingCount(), 1);
    EXPECT_TRUE(unknown->GetTableEntry().IsPrepared());
    ASSERT_TRUE(Pump([] { return ShownMessage() != "(none)"; }));
    EXPECT_EQ(ShownMessage(), "Error: No available table.");
    ASSERT_EQ(GetTableRequests().size(), 1u);
    // 5000000001 does not fit in 32 bits, so finding it in the request shows that the id was
    // carried whole.
    EXPECT_NE(GetTableRequests()[0].find("5000000001"), std::string::npos) << GetTableRequests()[0];
    EXPECT_EQ(m_menu->GetLoadingCount(), 0);
    // Waited for, unlike in the lobby's refusal test: here the prepared scene may go a little
    // after the error shows.
    EXPECT_TRUE(Pump([&] { return !unknown->GetTableEntry().IsPrepared(); }));
    CloseQueuedPopups();
    unknown = nullptr;
    // Starts the count again, so the single request expected next belongs to the second
    // invitation.
    s_api->clearSeen();

    // A known room: that table, its id whole, in the invitation's table mode.
    Poco::AutoPtr<CBJGameInvitationPopupController> invitation(
        new CBJGameInvitationPopupController(2, 2, 5000000001LL, 42, 2));
    // The refusal is armed anew before each accept, which keeps the entry from going on to a join.
    s_api->misbehave(refuse);
    invitation->AccpetAndJoinGame();
    EXPECT_EQ(m_menu->GetLoadingCount(), 1);
    ASSERT_TRUE(Pump([] { return ShownMessage() != "(none)"; }));
    EXPECT_EQ(ShownMessage(), "Error: No available table.");
    EXPECT_EQ(m_menu->GetLoadingCount(), 0);
    ASSERT_EQ(GetTableRequests().size(), 1u);
    const std::string request = GetTableRequests()[0];
    EXPECT_NE(request.find("5000000001"), std::string::npos) << request;
    // The failed entry lets its prepared scene go: a second Accept asks again, with its overlay.
    EXPECT_TRUE(Pump([&] { return !invitation->GetTableEntry().IsPrepared(); }));
    CloseQueuedPopups();
    s_api->misbehave(refuse);
    invitation->AccpetAndJoinGame();
    EXPECT_EQ(m_menu->GetLoadingCount(), 1);
    EXPECT_TRUE(invitation->GetTableEntry().IsPrepared());
    ASSERT_TRUE(Pump([] { return ShownMessage() != "(none)"; }));
    // Two since the last clearSeen: the second accept really asked the server again.
    EXPECT_EQ(GetTableRequests().size(), 2u);
    EXPECT_EQ(m_menu->GetLoadingCount(), 0);
    EXPECT_TRUE(Pump([&] { return !invitation->GetTableEntry().IsPrepared(); }));
    CloseQueuedPopups();

    // An invitation that goes while its entry is under way releases the scene it prepared.
    s_api->misbehave(refuse);
    invitation->AccpetAndJoinGame();
    ASSERT_TRUE(invitation->GetTableEntry().IsPrepared());
    blackjack::ui::CBJInGameScene* prepared = invitation->GetTableEntry().GetScene();
    // Without this reference the scene could be destroyed together with the invitation, and its
    // count could not be read afterwards.
    prepared->retain();
    const int references = prepared->retainCount();
    invitation = nullptr;
    // The count taken above includes the test's own reference. Exactly one less means that the
    // entry gave back its single hold, neither leaking it nor releasing twice.
    EXPECT_EQ(prepared->retainCount(), references - 1);
    prepared->release();
    // The request outlives the invitation that sent it, so the reply is allowed to arrive while
    // the fixture is still up and must do no harm with its controller gone.
    ASSERT_TRUE(Pump([] { return GetTableRequests().size() == 3u; }));
    Frames(3);
    // The overlay was put on the menu by an invitation that no longer exists, so the test takes
    // down what is left.
    while (m_menu->GetLoadingCount() > 0)
        m_menu->RemoveLoading();
}

TEST_F(LobbyRoadTest, TheRoomLookupWritesItsLinesToTheConsoleOrToTheLoggerAtErrorLevel)
{
    using blackjack::controller::CBJTableEntry;
    // The first list has no "2" entry at all, so there is no list to search. The second has a
    // broken element ahead of the wanted room, which is reported with its text.
    struct Case
    {
        const char* list;
        const char* line;
    } cases[] = {
        {R"({"1": [{"rid": 11, "type": 1, "buy_in": 2000}]})", "The room list is null"},
        {R"({"2": ["not a room", {"rid": 2, "type": 1, "name": "Riverside", "min_bet": 1000}]})",
         "Unable to parse room data: \"not a room\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(s_core->GetStaticDataProcessor()->CreateTables(true, false), 0);
        ASSERT_GE(s_core->GetStaticDataProcessor()->InsertRoomList(c.list), 0);
        // Must be paired with GetCapturedStdout before the next case starts, as googletest allows
        // one stdout capture at a time. Clearing the log capture as well keeps the previous case's
        // lines out of this one.
        testing::internal::CaptureStdout();
        android::LogCapture::Clear();
        android::LogCapture::Enable(true);
        CBJTableEntry::FindRoom(2);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_NE(console.find(c.line), std::string::npos) << console;
        // The two outputs exclude each other by default: the line went to the console and must be
        // absent from the log until the lookup below asks for the logger.
        EXPECT_EQ(android::LogCapture::Text().find(c.line), std::string::npos);
        CBJTableEntry::FindRoom(2, nullptr, CBJTableEntry::eROOMLOG_LOGGER);
        EXPECT_NE(android::LogCapture::Text().find(c.line), std::string::npos)
            << "written at the logger's default level";
        android::LogCapture::Enable(false);
    }
}

TEST_F(LobbyRoadTest, AGrantedTableReplyWithoutATableEndsTheEntryLikeARefusal)
{
    SetOwnChips(1000000);
    // The server answers get_table with success but names no table.
    const testserver::GameApi::ActionHandler real = s_api->actionHandler("game", "get_table");
    ASSERT_TRUE(static_cast<bool>(real));
    // The three fields are removed after the real handler has filled them in, so the reply differs
    // from a normal grant in nothing else.
    s_api->addAction("game", "get_table", [real](testserver::GameApiCall& call) {
        real(call);
        call.reply().removeMember("table_id");
        call.reply().removeMember("ws_host");
        call.reply().removeMember("ws_port");
    });
    Pick(Cell(1));
    EXPECT_EQ(m_menu->GetLoadingCount(), 1);
    // The result is stored and asserted after the real handler is back, because a failed assertion
    // here would leave the test with the altered one still installed.
    const bool shown = Pump([] { return ShownMessage() != "(none)"; });
    s_api->addAction("game", "get_table", real);
    ASSERT_TRUE(shown);
    EXPECT_EQ(ShownMessage(), "Error: No available table.");
    EXPECT_EQ(m_menu->GetLoadingCount(), 0);
    EXPECT_EQ(Running(), m_menu);
    EXPECT_TRUE(Pump([this] { return !BJLobby()->GetTableEntry().IsPrepared(); }));
    // With no table named there is nothing to join, so the entry must end before a join request
    // goes out.
    EXPECT_EQ(Requests("game/join_game"), 0);
}

TEST_F(LobbyRoadTest, TheProfileJoinsTheShownPlayersTableEvenWithoutItsRoomInTheList)
{
    SetOwnChips(1000000);
    // Left as constructed, with no room or table set on it, so the entry cannot depend on finding
    // a room in the list.
    QVTemplate::storage::CPlayerPtr player(new QVTemplate::storage::CPlayer());
    Poco::AutoPtr<QVTemplate::controller::CProfilePopupControllerAbstract> profile =
        QVTemplate::controller::CProfilePopupControllerAbstract::s_fpProfilePopupController(
            player, false, QVTemplate::storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND,
            Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>(), true);
    auto* bj = dynamic_cast<blackjack::controller::CBJProfilePopupController*>(profile.get());
    ASSERT_NE(bj, nullptr);
    testserver::GameApi::Misbehaviour refuse;
    refuse.command = "game/get_table";
    s_api->misbehave(refuse);
    bj->GoToGame();
    EXPECT_TRUE(bj->GetTableEntry().IsPrepared());
    ASSERT_TRUE(Pump([] { return ShownMessage() != "(none)"; }));
    EXPECT_EQ(ShownMessage(), "Error: No available table.");
    EXPECT_EQ(GetTableRequests().size(), 1u);
    // As with the invitation, the scene is dropped after the error is shown, so this waits instead
    // of checking at once.
    EXPECT_TRUE(Pump([bj] { return !bj->GetTableEntry().IsPrepared(); })) << "dropped with the completion";
}

} // namespace
