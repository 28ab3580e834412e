/*
 * Tests the tasks that download pictures, by address or by Facebook user id, against a local
 * server with a plain and a TLS listener. A task runs on a worker thread and queues its completion
 * in GLDispatcher; the test thread plays the render thread and delivers it by advancing the
 * Director's clock. The message manager then passes it to the handler only if that handler is
 * still registered. Success and failure carry the same code and operation, so whether there is
 * data is what tells them apart.
 */
#include "SocialSupport.h"

#include "QVFramework/http/CQVHttp.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CDownloadFbProfilePicTask.h"
#include "QVTemplate/task/CDownloadImageTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/ITaskHandler.h"
#include "engine/base/Director.h"
#include "testserver/PictureHost.h"
#include "testserver/TestServer.h"
#include "testserver/TlsMaterial.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>
#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

using namespace QVTemplate;
using task::CDownloadFbProfilePicTask;
using task::CDownloadImageTask;
using task::GLDispatcher;

namespace {

// Copy of what a completion carried, so tests can inspect it after the task itself has been
// released.
struct Delivered
{
    int code, operation;
    bool hasData;
    std::string bytes;
    unsigned long long length;
};

class ImageHandler : public task::ITaskHandler
{
public:
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr t) override
    {
        // The profile picture task comes through this cast too, so both kinds are read through the
        // same accessors.
        auto* image = dynamic_cast<CDownloadImageTask*>(t.get());
        ASSERT_NE(image, nullptr);
        Delivered d{code, operation, !image->GetData().isNull(), std::string(), image->GetImageLength()};
        // Copies by length, because the picture contains zero bytes and reading it as a C string
        // would cut it short.
        if (d.hasData)
            d.bytes.assign(image->GetData().get(), static_cast<std::size_t>(image->GetImageLength()));
        got.push_back(d);
    }
    std::vector<Delivered> got; // render thread only
};

// A picture that is not text: bytes of every value, a zero among them.
std::string PictureBytes()
{
    // The explicit length fixes the prefix at 8 bytes; with the loop below the picture has 3008.
    std::string b("\x89PNG\r\n\x1a\n", 8);
    // 7 shares no factor with 256, so 256 consecutive steps give each byte value once; the first
    // step gives zero.
    for (int i = 0; i < 3000; ++i)
        b.push_back(static_cast<char>(i * 7));
    return b;
}

class ImageDownloads : public ::testing::Test
{
protected:
    // Called while the server member is being initialised, which is early enough for the trust to
    // be in place before SetUp() creates the client.
    static testserver::TestServer::Options WithTls()
    {
        testserver::TlsMaterial::shared().trustInThisProcess(); // before the client's first connection
        testserver::TestServer::Options o;
        o.tls = true;
        return o;
    }

    // Starts from a reset Director, so no timing is left over from the test before. The group is
    // how a task reaches the message manager and the HTTP client, and registering the handler is
    // what allows a completion to be delivered to it.
    void SetUp() override
    {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
        GLDispatcher::sharedGLDispatcher()->Initialize();
        server.start();
        messages = new manager::CMessageManager();
        group = new storage::CCoreManagerGroup();
        group->SetMessageManager(messages);
        group->SetQVHttp(Http());
        messages->RegTaskHandler(&handler);
        // Sends the Graph lookups to the plain listener of this server, whose port is known only
        // after start().
        CDownloadFbProfilePicTask::SetGraphHost("127.0.0.1:" + std::to_string(server.port()));
    }
    // Unregisters first, so that completions still queued are drained without reaching a handler
    // that is about to be destroyed.
    void TearDown() override
    {
        messages->UnRegTaskHandler(&handler);
        Drain();
        engine::Director::getInstance()->reset();
    }

    // Created on first use and kept on purpose: the tests share one started client, while the
    // group around it is new for each.
    static QVFramework::CQVHttp* Http()
    {
        static QVFramework::CQVHttp* http = [] {
            auto* h = new QVFramework::CQVHttp(); // the core's shared client, for the process
            h->Start();
            return h;
        }();
        return http;
    }
    static task::CTaskManager& Tasks()
    {
        static task::CTaskManager* tasks = new task::CTaskManager(); // its workers live for the process
        return *tasks;
    }

