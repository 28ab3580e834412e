// The lobby's room list on the real main menu scene: placeholders filled by game mode and game
// speed from the stored room list, the two option boxes and their hit zones, the sit-and-go
// rules, the room cells' pictures, texts and touch states, and the play-with-friends popup.
#include "lobby/LobbyFixture.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/popup/CRoomSelectPopupControllerAbstract.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/storage/model/game/CTpRoom.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CButton.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/lobby/CPlayWithFriendsPopupAbstract.h"
#include "QVTemplate/ui/lobby/CRoomCellLayerAbstract.h"
#include "QVTemplate/ui/lobby/CRoomSelectLayerAbstract.h"
#include "engine/base/Director.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Sprite.h"
#include "engine/media/Texture2D.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/ScrollView.h"

#include <string>
#include <vector>

using namespace QVTemplate;
using ui::CRoomCellLayerAbstract;
using ui::CRoomSelectLayerAbstract;

namespace {

// Normal rooms 1 to 5, sit-and-go rooms 21 to 25, one fast-table room 45, in list order.
const char* const kRoomList = R"({"1": [
  {"rid": 1, "type": 0, "buy_in": 1000, "small_blind": 10, "big_blind": 20},
  {"rid": 21, "type": 1, "buy_in": 250000, "fee": 2500},
  {"rid": 2, "type": 0, "buy_in": 2000, "small_blind": 20, "big_blind": 40},
  {"rid": 22, "type": 1, "buy_in": 500000, "fee": 5000},
  {"rid": 3, "type": 0, "buy_in": 3000, "small_blind": 30, "big_blind": 60},
  {"rid": 23, "type": 1, "buy_in": 1000000, "fee": 10000},
  {"rid": 4, "type": 0, "buy_in": 4000, "small_blind": 40, "big_blind": 80},
  {"rid": 24, "type": 1, "buy_in": 2000000, "fee": 20000},
  {"rid": 5, "type": 0, "buy_in": 5000, "small_blind": 50, "big_blind": 100},
  {"rid": 25, "type": 1, "buy_in": 4000000, "fee": 40000},
  {"rid": 45, "type": 2, "buy_in": 12345678, "small_blind": 1500, "big_blind": 3000}
]})";

// Runs the real lobby over a stored list of eleven rooms. SetUp writes the rooms and both settings
// before the lobby is entered, then waits for the lobby's first reply and closes what was queued,
// so that a test doesn't count popups left from the entry. The helpers go through the lobby and
// the main menu on stage, so they depend on that entry having succeeded.
class RoomSelectTest : public lobbytest::LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // A result other than 0 ends SetUp here, before rooms are inserted.
        ASSERT_EQ(s_core->GetStaticDataProcessor()->CreateTables(true, false), 0);
        SetRoomList(kRoomList);
        SetSettings(false, false);
        ASSERT_NE(EnterLobby(), nullptr);
        ASSERT_TRUE(UntilLobbyReplies(1));
        CloseQueuedPopups();
    }
    void TearDown() override
    {
        // Popups and settings are dealt with before the base TearDown, because both steps still
        // use what the base fixture set up.
        CloseQueuedPopups();
        SetSettings(true, true);
        LobbyTest::TearDown();
    }

    // A negative result fails the test, but ASSERT_GE returns from this helper alone, so the
    // caller's next lines still run. A later list takes the place of the earlier one: after "{}"
    // there is no room left to show.
    static void SetRoomList(const std::string& json)
    {
        ASSERT_GE(s_core->GetStaticDataProcessor()->InsertRoomList(json), 0);
    }
    // Both values are stored before the settings manager loads; loading between the two writes
    // would leave it without the second. Tests that need other settings call this before
    // ShowRooms, so the list is shown with the new values.
    static void SetSettings(bool fast, bool autoBuyIn)
    {
        s_core->GetUserDefault()->SetBool(QVFramework::eUSERDEFAULT_GAME_SPEED_HIGH, fast);
        s_core->GetUserDefault()->SetBool(QVFramework::eUSERDEFAULT_AUTO_BUY_IN, autoBuyIn);
        s_core->GetSettingsManager()->LoadFromDB();
    }
    // The lobby's room list in the mode, on stage, with the queue's popups closed.
    static CRoomSelectLayerAbstract* ShowRooms(int mode)
    {
        // In these tests mode 1 shows the normal rooms, 2 sit-and-go and 3 the fast tables. Popups
        // that the mode brings up are still queued on return: the sit-and-go test reads the title
        // of the rules right after this call.
        Lobby()->OnGameModeBtnPressed(mode);
        Frames(1);
        return MainMenu()->GetRoomSelectLayer();
    }
    // Room id in each placeholder 1, 2, ... (0: empty).
    static std::vector<int> Placed(CRoomSelectLayerAbstract* layer)
    {
        std::vector<int> ids;
        engine::Node* all = Named("AllRoomCellLayer");
        // The walk starts at tag 1 and ends at the first missing tag, so the decoration with tag
        // -1 is not visited, and a gap in the tags would cut the result short. Four placeholders
        // with the single room 45 give {45, 0, 0, 0}.
        for (int tag = 1; all && all->getChildByTag(tag); ++tag)
        {
            engine::Node* place = all->getChildByTag(tag);
            // An empty placeholder, a first child that is no room cell and a room that is no
            // CTpRoom all come out as 0.
            auto* cell = place->getChildren().empty() ? nullptr
                                                      : dynamic_cast<CRoomCellLayerAbstract*>(place->getChildren()[0]);
            auto* room = cell ? dynamic_cast<const storage::CTpRoom*>(cell->GetGameRoom().get()) : nullptr;
            ids.push_back(room ? room->GetRid() : 0);
            if (cell)
            {
                EXPECT_EQ(place->getChildren().size(), 1u) << "one cell per placeholder";
                // A cell has to report to the same listener as the list, or its presses would end
                // up somewhere else.
                EXPECT_EQ(cell->GetStardardViewEventListener(), layer->GetStardardViewEventListener());
            }
        }
        return ids;
    }
    // Reading the titles also closes the popups, so a second call returns just what was queued
    // since the first. The tests rely on this when they count the popups of one refresh.
    static std::vector<std::string> QueuedTitles() { return CloseQueuedPopups(); }
};

