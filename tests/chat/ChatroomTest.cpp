// The chat room controller and its popup against the test chat server: room lookups, joining,
// lines both ways, the unread keys, failures and rejoining, all delivered on the render thread.
#include "ChatSupport.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CChatroomControllerAbstract.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/chat/CChatMessageCellAbstract.h"
#include "QVTemplate/ui/chat/CChatroomLayerAbstract.h"
#include "QVTemplate/ui/chat/CCommonChatFooterLayerAbstract.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/media/SoundEngine.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/TableView.h"
#include "app/Config.h"
#include "jvmharness/StandInScript.h"
#include "testserver/TlsMaterial.h"

#include <thread>

namespace {

using QVTemplate::controller::CChatroomControllerAbstract;
using QVTemplate::storage::CChatMessageInfo;
using namespace chattest;

typedef Poco::AutoPtr<CChatroomControllerAbstract> RoomPtr;
// Each test has tables of its own, as the chat server keeps its rooms' history; above 2^32.
long long NextTable()
{
    // Cut to 32 bits, 6000000002 would become 1705032706, so a key narrowed on its way fails the
    // comparisons.
    static long long next = 6000000002LL;
    return next++;
}

// Keeps what the controller reports as "name:message" strings, in order of arrival, so that a test
// can compare whole lines.
class RecordingListener : public QVTemplate::controller::IChatroomListener
{
public:
    void OnReceiveChatMessage(const Poco::SharedPtr<CChatMessageInfo>& message) override
    {
        lines.push_back(message->GetName() + ":" + message->GetMessage());
        // Once set the flag stays set, so a check at the end of a test covers the earlier
        // deliveries too.
        offThread = offThread || std::this_thread::get_id() != renderThread;
    }
    std::vector<std::string> lines;
    // Taken when the fixture is built, on the thread that runs the test and ticks the frames.
    std::thread::id renderThread = std::this_thread::get_id();
    bool offThread = false;
};

bool SameColor(const CChatMessageInfo::SColor& a, const CChatMessageInfo::SColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Holds one room at a time with its listener. googletest builds a new fixture object for each
// test, so pid, the listener's lines and kTable start anew, while the chat servers are shared by
// the suite.
class ChatroomTest : public ChatScreenTest
{
protected:
    void SetUp() override
    {
        ChatScreenTest::SetUp();
        pid = SignInAs("Ann");
        store = s_core->GetUserDefault();
    }
    void TearDown() override
    {
        // The controller was given the address of a member of this fixture, and something else may
        // still hold a reference to the controller, so the listener is taken off before the room
        // is let go.
        if (room)
            room->SetChatroomListener(nullptr);
        room = nullptr;
        ChatScreenTest::TearDown();
    }
    // A room joined in the background; the listener hears its new lines.
    void Join(long long key)
    {
        // Creating the controller is enough to start the lookup and the join; the rest only waits
        // for them.
        room = CChatroomControllerAbstract::Create(key);
        ASSERT_FALSE(room.isNull());
        room->SetChatroomListener(&listener);
        ASSERT_TRUE(Until([&] { return room->IsJoined(); })) << "the room was joined";
    }
    // Mirrors the lookup handler's answer: a table's key is its room id, and the lobby's key of -1
    // becomes room 1.
    long long Rid() const { return room->GetRoomKey() > 0 ? room->GetRoomKey() : 1; }
    void Open()
    {
        room->ShowChatroom();
        Frames(1);
    }
    QVTemplate::ui::CChatroomLayerAbstract* Popup() const { return room->GetChatroomLayer(); }
    QVTemplate::ui::CChatMessageCellAbstract* Cell(unsigned i) const
    {
        // Gives null when the table has no such cell or it is of another type, so tests check the
        // result before using it.
        return dynamic_cast<QVTemplate::ui::CChatMessageCellAbstract*>(Popup()->GetTableView()->cellAtIndex(i));
    }
    long long Key(int key)
    {
        // Stays -7 if the store writes nothing, which no test takes for a stored value.
        long long v = -7;
        store->GetInt64(key, v);
        return v;
    }
    // Goes through the box's own editing steps, so the text is sent by the return key as it is for
    // a user.
    void Type(const std::string& text)
    {
        QVTemplate::ui::CEditBox* box = Popup()->GetInputEditBox();
        box->beginEditing();
        box->typeText(text);
        box->pressReturn();
    }

    long long pid = 0;
    const long long kTable = NextTable();
    Poco::SharedPtr<QVFramework::IQVUserDefault> store;
    RecordingListener listener;
    RoomPtr room;
};

TEST_F(ChatroomTest, LobbyAndTableRoomsAreLookedUpWithTheirKeysAndModes)
{
    struct Case
    {
        long long key;
        int type;
        long long sentKey;
        int mode;
    };
    for (const Case& c : {Case{-1, 0, -1, 1}, Case{kTable, 1, kTable, 0}})
    {
        SCOPED_TRACE(c.key);
        // Run by hand for each case so the recorded lookups are cleared and exactly one is
        // expected; the TearDown at the end of the pass pairs with it.
        SetUp();
        Join(c.key);
        const std::vector<Json::Value> lookups = Lookups();
        ASSERT_EQ(lookups.size(), 1u);
        EXPECT_EQ(lookups[0]["rm_type"].asInt(), c.type);
        // The lobby is identified by its type alone here; its key is not compared.
        if (c.type == 1)
        {
            EXPECT_EQ(lookups[0]["rm_key"].asInt64(), c.sentKey);
        }
        EXPECT_EQ(lookups[0]["rm_mode"].asInt(), c.mode);
        EXPECT_EQ(s_chat->members(Rid()), 1u);
        // The server is shared by the suite and may hold joins from earlier passes, so the newest
        // one is taken.
        const Json::Value join = s_chat->received(101).back();
        EXPECT_EQ(join["rid"].asInt64(), Rid());
        EXPECT_EQ(join["uid"].asString(), std::to_string(pid));
        EXPECT_EQ(join["usr"].asString(), "Ann");
        EXPECT_FALSE(room->IsShown()) << "joined in the background";
        room->SetChatroomListener(nullptr);
        room = nullptr;
        TearDown();
    }
}

// Two lines from Bob and one typed by Ann must end up in one list with the newest at index 0, so
// Ann's line comes first and Bob's "hi" last.
TEST_F(ChatroomTest, LinesBothWaysWithColoursNewestFirstAndOneNamePerRun)
{
    Join(kTable);
    Open();
    ASSERT_TRUE(room->IsShown());
    EXPECT_EQ(Popup()->GetNameLabel()->getString(), "Ann");
    s_chat->say(kTable, "Bob", "77", "hi");
    s_chat->say(kTable, "Bob", "77", "anyone?");
    Type("hello Bob");
    // Lines come in through other threads, so the checks wait until all three are in the list.
    ASSERT_TRUE(Until([&] { return room->GetChatMessageList().size() == 3; }));
    EXPECT_EQ(Popup()->GetInputEditBox()->getText(), "") << "a sent line empties the box";

    const auto& lines = room->GetChatMessageList();
    // Lines that went through the server end in a newline the sender did not type: "hi" is stored
    // as "hi\n". Lines added locally do not get one.
    EXPECT_EQ(lines[0]->GetMessage(), "hello Bob\n");
    EXPECT_EQ(lines[0]->GetName(), "Ann");
    EXPECT_TRUE(SameColor(lines[0]->GetNameColor(), CChatroomControllerAbstract::s_ccSelfNameColor));
    EXPECT_EQ(lines[1]->GetMessage(), "anyone?\n");
    EXPECT_EQ(lines[2]->GetMessage(), "hi\n");
    EXPECT_EQ(lines[2]->GetPlayerId(), 77u);
    EXPECT_TRUE(SameColor(lines[2]->GetNameColor(), CChatroomControllerAbstract::s_ccOthersNameColor));
    EXPECT_TRUE(lines[2]->IsMessageColorCustom());

    // The table needs a frame to lay out its cells before they can be read.
    Frames(1);
    ASSERT_NE(Cell(0), nullptr);
    ASSERT_NE(Cell(2), nullptr);
    struct Row
    {
        unsigned index;
        bool name;
        bool separator;
    };
    // Bob's run (rows 1 and 2): the name on the newest line, the separator below the run.
    for (const Row& r : {Row{0, true, true}, Row{1, true, false}, Row{2, false, true}})
    {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(Cell(r.index)->GetNameLabel()->isVisible(), r.name);
        EXPECT_EQ(Cell(r.index)->GetSeparator()->isVisible(), r.separator);
    }
    EXPECT_EQ(Cell(0)->GetNameLabel()->getColor(), engine::Color3B(250, 212, 98));
    EXPECT_TRUE(listener.lines.empty()) << "the listener hears nothing while the popup shows";
    EXPECT_FALSE(listener.offThread);
}

TEST_F(ChatroomTest, UnreadKeysFollowWhetherThePopupShows)
{
    Join(-1);
    // The store outlives a single test, so the read mark is put back to a known 0 before the first
    // line arrives.
    store->SetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_READ, 0);
    const long long first = s_chat->say(1, "Bob", "77", "while closed");
    // With the popup closed the listener hears the line and only the received mark moves; received
    // above read is what makes a line unread.
    ASSERT_TRUE(Until([&] { return listener.lines.size() == 1; }));
    EXPECT_EQ(listener.lines[0], "Bob:while closed\n");
    const long long received = Key(QVFramework::eUSERDEFAULT_CHAT_LAST_RECEIVED);
    EXPECT_GT(received, 0);
    EXPECT_EQ(Key(QVFramework::eUSERDEFAULT_CHAT_LAST_READ), 0);
    (void)first;

    Open();
    s_chat->say(1, "Bob", "77", "while open");
    ASSERT_TRUE(Until([&] { return room->GetChatMessageList().size() == 2; }));
    // With the popup open both marks move together, so nothing is left unread.
    EXPECT_GT(Key(QVFramework::eUSERDEFAULT_CHAT_LAST_RECEIVED), received);
    EXPECT_EQ(Key(QVFramework::eUSERDEFAULT_CHAT_LAST_READ), Key(QVFramework::eUSERDEFAULT_CHAT_LAST_RECEIVED));
    // Still the one line from before: the second went to the popup and not to the listener.
    EXPECT_EQ(listener.lines.size(), 1u);

    room->AddMessage("someone", "joined the table", 5);
    EXPECT_EQ(listener.lines.size(), 2u) << "a local line reaches the listener even while the popup shows";
    EXPECT_FALSE(listener.offThread);
}

TEST_F(ChatroomTest, LocalLinesTakeTheUsersNameForTheirOwnId)
{
    // The test does not wait for the join, as local lines need no connection.
    room = CChatroomControllerAbstract::Create(kTable);
    room->SetChatroomListener(&listener);
    // The id decides, not the name passed in: "whatever" with the user's own pid is shown as
    // "Ann", while id 77 keeps "Bob".
    room->AddMessage("whatever", "joined the table", pid);
    room->AddMessage("Bob", "left the table", 77);
    // There is no waiting here, because AddMessage calls the listener before it returns.
    ASSERT_EQ(listener.lines, (std::vector<std::string>{"Ann:joined the table", "Bob:left the table"}));
    // Newest first again, so the user's own line, added first, is at index 1.
    EXPECT_TRUE(SameColor(room->GetChatMessageList()[1]->GetNameColor(), CChatroomControllerAbstract::s_ccSelfNameColor));
    EXPECT_TRUE(SameColor(room->GetChatMessageList()[0]->GetNameColor(), CChatroomControllerAbstract::s_ccOthersNameColor));
}

// Events are handed straight to the controller, without the server, so that kinds, rooms and ids
// can be mixed freely. Joins, leaves, another room's lines and the uid "12a", which is no number,
// leave no trace. An empty uid still gives a line, with player id 0, and type 205 gives a line
// whose text is dropped.
TEST_F(ChatroomTest, WhatAnEventBecomesByTypeRoomAndSender)
{
    Join(kTable);
    typedef QVFramework::IQVChatClientHandler H;
    struct Case
    {
        // A plain int, so the table can hold 205 next to the named types; it is cast when the
        // event is built.
        int type;
        long long room;
        std::string uid;
        std::string line; // empty: no line
        unsigned long long pid;
    };
    const Case cases[] = {
        {H::eDidJoinRoom, kTable, "77", "", 0},
        {H::eDidLeaveRoom, kTable, "77", "", 0},
        {205, kTable, "77", "Bob:", 77},
        {H::eDidReceiveMessage, kTable + 1000, "77", "", 0},
        {H::eDidReceiveMessage, kTable, "12a", "", 0},
        {H::eDidReceiveMessage, kTable, "", "Bob:text\n", 0},
        {H::eDidReceiveMessage, kTable, "77", "Bob:text\n", 77},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.uid);
        listener.lines.clear();
        // The list grows from case to case, so a dropped event is seen by an unchanged size and
        // not by an empty list.
        const size_t before = room->GetChatMessageList().size();
        H::MessageParam m;
        m.type = static_cast<H::EMessageType>(c.type);
        m.user = "Bob";
        m.message = "text";
        m.roomId = c.room;
        m.uid = c.uid;
        m.time = 42;
        room->OnReceiveMessage(m);
        if (c.line.empty())
        {
            EXPECT_EQ(room->GetChatMessageList().size(), before);
            EXPECT_TRUE(listener.lines.empty());
            continue;
        }
        ASSERT_EQ(listener.lines, std::vector<std::string>{c.line});
        EXPECT_EQ(room->GetChatMessageList().front()->GetPlayerId(), c.pid);
    }
}

