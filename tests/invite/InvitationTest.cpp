// Inviting friends to the player's table and the invitee's popup: player A's list and its
// selection rules, the invitation request, the test server's push to B, and B's invitation popup.
#include "support/ScreenTest.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/invite/CInviteFriendToJoinGamePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CGameInvitationPopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/invite/CGameInvitationPopupAbstract.h"
#include "QVTemplate/ui/invite/CInviteFriendToJoinGameCellLayerAbstract.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/ui/invite/CInviteFriendToJoinGamePopupAbstract.h"
#include "engine/nodes/NodeFinder.h"
#include "jvmharness/JvmHarness.h"

#include <json/reader.h>

#include <algorithm>

namespace {

using QVTemplate::controller::CGameInvitationPopupControllerAbstract;
using QVTemplate::controller::CInviteFriendToJoinGamePopupControllerAbstract;
using QVTemplate::ui::CInviteFriendToJoinGameCellLayerAbstract;
typedef CInviteFriendToJoinGamePopupControllerAbstract Controller;

// Cut to 32 bits this would become 2705032705, so the id comparisons below fail if the value
// passes through a narrower type on its way.
const long long kTable = 7000000001LL; // above 2^32

class InvitationTest : public screentest::ScreenTest
{
protected:
    // The server's player gets the name that the invitation text is later checked for, and an
    // empty friend list, so a test's list holds just the friends it adds itself.
    void SetUp() override
    {
        ScreenTest::SetUp();
        ann = SignIn();
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_api->world().findByPid(ann)->name = "Ann";
        s_world->social(ann).friends.clear();
    }
    void TearDown() override
    {
        controller = nullptr;
        ScreenTest::TearDown();
    }
    // Registers a guest on the test server, makes it a friend of Ann and returns its pid. With a
    // table above 0 the friend is also shown as playing there; 0 leaves the playing state
    // untouched.
    long long Friend(const std::string& name, bool online, long long table = 0)
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // Counts on through the whole process, so each call registers under an identifier of its
        // own, also across tests.
        static int n = 0;
        testserver::GameApiPlayer& p = s_api->world().registerGuest("invite-friend-" + std::to_string(++n));
        p.name = name;
        testserver::GameWorld::Social& s = s_world->social(p.pid);
        s.online = online;
        if (table > 0)
        {
            // Gamble 2 and room 1 are the values Open uses by default, so a friend at kTable
            // differs in nothing from someone sitting with Ann.
            s.playing = Json::Value(Json::objectValue);
            s.playing["gamble_id"] = 2;
            s.playing["room_id"] = 1;
            s.playing["table_id"] = Json::Int64(table);
        }
        s_world->social(ann).friends.push_back(p.pid);
        return p.pid;
    }
    // The signed-in user sits at kTable.
    void SeatUser(long long pid, const std::string& name)
    {
        QVTemplate::storage::CUserPtr user(new QVTemplate::storage::CUser());
        user->SetPid(pid);
        user->SetName(name);
        QVTemplate::storage::CPlaying playing;
        playing.SetTableId(kTable);
        user->SetPlaying(playing);
        s_core->GetAccountManager()->SetCurrentUser(user);
    }
    // Opens the popup for gamble 2 and waits for its friend list. A loading count of 0 alone is
    // not enough, since it can also be 0 before the popup exists.
    void Open(int room = 1, long long table = kTable)
    {
        controller = new Controller(2, room, table);
        QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(controller,
                                                                             new QVTemplate::storage::CBaseInfo());
        ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0 && controller->GetPopup(); }));
        Advance(0.5);
    }
    // Finds a row by the tag it got when the list was built. Gives null when no child has the tag
    // or the child is not a row, so a test can also assert that a row is missing.
    CInviteFriendToJoinGameCellLayerAbstract* Row(int tag)
    {
        return dynamic_cast<CInviteFriendToJoinGameCellLayerAbstract*>(controller->GetContentLayer()->getChildByTag(tag));
    }
    // Hands the button with this tag straight to the controller, without a touch. The rows are not
    // reached this way: tests pass the row itself to OnButtonPressed.
    void Press(int tag)
    {
        engine::Node* button = nullptr;
        for (engine::Node* n : engine::NodeFinder::allOf<QVTemplate::ui::CMenuItemImage>(controller->GetPopup()))
            if (n->getTag() == tag)
                button = n;
        ASSERT_NE(button, nullptr) << tag;
        controller->OnButtonPressed(button, 0);
    }
    // The pids are the keys of the controller's selection; the expected lists are sorted to match
    // their ascending order.
    std::vector<long long> Ticked()
    {
        std::vector<long long> out;
        for (const auto& e : controller->GetSelection())
            out.push_back(e.first);
        return out;
    }
    bool SendShown() { return controller->GetPopup()->GetSendInvitationButton()->isVisible(); }

    long long ann = 0;
    Poco::AutoPtr<Controller> controller;
};