std::string Key(const engine::Sprite* s) { return s && s->getTexture() ? s->getTexture()->getKey() : "<none>"; }

} // namespace

TEST_F(RoomSelectTest, PlaceholdersFillByModeAndSpeedAndTheOptionsFollowTheMode)
{
    struct Case
    {
        const char* name;
        int mode;
        bool fast;
        bool autoBuyIn;
        std::vector<int> placed;
        bool optionsShown;
    };
    // The list holds five normal and five sit-and-go rooms for four placeholders, so rooms 5 and
    // 25 find no place. With the decoration the layer has five children, and 5 - 1 = 4 normal
    // rooms are placed. The last case turns the speed on to show that it doesn't change the
    // sit-and-go rooms.
    const Case cases[] = {
        // Normal rooms fill one placeholder fewer than "AllRoomCellLayer" has children; the
        // decoration beside the four placeholders is one of them.
        {"normal rooms", 1, false, true, {1, 2, 3, 4}, true},
        {"fast tables", 3, true, false, {45, 0, 0, 0}, true},
        {"sit and go", 2, false, false, {21, 22, 23, 24}, false},
        {"sit and go while fast", 2, true, true, {21, 22, 23, 24}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetSettings(c.fast, c.autoBuyIn);
        CRoomSelectLayerAbstract* layer = ShowRooms(c.mode);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetGameMode(), c.mode);
        EXPECT_EQ(Placed(layer), c.placed);
        EXPECT_EQ(layer->GetFastTableBox()->isSelected(), c.fast);
        EXPECT_EQ(layer->GetAutoBuyInBox()->isSelected(), c.autoBuyIn);
        for (const char* option : {"AutoBuyInBox", "AutoBuyInLayer", "FastTableBox", "FastTableLayer", "FriendBtn"})
        {
            EXPECT_EQ(Named(option)->isVisible(), c.optionsShown) << option;
        }
        // Hiding an option is not enough: its hit zone has to be disabled as well, or a tap on the
        // empty spot could still change the setting.
        EXPECT_EQ(NamedAs<ui::CHitZone>("AutoBuyInHitZone")->isEnabled(), c.optionsShown);
        EXPECT_EQ(NamedAs<ui::CHitZone>("FastTableHitZone")->isEnabled(), c.optionsShown);
        // The decoration beside the placeholders keeps its own child.
        engine::Node* decoration = Named("AllRoomCellLayer")->getChildByTag(-1);
        ASSERT_NE(decoration, nullptr);
        // One child means that the fill neither emptied the decoration nor added a room cell to
        // it.
        EXPECT_EQ(decoration->getChildren().size(), 1u);
        // The sit-and-go cases leave their rules in the queue; they are closed so that the next
        // case starts without them.
        CloseQueuedPopups();
    }

    // Without the decoration the last placeholder stays free.
    SetSettings(false, false);
    // The last case ended in sit-and-go mode, so the normal rooms have to be brought back before
    // the layer is changed.
    CRoomSelectLayerAbstract* normal = ShowRooms(1);
    // Four children are left, so 4 - 1 = 3 rooms are placed and the fourth placeholder reads 0,
    // although rooms 4 and 5 are still in the list.
    Named("AllRoomCellLayer")->getChildByTag(-1)->removeFromParent();
    normal->RefreshRoomList(0);
    EXPECT_EQ(Placed(normal), (std::vector<int>{1, 2, 3, 0}));

    // No rooms at all: every placeholder empties; the options still follow the mode.
    SetRoomList("{}");
    // The mode is chosen again so that the layer takes up the emptied list; the cells of rooms 1
    // to 3 have to go.
    CRoomSelectLayerAbstract* layer = ShowRooms(1);
    EXPECT_EQ(Placed(layer), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(Named("FriendBtn")->isVisible());
}

TEST_F(RoomSelectTest, TheOptionZonesToggleTheirSettingAndRefreshTheList)
{
    // SetUp left both settings off, so the first tap on a zone turns its setting on.
    CRoomSelectLayerAbstract* layer = ShowRooms(1);
    Advance(0.1);
    ASSERT_EQ(Placed(layer), (std::vector<int>{1, 2, 3, 4}));
    Poco::SharedPtr<manager::CSettingsManager> settings = s_core->GetSettingsManager();

    ASSERT_TRUE(TapNamed("FastTableHitZone"));
    // The new value is checked in the settings manager, in the user defaults and on the box, since
    // any of the three could lag behind the others.
    EXPECT_TRUE(settings->GetIsGameSpeedHigh());
    bool stored = false;
    EXPECT_TRUE(s_core->GetUserDefault()->GetBool(QVFramework::eUSERDEFAULT_GAME_SPEED_HIGH, stored));
    EXPECT_TRUE(stored);
    EXPECT_TRUE(layer->GetFastTableBox()->isSelected());
    EXPECT_EQ(Placed(layer), (std::vector<int>{45, 0, 0, 0})) << "the fast-table rooms at once";

    ASSERT_TRUE(TapNamed("AutoBuyInHitZone"));
    EXPECT_TRUE(settings->GetIsAutoBuyInOn());
    EXPECT_TRUE(s_core->GetUserDefault()->GetBool(QVFramework::eUSERDEFAULT_AUTO_BUY_IN, stored));
    EXPECT_TRUE(stored);
    EXPECT_TRUE(layer->GetAutoBuyInBox()->isSelected());

    // A second tap on the same zone undoes the first. Auto buy-in is still on at this point, which
    // shows that it has no influence on the rooms placed.
    ASSERT_TRUE(TapNamed("FastTableHitZone"));
    EXPECT_FALSE(layer->GetFastTableBox()->isSelected());
    EXPECT_EQ(Placed(layer), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RoomSelectTest, TheSitAndGoRulesComeWithEachListButTheFirstBackFromATable)
{
    ShowRooms(2);
    EXPECT_EQ(QueuedTitles(), std::vector<std::string>{"Sit & Go"}) << "the rules' own layout";
    CRoomSelectLayerAbstract* layer = MainMenu()->GetRoomSelectLayer();
    layer->RefreshRoomList(0);
    EXPECT_EQ(layer->GetGameMode(), 2) << "0 keeps the mode";
    EXPECT_EQ(QueuedTitles().size(), 1u);

    // The mark holds back one showing of the rules: the first refresh queues nothing and clears
    // it, and the refresh after that queues them again.
    Lobby()->SetIsBackFromInGame(true);
    layer->RefreshRoomList(0);
    EXPECT_TRUE(QueuedTitles().empty());
    EXPECT_FALSE(Lobby()->GetIsBackFromInGame()) << "the mark is used up";
    layer->RefreshRoomList(0);
    EXPECT_EQ(QueuedTitles().size(), 1u);

    // The normal rooms never show them.
    layer->RefreshRoomList(1);
    EXPECT_EQ(layer->GetGameMode(), 1);
    EXPECT_TRUE(QueuedTitles().empty());
}

TEST_F(RoomSelectTest, ACellShowsItsRoomsPicturesAndValues)
{
    struct Case
    {
        const char* name;
        int rid;
        // Decides the captions: type 1 reads BET and FEE, types 0 and 2 read BUY IN and BLINDS.
        // The cell type below decides the picture folder instead.
        int type;
        CRoomCellLayerAbstract::EType cellType;
        const char* picture;
        const char* title1;
        const char* value1;
        const char* title2;
        const char* value2;
    };
    // In these cases the picture number is 150000 plus the last digit of the room id: 45 gives
    // 150005 and 23 gives 150003. Amounts are shortened to K or M with one decimal at most:
    // 12345678 reads "12.3M", 1500 reads "1.5K", and 1000000 reads "1M".
    const Case cases[] = {
        {"room 45 in the lobby", 45, 2, CRoomCellLayerAbstract::eTYPE_LOBBY, "media/BJCommon/3_Lobby_room/150005",
         "BUY IN", "12.3M", "BLINDS", "1.5K/3K"},
        {"room 23 in the popup", 23, 1, CRoomCellLayerAbstract::eTYPE_POPUP,
         "media/BJCommon/popup/3ai_Lobby_Friend/150003", "BET", "1M", "FEE", "10K"},
        {"room 0, normal", 0, 0, CRoomCellLayerAbstract::eTYPE_LOBBY, "media/BJCommon/3_Lobby_room/150000", "BUY IN",
         "1K", "BLINDS", "10/20"},
    };
    Json::Value list;
    Json::Reader().parse(kRoomList, list);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Poco::AutoPtr<storage::CTpRoom> room = new storage::CTpRoom();
        room->SetRid(c.rid);
        room->SetType(c.type);
        // Room 0 is not in the list, so it borrows the amounts of room 1: buy-in 1000, blinds 10
        // and 20. Id and type stay those of the case, because the loop copies nothing but amounts.
        for (const Json::Value& r : list["1"])
            if (r["rid"].asInt() == (c.rid == 0 ? 1 : c.rid))
            {
                // The parser gets a copy, so whatever it does to the value, the list stays intact
                // for the later cases.
                Json::Value copy = r;
                Poco::AutoPtr<storage::CTpRoom> parsed = storage::CTpRoom::ProcessResponseToRoom(copy);
                room->SetBuyIn(parsed->GetBuyIn());
                room->SetFee(parsed->GetFee());
                room->SetSmallBlind(parsed->GetSmallBlind());
                room->SetBigBlind(parsed->GetBigBlind());
            }
        CRoomCellLayerAbstract* cell = CRoomCellLayerAbstract::MakeLayer(room.cast<storage::CGameRoom>(), c.cellType);
        ASSERT_NE(cell, nullptr);
        Running()->addChild(cell);
        // Searches below this cell and not the whole scene, where the lobby's own room cells have
        // labels of the same names.
        auto label = [&](const char* name) { return dynamic_cast<ui::CLabel*>(engine::NodeFinder::byName(cell, name))->getString(); };
        auto* picture = dynamic_cast<engine::Sprite*>(engine::NodeFinder::byName(cell, "RoomImageSprite"));
        auto* name = dynamic_cast<engine::Sprite*>(engine::NodeFinder::byName(cell, "RoomNameSprite"));
        EXPECT_EQ(Key(picture), std::string(c.picture) + ".png");
        // The name picture has the path of the room picture with "_title" added before the
        // extension.
        EXPECT_EQ(Key(name), std::string(c.picture) + "_title.png");
        EXPECT_EQ(label("Desc1TitleLabel"), c.title1);
        EXPECT_EQ(label("Desc1Label"), c.value1);
        EXPECT_EQ(label("Desc2TitleLabel"), c.title2);
        EXPECT_EQ(label("Desc2Label"), c.value2);
        EXPECT_EQ(cell->GetState(), ui::CTableCellLayer::eSTATE_NORMAL);
        cell->removeFromParent();
    }
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
}

TEST_F(RoomSelectTest, ACellPressedDraggedOutAndBackInThenReleasedReportsOnce)
{
    // Keeps the sender of each press report, so the test can check both how many came and from
    // which cell.
    struct CRecordingLobby : controller::IStandardViewEvent
    {
        void OnButtonPressed(engine::Object* sender, unsigned int) override { senders.push_back(sender); }
        std::vector<engine::Object*> senders;
    } recorder;
    CRoomSelectLayerAbstract* layer = ShowRooms(1);
    Advance(0.1);
    engine::Node* place = Named("AllRoomCellLayer")->getChildByTag(2);
    auto* cell = dynamic_cast<CRoomCellLayerAbstract*>(place->getChildren().at(0));
    ASSERT_NE(cell, nullptr);
    // From here on the cell reports to the recorder and not to the lobby, so the release below
    // enters no room.
    cell->SetStardardViewEventListener(&recorder);
    engine::Node* button = dynamic_cast<engine::Node*>(engine::NodeFinder::byName(cell, "RoomButton"));
    ASSERT_NE(button, nullptr);
    const engine::Rect box = button->boundingBox();
    // A bounding box is given in the coordinates of the node's parent, so the parent, not the
    // button, converts its centre to world space.
    const engine::Point inside = button->getParent()->convertToWorldSpace(engine::Point(box.getMidX(), box.getMidY()));
    // Moves the centre by a full width and height, which ends half a size beyond the edges.
    // Without scaling, a button 100 wide has its centre at 50 and its edge at 100, and the point
    // lies at 150.
    const engine::Point outside(inside.x + box.size.width, inside.y + box.size.height);
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();

    std::vector<int> states;
    // A null result would mean that nothing took the touch, and the moves that follow would prove
    // nothing.
    ASSERT_NE(touches->touchBegan(inside), nullptr);
    states.push_back(cell->GetState());
    touches->touchMoved(outside);
    states.push_back(cell->GetState());
    touches->touchMoved(inside);
    states.push_back(cell->GetState());
    EXPECT_TRUE(recorder.senders.empty()) << "nothing before the release";
    touches->touchEnded(inside);
    states.push_back(cell->GetState());
    // The state is 2 while the touch is on the button and 1 once it is dragged off or released, so
    // coming back inside has to press the cell again.
    EXPECT_EQ(states, (std::vector<int>{2, 1, 2, 1}));
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], cell);

    // Released outside: back to normal, no report.
    touches->touchBegan(inside);
    touches->touchMoved(outside);
    touches->touchEnded(outside);
    EXPECT_EQ(cell->GetState(), ui::CTableCellLayer::eSTATE_NORMAL);
    EXPECT_EQ(recorder.senders.size(), 1u);
    (void)layer;
}