// The room's address refused: nothing is said to a user who did not ask. A touch on the chat
// button asks again and opens the popup when the address comes; a touch whose lookup is refused
// too says the chat is unavailable, and the next touch asks again.
TEST_F(ChatroomTest, AfterARefusedLookupATouchAsksAgainOrSaysTheChatIsUnavailable)
{
    // Searches the running scene afresh at each call, so it can be polled while a popup comes and
    // goes.
    auto messages = [] { return engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()); };
    for (long long key : {-1LL, kTable})
    {
        SCOPED_TRACE(key);
        testserver::GameApi::Misbehaviour m;
        m.kind = testserver::GameApi::Misbehaviour::kFailure;
        m.query = "chatroom_info";
        // Two refusals cover the lookup made by Create and the one made by the first touch; the
        // third lookup, from the second touch, is answered.
        m.times = 2;
        s_api->misbehave(m);
        // The second pass runs on top of the first one's requests, so counts are taken relative to
        // this: one more after Create, two after the first touch, three after the second.
        const size_t before = Asked();
        room = CChatroomControllerAbstract::Create(key);
        ASSERT_TRUE(Until([&] { return !room->IsLookingUp(); }));
        // Gives a message that should not come a second to appear, so that finding none means
        // something.
        Advance(1);
        EXPECT_EQ(Asked(), before + 1);
        EXPECT_FALSE(room->HasClient()) << "a refused lookup makes no client";
        EXPECT_TRUE(messages().empty()) << "nobody asked for the chat yet";

        room->ShowChatroom();
        EXPECT_EQ(Effects().size(), 1u) << "the button's sound";
        ASSERT_TRUE(Until([&] { return Asked() == before + 2; })) << "the touch asks again";
        ASSERT_TRUE(Until([&] { return !messages().empty(); })) << "refused again: the user is told";
        QVTemplate::ui::CGenericPopup* told = messages().front();
        EXPECT_EQ(told->GetTitleLabel()->getString(), "Chat Unavailable");
        EXPECT_EQ(told->GetMessageLabel()->getString(), "The chat could not be reached. Please try again later.");
        EXPECT_FALSE(room->IsShown());
        Advance(0.5);
        ASSERT_TRUE(Tap(told->GetOkButton()));
        Frames(2);
        EXPECT_TRUE(messages().empty());

        room->ShowChatroom();
        // The popup opens when the address arrives, which is before the join is complete, so the
        // two are awaited one after the other.
        ASSERT_TRUE(Until([&] { return room->IsShown(); })) << "the next touch asks again and opens the popup";
        ASSERT_TRUE(Until([&] { return room->IsJoined(); }));
        EXPECT_EQ(Asked(), before + 3);
        EXPECT_TRUE(messages().empty());
        room->HideChatroom();
        Frames(1);
        room = nullptr;
        // The next pass again expects exactly one sound, so this pass's sounds are cleared.
        engine::SoundEngine::getInstance()->clear();
    }
}