// Bob and Eve are online, Cid is offline, and Dee plays at the very table the popup invites to, so
// three rows and two headers are expected.
TEST_F(InvitationTest, TheListHasOnlineFriendsFirstAndLeavesOutThoseAtTheTable)
{
    const long long bob = Friend("Bob", true);
    const long long cid = Friend("Cid", false);
    Friend("Dee", true, kTable);
    const long long eve = Friend("Eve", true);
    SeatUser(ann, "Ann");
    Open();

    // The list [Bob, Cid, Eve] walked from its end: Eve 0, Cid 1, Bob 2; placed bottom-up.
    struct Row
    {
        int tag;
        long long pid;
        float y;
    };
    // The local struct Row hides the fixture's method of that name inside this test, so the method
    // is called through this->.
    for (const Row& r : {Row{1, cid, 0}, Row{0, eve, 200}, Row{2, bob, 300}})
    {
        SCOPED_TRACE(r.tag);
        ASSERT_NE(this->Row(r.tag), nullptr);
        EXPECT_EQ(this->Row(r.tag)->GetPlayer().GetPid(), r.pid);
        // The positions are whole multiples of 100, which a float holds exactly, so a plain
        // comparison is enough.
        EXPECT_EQ(this->Row(r.tag)->getPosition().y, r.y);
        EXPECT_FALSE(this->Row(r.tag)->GetCheckBoxStatus());
    }
    EXPECT_EQ(this->Row(3), nullptr) << "Dee sits at the table";
    std::vector<std::string> headers;
    // Whatever child is not a friend row is taken for a header and recorded by its height.
    for (engine::Node* n : controller->GetContentLayer()->getChildren())
        if (!dynamic_cast<CInviteFriendToJoinGameCellLayerAbstract*>(n))
            headers.push_back(std::to_string(static_cast<int>(n->getPosition().y)));
    // From the bottom up: Cid at 0, the offline header at 100, Eve at 200, Bob at 300, the online
    // header at 400.
    EXPECT_EQ(headers, (std::vector<std::string>{"100", "400"})) << "offline header over Cid, online on top";
    // Five entries of 100 make 500, and the content is 40 less than that.
    EXPECT_EQ(controller->GetContentLayer()->getContentSize().height, 500 - 40);
    EXPECT_FALSE(SendShown()) << "the layout's visibility until the first press";
}