TEST_F(RoomSelectTest, TheFriendButtonQueuesThePlayWithFriendsPopupOverTheListsRooms)
{
    CRoomSelectLayerAbstract* layer = ShowRooms(1);
    Advance(0.1);
    // Sounds are compared with the count just before the tap, as earlier steps may have played
    // some.
    const int sounds = ButtonSounds();
    ASSERT_TRUE(TapNamed("FriendBtn"));
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    Advance(0.5);
    auto popups = engine::NodeFinder::allOf<ui::CPlayWithFriendsPopupAbstract>(Running());
    ASSERT_EQ(popups.size(), 1u);
    // The view carries the id of its queue entry, and through that entry the test reaches the
    // controller that holds the rooms.
    auto entry = controller::CPopupQueueController::GetInstance()->GetQueue().GetByQueueId(popups[0]->GetPopupId());
    ASSERT_FALSE(entry.isNull());
    auto* controller = dynamic_cast<controller::CRoomSelectPopupControllerAbstract*>(entry->GetPopup().get());
    ASSERT_NE(controller, nullptr);
    // Compares the pointers and not the contents: a copy with equal rooms would fail.
    EXPECT_EQ(controller->GetRooms().get(), layer->GetRoomVector().get()) << "the list's rooms, shared";
    popups[0]->Close();
    Frames(1);
}