TEST_F(ChatroomTest, AnAnswerNamingNoHostSaysTheChatIsUnavailableToAUserWhoAsked)
{
    struct NoHost
    {
        // Wraps the suite's lookup handler for one test: the answer is built as usual and only its
        // host is emptied. The destructor puts the old handler back on every way out, including a
        // failed ASSERT, since the handler belongs to the suite and later tests need it.
        NoHost() : lookup(s_api->queryHandler("chatroom_info"))
        {
            // The lambda captures its own copy, so it does not depend on this object's lifetime.
            testserver::GameApi::QueryHandler answer = lookup;
            s_api->addQuery("chatroom_info", [answer](testserver::GameApiCall& call, const Json::Value& params) {
                Json::Value v = answer(call, params);
                v["host"] = "";
                return v;
            });
        }
        ~NoHost() { s_api->addQuery("chatroom_info", lookup); }
        testserver::GameApi::QueryHandler lookup;
    } noHost;
    room = CChatroomControllerAbstract::Create(kTable);
    // Set before any frame is ticked, so the answer, which is delivered on the render thread,
    // already finds the room marked as wanted by the user. Without it a failure stays silent, as
    // for a background join.
    room->SetServerInitCall(false); // the popup the user asked for
    auto messages = [] { return engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()); };
    ASSERT_TRUE(Until([&] { return !messages().empty(); }));
    EXPECT_EQ(messages().front()->GetTitleLabel()->getString(), "Chat Unavailable");
    EXPECT_FALSE(room->HasClient());
    Advance(0.5);
    ASSERT_TRUE(Tap(messages().front()->GetOkButton()));
    Frames(2);
}