// Builds a single row without popup or server. The figures are looked for among all labels of the
// row, so the test fixes their format (1500000 as "1.5M", 9876 as "9,876") and not which label
// shows them.
TEST_F(InvitationTest, ARowShowsTheFriendsNameLevelAndFigures)
{
    QVTemplate::storage::CPlayer player;
    player.SetName("Bea");
    player.SetLvl(17);
    player.SetChip(1500000);
    player.SetGold(9876);
    CInviteFriendToJoinGameCellLayerAbstract* row = CInviteFriendToJoinGameCellLayerAbstract::MakeLayer(player);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetNameLabel()->getString(), "Bea");
    std::vector<std::string> shown;
    for (QVTemplate::ui::CLabel* label : engine::NodeFinder::allOf<QVTemplate::ui::CLabel>(row))
        shown.push_back(label->getString());
    for (const char* text : {"17", "1.5M", "9,876"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
}

// Two ways to an empty list: Ann has no friends at all, or her one friend already sits at the
// table and is left out. Neither may leave a header standing alone.
TEST_F(InvitationTest, NobodyToListBuildsNeitherRowsNorHeaders)
{
    for (bool allAtTable : {false, true})
    {
        SCOPED_TRACE(allAtTable);
        SetUp();
        if (allAtTable)
            Friend("Dee", true, kTable);
        SeatUser(ann, "Ann");
        Open();
        EXPECT_TRUE(controller->GetContentLayer()->getChildren().empty());
        // The popup is closed and given two frames before TearDown drops the controller.
        controller->GetPopup()->Close();
        Frames(2);
        TearDown();
    }
}

// Follows one selection through all the buttons: {Cid}, then {Bob, Eve}, then all three, then
// none, then Eve ticked and unticked. The send button has to be visible exactly while something is
// ticked. The tags are Eve 0, Cid 1 and Bob 2.
TEST_F(InvitationTest, SelectOnlineSelectAllAndRowsToggleAndShowTheSendButton)
{
    const long long bob = Friend("Bob", true);
    const long long cid = Friend("Cid", false);
    const long long eve = Friend("Eve", true);
    SeatUser(ann, "Ann");
    Open();
    std::vector<long long> online = {bob, eve};
    // Pids are given out by the server, so the expected lists are sorted instead of relying on the
    // order of registration.
    std::sort(online.begin(), online.end());
    std::vector<long long> all = {bob, cid, eve};
    std::sort(all.begin(), all.end());

    controller->OnButtonPressed(Row(1), 0); // Cid by hand
    EXPECT_EQ(Ticked(), std::vector<long long>{cid});
    EXPECT_TRUE(SendShown());
    Press(Controller::eBUTTONTAG_SELECT_ONLINE);
    EXPECT_EQ(Ticked(), online) << "select online unticks the offline friend";
    // The row is checked as well as the selection, since the tick is kept in both and the two must
    // not drift apart.
    EXPECT_FALSE(Row(1)->GetCheckBoxStatus());
    EXPECT_TRUE(Row(1)->GetUnCheckSprite()->isVisible());
    Press(Controller::eBUTTONTAG_SELECT_ALL);
    EXPECT_EQ(Ticked(), all) << "one unticked: select all ticks them all";
    EXPECT_TRUE(Row(1)->GetCheckSprite()->isVisible());
    Press(Controller::eBUTTONTAG_SELECT_ALL);
    EXPECT_TRUE(Ticked().empty()) << "all ticked: select all unticks them all";
    EXPECT_FALSE(SendShown());
    // The same row pressed twice ends where it began, and the send button goes away with the last
    // tick.
    controller->OnButtonPressed(Row(0), 0);
    controller->OnButtonPressed(Row(0), 0);
    EXPECT_TRUE(Ticked().empty());
    EXPECT_FALSE(SendShown());
    const size_t seen = s_api->seen().size();
    Press(Controller::eBUTTONTAG_SEND_INVITE);
    EXPECT_EQ(s_api->seen().size(), seen) << "nothing ticked: no request";
    // The popup still has a parent, so pressing send with nothing ticked did not close it either.
    EXPECT_NE(controller->GetPopup()->getParent(), nullptr);
}

// Plays both sides in one process: Ann sends the invitation, the test takes the push the server
// made for Bob, turns the client into Bob and delivers that same text through Java. What Bob's
// popup shows therefore depends on what Ann really sent.
TEST_F(InvitationTest, AnInvitationReachesTheInviteeWhosePopupNamesTheInviterAndTheRoom)
{
    const long long bob = Friend("Bob", true);
    Friend("Cid", false);
    SeatUser(ann, "Ann");
    Open();
    // The list is [Bob, Cid] here; walked from its end, Cid gets tag 0 and Bob tag 1.
    controller->OnButtonPressed(Row(1), 0); // Bob
    Press(Controller::eBUTTONTAG_SEND_INVITE);
    ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; })) << "the reply removes the overlay";
    // Holds the form fields of the last invite_game request seen.
    std::map<std::string, std::string> fields;
    for (const auto& s : s_api->seen())
        if (s.command == "game/invite_game")
            fields = s.fields;
    Json::Value tpid;
    // The invited pids travel as a JSON array inside one text field, so the field has to be parsed
    // before the pid in it can be compared.
    ASSERT_TRUE(Json::Reader().parse(fields["tpid"], tpid));
    ASSERT_TRUE(tpid.isArray());
    ASSERT_EQ(tpid.size(), 1u);
    EXPECT_EQ(tpid[0].asInt64(), bob);
    EXPECT_EQ(fields["table_id"], std::to_string(kTable));
    EXPECT_EQ(fields["room_id"], "1");
    EXPECT_EQ(fields["gamble_id"], "2");
    Frames(2);
    EXPECT_EQ(engine::NodeFinder::allOf<QVTemplate::ui::CInviteFriendToJoinGamePopupAbstract>(Running()).size(), 0u)
        << "a sent invitation closes the popup";

    // Bob's device: the server's push arrives through the Java bridge.
    const std::vector<std::string> pushes = s_world->takePushes(bob);
    // Exactly one push: Cid was not ticked, and Bob must not be invited twice.
    ASSERT_EQ(pushes.size(), 1u);
    Json::Value push;
    ASSERT_TRUE(Json::Reader().parse(pushes[0], push));
    EXPECT_EQ(push["tid"].asInt64(), kTable);
    EXPECT_EQ(push["pid"].asInt64(), ann);
    EXPECT_TRUE(s_world->invited(bob, kTable));
    {
        // From here on the client acts as Bob. The token has to change together with the current
        // user, or later requests would still be made in Ann's name. The lock covers looking Bob
        // up and issuing his token in the shared world.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_TOKEN,
                                            s_api->world().issueToken(*s_api->world().findByPid(bob)));
    }
    SeatUser(bob, "Bob");
    // The tables are created before the rooms are inserted, and both before the push is delivered,
    // so the rooms of gamble 2 are in place when the popup has to name one.
    s_core->GetStaticDataProcessor()->CreateTables(true, true);
    Json::Value rooms(Json::objectValue);
    rooms["2"] = s_world->catalogue()["rooms"]["2"];
    s_core->GetStaticDataProcessor()->InsertRoomList(rooms.toStyledString());

    JNIEnv* env = jvmharness::Env();
    jclass bridge = jvmharness::FindClass("com/velmaris/blackjack/gcm/GCMNotificationJava2Cpp");
    ASSERT_NE(bridge, nullptr);
    // The signature stands for a static void method taking a String and two booleans; a change on
    // the Java side has to be followed here, because it is only checked at run time.
    jmethodID deliver = env->GetStaticMethodID(bridge, "deliver", "(Ljava/lang/String;ZZ)V");
    // The push goes in unchanged, so its parsing is tested as well.
    jstring text = env->NewStringUTF(pushes[0].c_str());
    env->CallStaticVoidMethod(bridge, deliver, text, JNI_TRUE, JNI_TRUE);
    env->DeleteLocalRef(text);

    QVTemplate::ui::CGameInvitationPopupAbstract* popup = nullptr;
    // The popup can be up before its text is filled in, so the wait also asks for a non-empty
    // first line and no overlay. The pointer is looked up afresh on each poll, and the failure
    // message uses it to tell a missing popup from one still loading.
    ASSERT_TRUE(Pump([&] {
        auto found = engine::NodeFinder::allOf<QVTemplate::ui::CGameInvitationPopupAbstract>(Running());
        popup = found.empty() ? nullptr : found.front();
        return popup && !popup->GetDesc1Label()->getString().empty() && Scene()->GetLoadingCount() == 0;
    })) << (popup ? "popup up, overlay " + std::to_string(Scene()->GetLoadingCount()) : "no popup") << "\n" << Dump();
    EXPECT_EQ(popup->GetDesc1Label()->getString(), "Ann has invited you to play with them.");
    EXPECT_EQ(popup->GetDesc2Label()->getString(), "Beginner");
    EXPECT_EQ(popup->GetDesc3Label()->getString(), "500 Min Bet");
    EXPECT_TRUE(popup->GetChipSprite()->isVisible());

    Advance(0.5);
    // Counted only after the popup has finished loading, so that its own requests are not blamed
    // on the decline button.
    const size_t seen = s_api->seen().size();
    ASSERT_TRUE(TapNamed("DeclineBtn"));
    Frames(2);
    EXPECT_TRUE(engine::NodeFinder::allOf<QVTemplate::ui::CGameInvitationPopupAbstract>(Running()).empty());
    EXPECT_EQ(s_api->seen().size(), seen) << "declining sends nothing";
}