namespace {

// The lobby of the play-with-friends tests: it records the rooms it is asked to enter.
class CRecordingLobby : public controller::CLobbyControllerAbstract
{
public:
    // The base method is not called, so a press ends here and the test stays in the lobby with its
    // popup.
    void OnRoomBtnPressed(Poco::AutoPtr<storage::CGameRoom> room,
                          controller::CRoomSelectPopupControllerAbstract::ETableMode mode) override
    {
        s_entered.push_back({room, mode});
    }
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override
    {
        // The base handles the reply first. Once s_replies rises, the lobby has done its part, and
        // a test that waits for the count can go on. Replies to other operations are passed on but
        // not counted.
        CLobbyControllerAbstract::OnServerCompleted(code, operation, communicator, data);
        if (operation == kOpLobbyPopup)
            ++s_replies;
    }
    // Has the form that the scene's creation hook takes. The AutoPtr takes over the new object's
    // reference, so nothing else has to release it.
    static Poco::AutoPtr<controller::CLobbyControllerAbstract> Make()
    {
        return Poco::AutoPtr<controller::CLobbyControllerAbstract>(new CRecordingLobby());
    }
    // Static, because the scene creates the lobby through Make and the tests then need no pointer
    // to this class. Both values outlive a single test, so SetUp resets them.
    static std::vector<std::pair<storage::CGameRoomPtr, int>> s_entered;
    static int s_replies;
};
std::vector<std::pair<storage::CGameRoomPtr, int>> CRecordingLobby::s_entered;
int CRecordingLobby::s_replies = 0;

// Enters the real main menu with CRecordingLobby in place of the usual lobby, so the tests can see
// which room was pressed and in which table mode.
class PlayWithFriendsTest : public lobbytest::LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        CRecordingLobby::s_entered.clear();
        CRecordingLobby::s_replies = 0;
        // Has to be set before EnterLobby, since the lobby created on entry must already be the
        // recording one; otherwise s_replies would stay at 0 and the wait below would fail.
        ui::CMainMenuSceneAbstract::s_fpCreateLobbyController = &CRecordingLobby::Make;
        ASSERT_NE(EnterLobby(), nullptr);
        ASSERT_TRUE(Pump([] { return CRecordingLobby::s_replies >= 1; }));
        CloseQueuedPopups();
    }
    void TearDown() override
    {
        CloseQueuedPopups();
        LobbyTest::TearDown();
    }

    // Rooms 1, 2 and 3 in list order.
    static controller::CRoomSelectPopupControllerAbstract::CGameRoomListPtr ThreeRooms()
    {
        controller::CRoomSelectPopupControllerAbstract::CGameRoomListPtr rooms =
            new std::vector<Poco::AutoPtr<storage::CGameRoom>>();
        for (int rid : {1, 2, 3})
        {
            Poco::AutoPtr<storage::CTpRoom> room = new storage::CTpRoom();
            room->SetRid(rid);
            rooms->push_back(room.cast<storage::CGameRoom>());
        }
        return rooms;
    }
    static int RidOf(const storage::CGameRoomPtr& room)
    {
        // The cast also gives null for a null room, so both that and a room of another class
        // return -1, which none of the ids used here can match.
        auto* r = dynamic_cast<const storage::CTpRoom*>(room.get());
        return r ? r->GetRid() : -1;
    }
};

} // namespace