TEST_F(ChatroomTest, EmptyBoxSendsNothingAndCloseHidesThePopupButKeepsTheRoom)
{
    Join(kTable);
    Open();
    Advance(0.1);
    // The server may hold lines from earlier tests, so the check is that this number does not
    // grow.
    const size_t sent = s_chat->received(102).size();
    Type("");
    // Leaves time for a line sent by mistake to reach the server before counting again.
    Advance(0.5);
    EXPECT_EQ(s_chat->received(102).size(), sent);

    QVTemplate::ui::CEditBox* box = Popup()->GetInputEditBox();
    Popup()->SetEditBoxEnable(false);
    // Disabling the box moves it far off the screen as well as hiding it; enabling must bring back
    // both its place and its visibility.
    EXPECT_EQ(box->getPosition(), engine::Point(5000, 5000));
    EXPECT_FALSE(box->isVisible());
    Popup()->SetEditBoxEnable(true);
    EXPECT_EQ(box->getPosition(), engine::Point(280, 130));
    EXPECT_TRUE(box->isVisible());

    // The tap by tag is tried only when no button could be tapped by name.
    ASSERT_TRUE(TapNamed("CloseBtn") || Tap(Tagged(CChatroomControllerAbstract::kCloseButtonTag)));
    EXPECT_FALSE(room->IsShown());
    EXPECT_TRUE(room->IsJoined()) << "closing the popup keeps the connection";
    Frames(1);
    Open();
    EXPECT_TRUE(room->IsShown()) << "a new popup on the next show";
}