// With both flags false the invitation is not shown but kept in the apps manager. The slot is
// emptied before and after, as the manager outlives this test.
TEST_F(InvitationTest, AnInvitationWithoutPopNowWaitsForTheLobby)
{
    auto apps = s_core->GetAppsManager();
    apps->SetGameInvitationPopup(Poco::AutoPtr<CGameInvitationPopupControllerAbstract>());
    s_core->GetAndroidNotificationManager()->ProcessNotification(
        R"({"tid": 7000000009, "gbid": 2, "rmid": 3, "pid": 6000000005, "tm": 2})", false, false);
    auto kept = apps->GetGameInvitationPopup();
    ASSERT_FALSE(kept.isNull());
    // tid, pid, rmid and tm of the push come back as table, inviter, room and mode. Both long ids
    // are above 2^32 and must arrive whole.
    EXPECT_EQ(kept->GetTableId(), 7000000009LL);
    EXPECT_EQ(kept->GetInviterPid(), 6000000005LL);
    EXPECT_EQ(kept->GetRoomId(), 3);
    EXPECT_EQ(kept->GetTableMode(), 2);
    // Carries room 4, so a kept invitation that still says room 3 proves that this one did not
    // replace it.
    s_core->GetAndroidNotificationManager()->ProcessNotification(R"({"tid": 0, "gbid": 2, "rmid": 4})", false, false);
    EXPECT_EQ(apps->GetGameInvitationPopup()->GetRoomId(), 3) << "tid 0 is no invitation";
    apps->SetGameInvitationPopup(Poco::AutoPtr<CGameInvitationPopupControllerAbstract>());
}

} // namespace
