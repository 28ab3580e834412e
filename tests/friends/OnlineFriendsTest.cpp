// The online friends scene on the real core: only online friends in a room, in the server's
// order, with the badge; an empty list takes the list away; the join rules of a row; a private
// table says so and goes no further, any other table goes on to the game.
#include "support/ScreenFixtures.h"

#include "QVTemplate/controller/COnlineFriendListControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/scene/COnlineFriendSceneAbstract.h"
#include "QVTemplate/ui/society/COnlineFriendListLayerAbstract.h"
#include "engine/base/Director.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <mutex>

namespace
{

using QVTemplate::controller::COnlineFriendListControllerAbstract;
using QVTemplate::ui::COnlineFriendListCellLayerAbstract;
using QVTemplate::ui::COnlineFriendSceneAbstract;

// Counts the hand-over to the game, which the template leaves empty.
class JoiningController : public COnlineFriendListControllerAbstract
{
public:
    void GoToGame() override { ++s_goToGame; }
    // Static because the scene gets its controller through the factory; a test can read the count
    // without reaching that instance.
    static int s_goToGame;
};
int JoiningController::s_goToGame = 0;
// Has the signature of the factory pointer that SetUp replaces, which is why it returns the base
// type. The AutoPtr takes over the reference the new object starts with.
Poco::AutoPtr<COnlineFriendListControllerAbstract> MakeJoining()
{
    return Poco::AutoPtr<COnlineFriendListControllerAbstract>(new JoiningController());
}

class OnlineFriends : public screentest::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        JoiningController::s_goToGame = 0;
        // Has to be in place before a test enters the scene, since the scene's controller comes
        // from this factory.
        COnlineFriendListControllerAbstract::s_fpCreateOnlineFriendListController = &MakeJoining;
        m_pid = SignIn();
        m_user = new QVTemplate::storage::CUser();
        m_user->SetPid(m_pid);
        s_core->GetAccountManager()->SetCurrentUser(m_user);
    }
    void TearDown() override
    {
        // The factory pointer is shared by the whole process, so leaving it replaced would hand
        // the counting controller to tests that run later.
        COnlineFriendListControllerAbstract::s_fpCreateOnlineFriendListController =
            &QVTemplate::controller::CreateOnlineFriendListController;
        SceneTest::TearDown();
    }

    // Friends of the user: online or not, seated in a room or not (call with the world's lock held).
    long long Friend(const std::string& device, bool online, int roomId)
    {
        const long long pid = s_api->world().registerGuest(device).pid;
        s_world->social(pid).online = online;
        // A room id of 0 leaves the playing record unset, which is how a friend who is in no room
        // is made.
        if (roomId > 0)
        {
            Json::Value playing;
            playing["gamble_id"] = 2;
            playing["room_id"] = roomId;
            // Derived from the room, so room 3 gives table 1003. The cast picks the 64-bit integer
            // form of the JSON value.
            playing["table_id"] = Json::Value(static_cast<Json::Int64>(1000 + roomId));
            s_world->social(pid).playing = playing;
        }
        // Appended at the end, so the order of the calls is the server's order that the list test
        // checks.
        s_world->social(m_pid).friends.push_back(pid);
        return pid;
    }

    // The base must be named here: this function hides the base's template of the same name.
    static COnlineFriendSceneAbstract* Enter() { return SceneTest::Enter<COnlineFriendSceneAbstract>(); }

    long long m_pid = 0;
    QVTemplate::storage::CUserPtr m_user;
};

TEST_F(OnlineFriends, TheLayoutsPassTheChecker)
{
    screentest::ExpectLayoutsPass({"ccb/OnlineFriendListLayer.ccbi", "ccb/OnlineFriendListCell.ccbi"});
}