TEST_F(ChatroomTest, RefusedTokenLooksTheRoomUpAgainAndRejoins)
{
    // With the popup opened by the address (shown) or joined in the background (hidden).
    for (bool serverInitCall : {true, false})
    {
        SCOPED_TRACE(serverInitCall);
        SetUp();
        // kTable is one number per test, so each pass takes a table of its own and does not meet
        // the other's history.
        const long long table = NextTable();
        const std::string bad = serverInitCall ? "refused-a" : "refused-b";
        s_chat->refuseToken(bad);
        // Must follow SetUp, which empties the token queue, and precede Create, whose lookup takes
        // the token.
        NextTokens({bad});
        room = CChatroomControllerAbstract::Create(table);
        room->SetServerInitCall(serverInitCall);
        room->SetChatroomListener(&listener);
        // The first lookup hands out the bad token and its join is refused; the second gets a
        // fresh token and its join succeeds. That makes two lookups and two joins before this wait
        // ends.
        ASSERT_TRUE(Until([&] { return room->IsJoined(); }));
        const std::vector<Json::Value> lookups = Lookups();
        EXPECT_EQ(lookups.size(), 2u) << "the refusal asked for the address again";
        const std::vector<Json::Value> joins = s_chat->received(101);
        ASSERT_GE(joins.size(), 2u);
        // Joins from earlier tests may come first in the list, so the pair is read from its end:
        // the refused one, then the accepted one.
        EXPECT_EQ(joins[joins.size() - 2]["user_token"].asString(), bad);
        EXPECT_NE(joins.back()["user_token"].asString(), bad);
        EXPECT_EQ(room->IsShown(), !serverInitCall);
        if (!serverInitCall)
        {
            EXPECT_EQ(Popup()->GetStatusLabel()->getString(), "Login Complete...");
        }
        // A line said now shows that the room listens on the connection made by the second join.
        s_chat->say(table, "Bob", "77", "after the rejoin");
        ASSERT_TRUE(Until([&] { return !room->GetChatMessageList().empty(); }));
        EXPECT_EQ(room->GetChatMessageList().front()->GetMessage(), "after the rejoin\n");
        room->SetChatroomListener(nullptr);
        room = nullptr;
        TearDown();
    }
}