    static void Tick() { engine::Director::getInstance()->advance(GLDispatcher::kTickInterval); }
    // Stops as soon as nothing is pending, and after 1000 ticks at the latest, so a stuck queue
    // cannot hang the run.
    static void Drain()
    {
        for (int i = 0; i < 1000 && GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; ++i)
            Tick();
    }

    // Runs the task on a worker and delivers its completion on this (the render) thread.
    void RunToCompletion(task::CAbstractTask* t)
    {
        Tasks().AddTask(task::CAbstractTaskPtr(t));
        Poco::Timestamp start;
        // A non-empty queue is taken to mean that this task has finished, so the queue must be
        // empty when the helper is called. An older completion would end the wait too early.
        while (GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0)
        {
            // Timestamp::elapsed() counts microseconds; dividing by 1000 gives the milliseconds of
            // the bound.
            ASSERT_LT(start.elapsed() / 1000, socialtest::kBoundMs) << "the task never completed";
            Poco::Thread::yield();
        }
        Drain();
    }

    testserver::TestServer server{WithTls()};
    testserver::PictureHost& pictures = server.install<testserver::PictureHost>();
    Poco::SharedPtr<manager::CMessageManager> messages;
    Poco::SharedPtr<storage::CCoreManagerGroup> group;
    ImageHandler handler;
};

// Two requests stand behind one task: the lookup, with redirect=false so that the answer is JSON
// naming the picture's address, and then the picture itself. The handler hears only of the end
// result.
TEST_F(ImageDownloads, GraphLookupThenDownloadDeliversTheBytes)
{
    const std::string bytes = PictureBytes();
    pictures.addUser("100200300", bytes);
    RunToCompletion(new CDownloadFbProfilePicTask(task::CAbstractTask::GenerateTaskId(), group, &handler, "100200300"));
    ASSERT_EQ(handler.got.size(), 1u);
    EXPECT_EQ(handler.got[0].code, 0);
    EXPECT_EQ(handler.got[0].operation, -1);
    ASSERT_TRUE(handler.got[0].hasData);
    EXPECT_EQ(handler.got[0].length, bytes.size());
    EXPECT_EQ(handler.got[0].bytes, bytes);

    auto lookups = server.requests("/100200300/picture");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].method, "GET");
    EXPECT_EQ(lookups[0].query, "redirect=false&type=square");
    EXPECT_EQ(server.hits(testserver::PictureHost::imagePath("100200300")), 1u);
}

// A Facebook user without a picture of his own: Graph answers the address of its silhouette, as
// JSON like every lookup, and the silhouette is what the task delivers. A path that is no
// lookup is still not found.
TEST_F(ImageDownloads, AUserWithoutAPictureGetsTheSilhouette)
{
    RunToCompletion(new CDownloadFbProfilePicTask(task::CAbstractTask::GenerateTaskId(), group, &handler, "424242"));
    ASSERT_EQ(handler.got.size(), 1u);
    ASSERT_TRUE(handler.got[0].hasData);
    EXPECT_EQ(handler.got[0].bytes, testserver::PictureHost::silhouette());
    EXPECT_EQ(server.hits(testserver::PictureHost::kSilhouettePath), 1u);

    // Asks the test host directly, without the task, to pin down the reply the download above
    // relied on.
    Poco::Net::HTTPClientSession session("127.0.0.1", server.port());
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/424242/picture?redirect=false&type=square");
    session.sendRequest(request);
    Poco::Net::HTTPResponse response;
    std::string body;
    Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
    Json::Value reply;
    ASSERT_TRUE(Json::Reader().parse(body, reply)) << body;
    EXPECT_TRUE(reply["data"]["is_silhouette"].asBool());
    EXPECT_EQ(reply["data"]["url"].asString(), server.url(testserver::PictureHost::kSilhouettePath));

    Poco::Net::HTTPRequest other(Poco::Net::HTTPRequest::HTTP_GET, "/424242/friends");
    session.sendRequest(other);
    Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
    EXPECT_EQ(response.getStatus(), 404);
}

