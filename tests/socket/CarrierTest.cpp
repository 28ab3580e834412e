// Socket and chat callbacks carried to the render thread through the handler registry.
#include "SocketSupport.h"

#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CChatClientHandlerProxy.h"
#include "QVTemplate/server/CQVSocketHandler.h"
#include "QVTemplate/server/CQVSocketHandlerProxy.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CAndroidNotificationTask.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/chat/IQVChatClient.h"
#include "engine/base/Director.h"

#include <json/writer.h>

#include <gtest/gtest.h>

#include <thread>

using namespace QVTemplate;
using QVFramework::IQVChatClientHandler;
using sockettest::RecordingChatHandler;

namespace {

// Turns callbacks into strings and counts its own deletions in an int owned by the test, which can
// still be read once the object is gone. Reconnecting and close are not overridden, so they leave
// no entry.
class CountedHandler : public server::CQVSocketHandler
{
public:
    explicit CountedHandler(int* deleted) : m_deleted(deleted) {}
    ~CountedHandler() override { ++*m_deleted; }
    void OnReceiveMessage(Json::Value& message) override
    {
        Json::StreamWriterBuilder b;
        // No indentation gives one-line JSON such as {"n":[1,2]}, which can be compared as text.
        b["indentation"] = "";
        events.push_back("json:" + Json::writeString(b, message));
    }
    void OnReceiveInvalidMessage(const std::string& text) override { events.push_back("invalid:" + text); }
    void OnFailWithError(ESocketError e, const long long& rid) override
    {
        // The error code comes before the room here: fail:2:4 is code 2 in room 4. The chat
        // recorder used further down writes the room first.
        events.push_back("fail:" + std::to_string(static_cast<int>(e)) + ":" + std::to_string(rid));
    }
    void OnConnectDidOpen(const long long& rid) override { events.push_back("open:" + std::to_string(rid)); }
    // Filled while the test's own thread ticks, so it has no lock.
    std::vector<std::string> events;

private:
    int* m_deleted;
};

class CarrierTest : public ::testing::Test
{
protected:
    // Director and dispatcher are shared across tests. A task left in the queue would use up the
    // first tick and shift the counts below by one, hence the check for zero.
    void SetUp() override
    {
        engine::Director::getInstance()->reset();
        task::GLDispatcher::sharedGLDispatcher()->Initialize();
        ASSERT_EQ(task::GLDispatcher::sharedGLDispatcher()->GetPendingCount(), 0u);
        messages = new manager::CMessageManager;
    }
    void TearDown() override
    {
        // Runs leftover tasks so the next test starts empty; the limit of 1000 ticks keeps a task
        // that requeues itself from hanging the run.
        for (int i = 0; i < 1000 && task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; ++i)
            Tick();
        engine::Director::getInstance()->reset();
    }
    // Moves time by exactly one dispatcher interval, which delivers one queued callback.
    static void Tick() { engine::Director::getInstance()->advance(task::GLDispatcher::kTickInterval); }
    Poco::SharedPtr<manager::CMessageManager> messages;
};

TEST_F(CarrierTest, SocketEventsArriveOnePerTickInOrderWithTheirRoom)
{
    int deleted = 0;
    CountedHandler* handler = new CountedHandler(&deleted);
    {
        // The inner scope ends the proxy before the reference counts are checked.
        server::CQVSocketHandlerProxy proxy(handler, messages);
        std::thread javaSide([&] {
            proxy.OnConnectDidOpen(3);
            proxy.OnReceiveMessage("{}", 3);
            proxy.OnReceiveMessage("{\"n\":[1,2]}", 4);
            proxy.OnReceiveMessage("{oops", 4);
            proxy.OnFailWithError(QVFramework::IQVSocketHandler::eFailWhileClosing, 4);
            proxy.OnReconnecting(4);
            proxy.OnConnectDidClose(4);
        });
        javaSide.join();
        // The other thread has finished, yet nothing was delivered: the calls merely queued their
        // events.
        EXPECT_TRUE(handler->events.empty());
        std::vector<size_t> sizes;
        for (int i = 0; i < 5; ++i)
        {
            Tick();
            sizes.push_back(handler->events.size());
        }
        EXPECT_EQ(sizes, (std::vector<size_t>{1, 2, 3, 4, 5}));
        // The text {oops does not parse, so it arrives through the invalid-message callback with
        // its raw text.
        EXPECT_EQ(handler->events, (std::vector<std::string>{"open:3", "json:{}", "json:{\"n\":[1,2]}",
                                                             "invalid:{oops", "fail:2:4"}));
        // These two ticks use up the reconnecting and close events, the sixth and seventh, while
        // the proxy still exists.
        Tick();
        Tick();
    }
    // Counted references: the last release deletes, once.
    handler->duplicate();
    // One reference is left after the proxy is gone and duplicate adds the second, so the first
    // release must not delete and the second must.
    EXPECT_EQ(handler->referenceCount(), 2);
    handler->release();
    EXPECT_EQ(deleted, 0);
    handler->release();
    EXPECT_EQ(deleted, 1);
}

TEST_F(CarrierTest, ChatCallbacksReachTheWrappedHandler)
{
    // Lives on the stack and is declared before the proxy, so it outlives the proxy that points to
    // it.
    RecordingChatHandler handler;
    Poco::SharedPtr<server::CChatClientHandlerProxy> proxy =
        server::CChatClientHandlerProxy::MakeClientProxy(&handler, messages);
    IQVChatClientHandler::MessageParam m;
    m.type = IQVChatClientHandler::eDidReceiveMessage;
    m.user = "Bob";
    m.message = "hi";
    m.roomId = 7;
    std::thread([&] {
        proxy->OnReceiveMessage(m);
        proxy->OnFailWithError(IQVChatClientHandler::eUserBlocked, 7);
        proxy->OnLoginComplete(7);
        proxy->OnLogoutComplete(7);
        proxy->OnReconnecting(7);
    }).join();
    for (int i = 0; i < 5; ++i)
        Tick();
    // 202 is the number of eDidReceiveMessage, and fail:7:2 is room 7 with code 2.
    EXPECT_EQ(handler.log.Events(),
              (std::vector<std::string>{"msg:202:Bob:hi", "fail:7:2", "login:7", "logout:7", "reconnecting:7"}));
    EXPECT_EQ(handler.Messages().at(0).roomId, 7) << "the room travels inside the message";
}

TEST_F(CarrierTest, CallbackQueuedForADestroyedChatProxyIsDropped)
{
    RecordingChatHandler handler;
    Poco::SharedPtr<server::CChatClientHandlerProxy> proxy =
        server::CChatClientHandlerProxy::MakeClientProxy(&handler, messages);
    proxy->OnLoginComplete(7);
    // Gives up the test's reference while the login is still queued; the tick then has to skip the
    // callback instead of calling into a proxy that is gone.
    proxy = nullptr;
    Tick();
    EXPECT_TRUE(handler.log.Events().empty());
}

// A client that does nothing except raise a flag in its destructor; the flag lives in the test so
// it survives the object.
class DyingClient : public QVFramework::IQVChatClient
{
public:
    explicit DyingClient(bool* gone) : m_gone(gone) {}
    ~DyingClient() override { *m_gone = true; }
    void JoinRoom(const ChatroomInfoParam&, QVFramework::IQVChatClientHandler*) override {}
    void Send(const std::string&, const long long&, const std::string&) override {}
    void LeaveRoom(const long long&, const std::string&) override {}

private:
    bool* m_gone;
};

// A handler that drops its chat client from inside a delivery.
class DroppingHandler : public RecordingChatHandler
{
public:
    void OnLogoutComplete(const long long& rid) override
    {
        RecordingChatHandler::OnLogoutComplete(rid);
        server::CChatClientHandlerProxy::DestroyClientLater(client);
        // Read straight after the request, still inside the delivery: true would mean the client
        // was destroyed under its caller.
        destroyedInside = *gone;
    }
    QVFramework::IQVChatClient* client = nullptr;
    bool* gone = nullptr;
    // Starts as true, so the test also fails if the callback never runs.
    bool destroyedInside = true;
};

TEST_F(CarrierTest, ChatClientDroppedDuringADeliveryGoesOnTheNextTick)
{
    bool gone = false;
    DroppingHandler handler;
    handler.client = new DyingClient(&gone);
    handler.gone = &gone;
    Poco::SharedPtr<server::CChatClientHandlerProxy> proxy =
        server::CChatClientHandlerProxy::MakeClientProxy(&handler, messages);
    proxy->OnLogoutComplete(7);
    // The first tick delivers the logout, and that delivery queues the destruction; the client
    // lives through this whole tick and goes on the second.
    Tick();
    EXPECT_EQ(handler.log.Count("logout:7"), 1);
    EXPECT_FALSE(handler.destroyedInside);
    EXPECT_FALSE(gone);
    Tick();
    EXPECT_TRUE(gone);
}

class DyingSocket : public QVFramework::CQVSocket
{
public:
    // Built on a fake bridge, so no Java socket is involved.
    explicit DyingSocket(bool* gone) : CQVSocket(9, false, new sockettest::FakeBridge()), m_gone(gone) {}
    ~DyingSocket() override { *m_gone = true; }

private:
    bool* m_gone;
};

TEST_F(CarrierTest, SocketDroppedInsideItsOwnEventGoesOnALaterTick)
{
    bool gone = false;
    DyingSocket* socket = new DyingSocket(&gone);
    // Requested directly from the test here, outside a socket callback; the deletion still waits
    // for the tick.
    server::CQVSocketHandlerProxy::DestroySocketLater(socket);
    EXPECT_FALSE(gone);
    Tick();
    EXPECT_TRUE(gone);
}

TEST_F(CarrierTest, NotificationCarrierKeepsItsValues)
{
    Poco::SharedPtr<storage::CCoreManagerGroup> group(new storage::CCoreManagerGroup);
    // The two flags differ on purpose, so swapping them in the constructor would show in the
    // getters.
    task::CAndroidNotificationTask t(task::CAbstractTask::GenerateTaskId(), group, "{\"msg\":1}", true, false);
    EXPECT_TRUE(t.GetInForeground());
    EXPECT_FALSE(t.GetPopNow());
    EXPECT_EQ(t.GetJsonMessage(), "{\"msg\":1}");
    // No operation was passed in, and -1 is what the task then reports.
    EXPECT_EQ(t.GetOperation(), -1);
}

} // namespace