TEST_F(ChatroomTest, BehindAnHttpsLookupTheRoomIsJoinedOverWss)
{
    jvmharness::StandInScript sockets("org/qvframework/socket/CXSocketCpp2Java");
    // The test server's certificate comes from a test CA, so the socket side is given that CA's
    // file to verify it.
    sockets.Set("caFile", testserver::TlsMaterial::shared().caFile());
    // The scheme and the TLS switch are set before Join, as the lookup and the connection both
    // happen inside it.
    Config::s_strChatScheme = "https";
    s_useTls = true;
    Join(kTable);
    ASSERT_FALSE(s_chatTls->received(101).empty()) << "the join went to the TLS listener";
    const std::vector<std::string> connects = sockets.LastArgs("connect");
    ASSERT_FALSE(connects.empty());
    // An https lookup scheme turns into wss for the socket, while host and port are those the
    // lookup answered.
    EXPECT_EQ(connects.back(), "wss://127.0.0.1:" + std::to_string(s_chatTls->port()));
    s_chatTls->say(kTable, "Bob", "77", "over tls");
    EXPECT_TRUE(Until([&] { return !room->GetChatMessageList().empty(); }));
    EXPECT_FALSE(listener.offThread);
    sockets.Set("caFile", "");
    // The scheme and s_useTls are static and outlive this test, so they go back to the plain
    // setting for the tests that follow.
    Config::s_strChatScheme = "http";
    s_useTls = false;
}

} // namespace