TEST_F(PlayWithFriendsTest, TheRoomsStackFromTheTopAndTheViewOpensOnTheFirst)
{
    auto rooms = ThreeRooms();
    Lobby()->OnFriendBtnPressed(rooms);
    Advance(0.5);
    auto popups = engine::NodeFinder::allOf<ui::CPlayWithFriendsPopupAbstract>(Running());
    ASSERT_EQ(popups.size(), 1u);
    engine::ScrollView* list = popups[0]->GetRoomListScrollView();
    ASSERT_NE(list, nullptr);
    engine::Node* container = list->getContainer();
    ASSERT_EQ(container->getChildren().size(), 3u);
    std::vector<std::pair<int, float>> rows; // room id, y
    float h = 0;
    for (engine::Node* child : container->getChildren())
    {
        auto* cell = dynamic_cast<CRoomCellLayerAbstract*>(child);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetType(), CRoomCellLayerAbstract::eTYPE_POPUP);
        // The height is taken from the cell's first child. One value, left by the last cell,
        // serves all rows below, so the check relies on cells of equal height.
        h = cell->getChildren()[0]->getContentSize().height;
        rows.push_back({RidOf(cell->GetGameRoom()), child->getPosition().y});
    }
    ASSERT_GT(h, 0);
    // Cells are added from the last room to the first, going up from y = 0 with a gap of 3. With a
    // height of 100 the rows of rooms 3, 2 and 1 lie at 0, 103 and 206, and the container is 309
    // high, as the gap is also counted above the top row.
    EXPECT_EQ(rows, (std::vector<std::pair<int, float>>{{3, 0}, {2, h + 3}, {1, 2 * (h + 3)}}));
    EXPECT_EQ(list->getContainerSize().height, 3 * (h + 3));
    EXPECT_TRUE(list->getContentOffset().nearly(list->minContainerOffset())) << "the first room at the top";
    EXPECT_EQ(list->getDirection(), engine::ScrollView::kDirectionVertical);
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
}