// The choice of TLS is a comparison of the first letters, case included. The upper-case address
// carries the plain port, so it succeeds only if the client speaks plain HTTP to it.
TEST_F(ImageDownloads, AnImageByUrlIsFetchedOverTlsExactlyWhenItBeginsWithHttps)
{
    const std::string bytes = PictureBytes();
    pictures.addImage("/banner.png", bytes);
    struct Case
    {
        std::string url;
        bool secure;
    } cases[] = {
        {server.url("/banner.png"), false},
        {server.tlsUrl("/banner.png"), true},
        // Only a lower-case "https" asks for TLS; this one goes in plain text to the plain listener.
        {"HTTPS://127.0.0.1:" + std::to_string(server.port()) + "/banner.png", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        handler.got.clear();
        // Clears the server's record for each case, since all of them fetch the same path and
        // exactly one request is expected.
        server.clearRequests();
        RunToCompletion(new CDownloadImageTask(task::CAbstractTask::GenerateTaskId(), group, &handler, c.url));
        ASSERT_EQ(handler.got.size(), 1u);
        EXPECT_EQ(handler.got[0].bytes, bytes);
        auto seen = server.requests("/banner.png");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].secure, c.secure);
    }
}

// Whatever goes wrong, the handler must be called exactly once, with no data and length 0. Code 0
// and operation -1 are the same as after a success, so they say nothing about the outcome.
TEST_F(ImageDownloads, EveryFailureCompletesOnceWithNoData)
{
    server.reply("/missing.png", testserver::Reply::text("<html>not found</html>", 404));
    server.reply("/900001/picture", testserver::Reply::json(R"({"error":{"code":803}})"));
    server.reply("/900002/picture", testserver::Reply::json(R"({"data":{"is_silhouette":true}})"));
    server.reply("/900003/picture", testserver::Reply::text("<html>oops</html>"));
    // One byte over the limit, the smallest picture that has to be refused.
    pictures.addImage("/huge.png", std::string(CDownloadImageTask::kMaxImageBytes + 1, 'x'));
    struct Case
    {
        const char* name;
        bool facebook;
        std::string what;
    } cases[] = {
        {"a 404 page is not an image", false, server.url("/missing.png")},
        {"nobody listening", false, "http://127.0.0.1:1/none.png"},
        {"no address", false, ""},
        {"a picture over the size limit", false, server.url("/huge.png")},
        {"Graph reply without data", true, "900001"},
        {"Graph reply without url", true, "900002"},
        {"Graph reply not JSON", true, "900003"},
        // Not a Facebook id: never put into the Graph address, so nothing is asked.
        {"id with a path in it", true, "../admin"},
        {"id with a query in it", true, "1?fields=email"},
        {"id with letters", true, "12a"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        handler.got.clear();
        const long long id = task::CAbstractTask::GenerateTaskId();
        if (c.facebook)
            RunToCompletion(new CDownloadFbProfilePicTask(id, group, &handler, c.what));
        else
            RunToCompletion(new CDownloadImageTask(id, group, &handler, c.what));
        ASSERT_EQ(handler.got.size(), 1u);
        EXPECT_EQ(handler.got[0].code, 0);
        EXPECT_EQ(handler.got[0].operation, -1);
        EXPECT_FALSE(handler.got[0].hasData);
        EXPECT_EQ(handler.got[0].length, 0u);
    }
    // An empty result alone would not show that the malformed ids stayed local, so the server's
    // record is searched for requests made from them.
    for (const auto& r : server.requests())
        EXPECT_EQ(r.path.find("admin"), std::string::npos) << r.path;
    EXPECT_TRUE(server.requests("/1/picture").empty());
    EXPECT_TRUE(server.requests("/12a/picture").empty());
}

TEST_F(ImageDownloads, AHandlerThatUnregisteredBeforeDeliveryGetsNothing)
{
    pictures.addImage("/late.png", PictureBytes());
    // Adds the task by hand instead of through RunToCompletion(), because the handler has to be
    // unregistered between the queueing of the completion and its delivery.
    Tasks().AddTask(task::CAbstractTaskPtr(
        new CDownloadImageTask(task::CAbstractTask::GenerateTaskId(), group, &handler, server.url("/late.png"))));
    Poco::Timestamp start;
    while (GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0)
    {
        ASSERT_LT(start.elapsed() / 1000, socialtest::kBoundMs) << "the task never completed";
        Poco::Thread::yield();
    }
    messages->UnRegTaskHandler(&handler); // the sprite went away while the completion was queued
    // The handler object still exists, so a delivery that ignored the unregistering would show up
    // as an entry in got.
    Drain();
    EXPECT_TRUE(handler.got.empty());
}

} // namespace