TEST_F(OnlineFriends, OnlyOnlineFriendsInARoomAreListedInTheServersOrderWithTheBadge)
{
    // Holds just the ids that should be shown, in order. The four friends cover the cases: two are
    // online and in a room, one is online without a room, and one is in a room but offline.
    std::vector<long long> listed;
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->social(m_pid).friends.clear();
        listed.push_back(Friend("online-playing-1", true, 3));
        Friend("online-idle", true, 0);
        Friend("offline-playing", false, 4);
        listed.push_back(Friend("online-playing-2", true, 5));
    }
    COnlineFriendSceneAbstract* scene = Enter();
    ASSERT_NE(scene, nullptr);
    engine::TableView* view = scene->GetOnlineFriendListLayer()->GetListView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(scene->GetOnlineFriendListLayer()->numberOfCellsInTableView(view), 2u);
    EXPECT_EQ(s_core->GetPlayerManager()->GetUserFriendPlayingCnt(), 2);
    EXPECT_FALSE(scene->GetCommonMenuLayer()->GetOnlineFriendBtn()->isEnabled()) << "this is the screen";
    // The row's layer sits in the table cell as the child with tag 2; the cast gives null if
    // something else is there.
    auto* first = dynamic_cast<COnlineFriendListCellLayerAbstract*>(view->cellAtIndex(0)->getChildByTag(2));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetChipsLabel()->getString(), "0 Buy In") << "the test core has no room list";
    std::string firstName;
    {
        // The expected name is read from the world under its lock. Comparing it with the first row
        // shows the order, as the row is not asked for an id.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        firstName = s_api->world().findByPid(listed[0])->name;
    }
    EXPECT_EQ(first->GetPlayerNameLabel()->getString(), firstName) << "in the server's order";

    // An empty list takes the list away and the badge with it.
    scene->RefreshOnlineFriendList(new QVTemplate::storage::CPlayerValueList());
    // The view pointer taken earlier must not be used from here on, so the layer is asked again.
    EXPECT_EQ(scene->GetOnlineFriendListLayer()->GetListView(), nullptr);
    EXPECT_EQ(s_core->GetPlayerManager()->GetUserFriendPlayingCnt(), 0);
}

TEST_F(OnlineFriends, ARowOffersTheJoinOnlyForATableOutsideSitAndGoPokerRooms)
{
    COnlineFriendSceneAbstract* scene = Enter();
    ASSERT_NE(scene, nullptr);
    struct Row
    {
        long long tableId;
        int gambleId, roomType;
        bool joinable;
    };
    // A table id has to be above zero, so 0 and -1 both switch the button off. With table 7 the
    // join is refused just when gamble id and room type are both 1; the last two rows change one
    // of them at a time and stay joinable.
    const Row rows[] = {{7, 2, 0, true},  {0, 2, 0, false}, {-1, 2, 0, false},
                        {7, 1, 1, false}, {7, 1, 0, true},  {7, 2, 1, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.tableId << "/" << row.gambleId << "/" << row.roomType);
        COnlineFriendListCellLayerAbstract* cell = COnlineFriendListCellLayerAbstract::MakeLayer(
            "Ann", "", "Vegas", "5K Buy In", 3, row.tableId, row.gambleId, row.roomType, Json::Value());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetJoinTableButton()->isEnabled(), row.joinable);
        EXPECT_EQ(cell->GetRoomNameLabel()->getString(), "Vegas");
    }
}

TEST_F(OnlineFriends, APrivateTableSaysSoAndAnyOtherGoesOnToTheGame)
{
    COnlineFriendSceneAbstract* scene = Enter();
    ASSERT_NE(scene, nullptr);
    // Keeps a counted reference, so replies can be handed to the scene's own controller directly.
    Poco::AutoPtr<COnlineFriendListControllerAbstract> controller = scene->GetOnlineFriendListController();
    struct Row
    {
        int mode;
        bool joins;
    };
    for (const Row& row : {Row{0, true}, Row{1, true}, Row{2, false}})
    {
        SCOPED_TRACE(row.mode);
        JoiningController::s_goToGame = 0;
        Poco::AutoPtr<QVTemplate::server::CQVServerData> data = new QVTemplate::server::CQVServerData();
        // The reply is built by hand and no server takes part, so each table mode can be tried
        // without a table of that kind.
        Poco::SharedPtr<QVTemplate::storage::CActionGameGetTable> action(
            new QVTemplate::storage::CActionGameGetTable(2, 9, row.mode));
        // The getter returns a reference, so the assignment writes into the table that the reply
        // carries.
        action->GetTable()->GetTableMode() = row.mode;
        // This is 1099511627779, too large for 32 bits; cut down to them it would become 3, and
        // the check on the controller's table id would fail.
        action->GetTable()->GetTableId() = (1LL << 40) + 3;
        data->GetAction() = action;
        // No request was sent, so the overlay one would have raised is put up by hand. The reply
        // must take it down again, whether or not the table can be joined.
        scene->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
        controller->OnServerCompleted(0, COnlineFriendListControllerAbstract::kOpGetTable, nullptr, data);
        EXPECT_EQ(scene->GetLoadingCount(), 0);
        EXPECT_EQ(JoiningController::s_goToGame, row.joins ? 1 : 0);
        // Mode and table id are stored on the controller for a private table too; what differs is
        // that the game is not entered.
        EXPECT_EQ(controller->GetTableMode(), row.mode);
        EXPECT_EQ(controller->GetTableId(), (1LL << 40) + 3);
        Advance(0.5);
        auto messages = engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running());
        // A joined table must raise no message, and there is nothing to close in that case.
        if (row.joins)
        {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]->GetMessageLabel()->getString(), "This is a private.");
        messages[0]->Close();
        Advance(0.5);
    }
}

} // namespace