TEST_F(PlayWithFriendsTest, APressedRoomIsEnteredInTheChosenTableModeAndThePopupStays)
{
    auto rooms = ThreeRooms();
    Lobby()->OnFriendBtnPressed(rooms);
    Advance(0.5);
    auto* popup = engine::NodeFinder::allOf<ui::CPlayWithFriendsPopupAbstract>(Running()).at(0);
    engine::Node* container = popup->GetRoomListScrollView()->getContainer();
    // The first room is added last, so the last child is the top row, room 1.
    auto* top = dynamic_cast<CRoomCellLayerAbstract*>(container->getChildren().back());
    ASSERT_NE(top, nullptr);
    engine::Node* topButton = engine::NodeFinder::byName(top, "RoomButton");

    struct Case
    {
        const char* name;
        const char* press; // the radio button pressed before the room, or null
        int mode;
    };
    // The cases share one popup, and a choice lasts from one case to the next, so their order
    // matters: the fourth expects 0 because the third left "by invitation" chosen. Pressing one
    // button while the other is chosen moves the mode from 1 to 2.
    const Case cases[] = {
        {"neither chosen", nullptr, 0},
        {"friends only", "FriendsOnlyButton", 1},
        {"by invitation", "ByInvitationButton", 2},
        {"by invitation pressed again: neither", "ByInvitationButton", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Entries from the case before would otherwise add to the count of 1 expected below.
        CRecordingLobby::s_entered.clear();
        if (c.press)
        {
            ASSERT_TRUE(TapNamed(c.press));
        }
        // Taken after the radio button has been tapped, so the difference covers the sound of the
        // room press alone.
        const int sounds = ButtonSounds();
        ASSERT_TRUE(Tap(topButton));
        EXPECT_EQ(ButtonSounds(), sounds + 1);
        ASSERT_EQ(CRecordingLobby::s_entered.size(), 1u);
        EXPECT_EQ(RidOf(CRecordingLobby::s_entered[0].first), 1);
        EXPECT_EQ(CRecordingLobby::s_entered[0].second, c.mode);
        // The later cases depend on this too, since they go on using the same popup and the same
        // room button.
        EXPECT_EQ(engine::NodeFinder::allOf<ui::CPlayWithFriendsPopupAbstract>(Running()).size(), 1u)
            << "the popup stays open";
    }
}

TEST_F(PlayWithFriendsTest, NoRoomsShowAnEmptyPopupThatCloses)
{
    // The list is empty but not null: the popup still has to open, with a scroll view that has no
    // cells.
    Lobby()->OnFriendBtnPressed(new std::vector<Poco::AutoPtr<storage::CGameRoom>>());
    Advance(0.5);
    auto popups = engine::NodeFinder::allOf<ui::CPlayWithFriendsPopupAbstract>(Running());
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(popups[0]->GetRoomListScrollView()->getContainer()->getChildren().empty());
    ASSERT_TRUE(TapNamed("CloseButton"));
    // The popup is looked for again only after two frames, which give the close time to take it
    // off the stage.
    Frames(2);
    EXPECT_TRUE(engine::NodeFinder::allOf<ui::CPlayWithFriendsPopupAbstract>(Running()).empty());
}
