// The main job's scripted player on the real core, with the frame clock running ahead of real
// time as with --fast: close-popups waits for what is still on its way to the app, and a tap
// waits while a popup that does not hold its node takes the touches.
#include "RoadFixture.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "app/CAppHost.h"
#include "app/RegisterLoader.h"
#include "app/Config.h"
#include "demo/DemoPlayer.h"
#include "demo/DemoTap.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/touch/TouchDispatcher.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

using namespace roadtest;

namespace {

// A callback on every frame of the render thread, as long as this lives.
class EveryFrame : public engine::Object
{
public:
    explicit EveryFrame(engine::Scheduler::Callback tick)
    {
        engine::Director::getInstance()->getScheduler()->schedule(std::move(tick), this, 0.0f, false, "every-frame");
    }
    ~EveryFrame() override { engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }
};

class DemoSteps : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        m_direct = Config::s_strApiHost;
        m_tap.reset(new demo::DemoTap(s_server->url("")));
        Config::s_strApiHost = m_tap->hostPort();
    }
    void TearDown() override
    {
        Config::s_strApiHost = m_direct;
        RoadTest::TearDown();
        m_tap.reset();
    }

    // Plays a script as the main job does with --fast; its transcript.
    std::string Play(const std::string& script, bool& ok, double waitBound = 30, double requestGivesUp = 95)
    {
        std::ostringstream out;
        demo::DemoPlayer::Options options;
        options.fast = true;
        options.waitBound = waitBound;
        options.requestGivesUp = requestGivesUp;
        demo::DemoPlayer player(m_host, m_tap.get(), out, options);
        std::string error;
        ok = player.Load(script, error) && player.Run();
        return error.empty() ? out.str() : error;
    }

    // The first of the lines missing from the transcript in that order ("" when all are there).
    static std::string MissingInOrder(const std::string& text, const std::vector<std::string>& lines)
    {
        size_t at = 0;
        for (const std::string& line : lines)
        {
            const size_t found = text.find(line, at);
            if (found == std::string::npos)
                return line;
            at = found + line.size();
        }
        return std::string();
    }

    CAppHost m_host;
    std::unique_ptr<demo::DemoTap> m_tap;
    std::string m_direct;
};

TEST_F(DemoSteps, ClosePopupsWaitsForAReplyStillOnItsWayAndClosesThePopupItBrings)
{
    // The lobby's bonus answer is held for ten seconds of the app's clock, far beyond the quiet the
    // script asks for: the daily bonus popup it brings comes only after that.
    const testserver::GameApi::QueryHandler original = s_api->queryHandler("user_daily_bonus");
    ASSERT_TRUE(original);
    std::mutex mutex;
    std::condition_variable changed;
    bool asked = false;
    bool released = false;
    s_api->addQuery("user_daily_bonus", [&](testserver::GameApiCall& call, const Json::Value& params) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            asked = true;
            // Released by the app's clock below; the bound only keeps a broken run from hanging.
            changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
        }
        return original(call, params);
    });
    double held = 0;
    EveryFrame clock([&](float dt) {
        std::lock_guard<std::mutex> lock(mutex);
        if (asked && !released && (held += dt) >= 10)
        {
            released = true;
            changed.notify_all();
        }
    });
    StartScene();
    bool ok = false;
    const std::string text = Play(demo::DemoPlayer::DefaultScript(), ok);
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    s_api->addQuery("user_daily_bonus", original);
    EXPECT_TRUE(ok) << text;
    EXPECT_EQ(MissingInOrder(text, {"scene: CMainMenuSceneAbstract", "popup shown: CDailyBonusPopupAbstract",
                                    "touch: CloseButton", "popup closed: CDailyBonusPopupAbstract",
                                    "done: CMainMenuSceneAbstract reached"}),
              "")
        << text;
    EXPECT_EQ(demo::DemoPlayer::TopPopup(), nullptr) << "the script ended with the bonus popup still open";
}

TEST_F(DemoSteps, ATapWaitsWhileAPopupItIsNotOnTakesTheTouches)
{
    StartScene();
    bool ok = false;
    std::string text = Play(demo::DemoPlayer::DefaultScript(), ok);
    ASSERT_TRUE(ok) << text;
    ASSERT_EQ(demo::DemoPlayer::TopPopup(), nullptr) << text;

    // A message over the lobby that the user answers after five seconds of the app's clock.
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info = new QVTemplate::storage::CGenericPopupInfo();
    info->SetType(QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(QVTemplate::storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetTitle("Hold on");
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        new QVTemplate::controller::CGenericPopupController(), info.cast<QVTemplate::storage::CBaseInfo>());
    Frames(1);
    ASSERT_NE(demo::DemoPlayer::TopPopup(), nullptr);
    ASSERT_EQ(demo::DemoPlayer::FindTouchable("SettingBtn"), nullptr) << "the lobby's button is under the popup";
    ASSERT_NE(demo::DemoPlayer::FindVisible("SettingBtn"), nullptr);
    double up = 0;
    bool answered = false;
    EveryFrame user([&](float dt) {
        engine::Node* ok = demo::DemoPlayer::FindTouchable("OkBtn");
        if (!answered && ok && (up += dt) >= 5)
        {
            answered = true;
            engine::Director::getInstance()->getTouchDispatcher()->tapNode(ok);
        }
    });
    text = Play("tap SettingBtn\nclose-popups 1 SettingsPopup.ccbi\n", ok);
    EXPECT_TRUE(ok) << text;
    EXPECT_EQ(MissingInOrder(text, {"touch: SettingBtn waits for CGenericPopup to close", "popup closed: CGenericPopup",
                                    "touch: SettingBtn", "popup shown: ", "touch: CloseButton"}),
              "")
        << text;
    EXPECT_TRUE(answered);
}

TEST_F(DemoSteps, AWaitThatFailsTellsWhatItWaitedForAndWhatTheAppWasDoing)
{
    StartScene();
    bool ok = false;
    std::string text = Play(demo::DemoPlayer::DefaultScript(), ok);
    ASSERT_TRUE(ok) << text;

    // The friends screen's list is held at the server until the wait has given up. The hold's
    // state is shared with the server's thread, which may still be inside the handler when the
    // test has moved on; the test waits for it to leave before putting the original back.
    struct Hold
    {
        testserver::GameApi::QueryHandler original;
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        int inside = 0;
    };
    auto hold = std::make_shared<Hold>();
    hold->original = s_api->queryHandler("user_friend_list");
    ASSERT_TRUE(hold->original);
    s_api->addQuery("user_friend_list", [hold](testserver::GameApiCall& call, const Json::Value& params) {
        {
            std::unique_lock<std::mutex> lock(hold->mutex);
            ++hold->inside;
            hold->changed.wait_for(lock, std::chrono::seconds(30), [&] { return hold->released; });
        }
        Json::Value reply = hold->original(call, params);
        std::lock_guard<std::mutex> lock(hold->mutex);
        --hold->inside;
        hold->changed.notify_all();
        return reply;
    });
    // The wait gives up at its own bound although the list is still at the server.
    text = Play("tap FriendBtn\nwait-visible NoSuchNode\n", ok, 2, 0);
    {
        std::unique_lock<std::mutex> lock(hold->mutex);
        hold->released = true;
        hold->changed.notify_all();
        hold->changed.wait_for(lock, std::chrono::seconds(30), [&] { return hold->inside == 0; });
    }
    s_api->addQuery("user_friend_list", hold->original);
    EXPECT_FALSE(ok);
    EXPECT_EQ(MissingInOrder(text, {"waited for NoSuchNode to show for ", "s of the app's clock (bound 2 s), ",
                                    "    the app: scene CSocietySceneAbstract", "    popups up: ", "    popups queued: ",
                                    "    requests on their way: ", "user_friend_list",
                                    "    replies waiting for the render thread: ",
                                    "FAILED at line 2: wait-visible NoSuchNode (scene CSocietySceneAbstract)"}),
              "")
        << text;
}

} // namespace

namespace {

// The game's screens installed as the host installs them at launch, with the fast tables on: the
// lobby's room list shows the server's rooms 1 and 2.
class DemoRoomSteps : public DemoSteps
{
protected:
    void SetUp() override
    {
        DemoSteps::SetUp();
        RegisterLoader();
        s_core->GetUserDefault()->SetBool(QVFramework::eUSERDEFAULT_GAME_SPEED_HIGH, true);
        s_core->GetSettingsManager()->LoadFromDB();
    }
};

TEST_F(DemoRoomSteps, EnterTableTouchesTheRoomsCellInTheLobbysList)
{
    StartScene();
    bool ok = false;
    std::string text = Play(demo::DemoPlayer::DefaultScript(), ok);
    ASSERT_TRUE(ok) << text;
    const int asked = Count("game/get_table");
    // Room 1 is one of the lobby's normal rooms with the fast tables on; room 99 is in no list.
    text = Play("enter-table 1\n", ok);
    EXPECT_TRUE(ok) << text;
    EXPECT_EQ(MissingInOrder(text, {"touch: GameMode1Btn (tag 1) in MainMenuLayer.ccbi",
                                    "touch: RoomButton (tag -1) in BJRoomCellLayer.ccbi, the cell of room 1"}), "") << text;
    EXPECT_TRUE(Until([&] { return Count("game/get_table") > asked; })) << "the touch did not reach the lobby";
}

TEST_F(DemoRoomSteps, EnterTableFailsForARoomTheListDoesNotShow)
{
    StartScene();
    bool ok = false;
    std::string text = Play(demo::DemoPlayer::DefaultScript(), ok);
    ASSERT_TRUE(ok) << text;
    const int asked = Count("game/get_table");
    text = Play("enter-table 99\n", ok, 3);
    EXPECT_FALSE(ok) << text;
    EXPECT_NE(text.find("room 99 is not in the room list (it shows rooms 1, 2)"), std::string::npos) << text;
    EXPECT_EQ(Count("game/get_table"), asked);
}

} // namespace

namespace {

struct TapDropCase
{
    const char* what;
    bool serverDown;     // nothing listens upstream
    bool cutShort;       // else: the server closes after announcing its body
};

// The forwarder passes a drop on as a drop: the app meets what the server did, not a tidy error
// page the server never sent.
TEST(DemoTapForwarding, ADroppedConnectionReachesTheAppAsADrop)
{
    const TapDropCase cases[] = {{"answer cut short", false, true}, {"server gone", true, false}};
    for (const TapDropCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<testserver::TestServer> upstream(new testserver::TestServer());
        testserver::Reply cut = testserver::Reply::json("{\"suc\":1,\"padding\":\"0123456789\"}");
        cut.cutAt(5);
        upstream->reply("/api/dlv_api.php", cut);
        upstream->start();
        demo::DemoTap tap(upstream->url(""));
        if (c.serverDown)
            upstream->stop();
        const std::string hostPort = tap.hostPort();
        Poco::Net::HTTPClientSession session("127.0.0.1",
                                             static_cast<Poco::UInt16>(std::stoi(hostPort.substr(hostPort.find(':') + 1))));
        session.setTimeout(Poco::Timespan(10, 0));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, "/api/dlv_api.php",
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        request.setContentLength(2);
        session.sendRequest(request) << "{}";
        Poco::Net::HTTPResponse response;
        std::string body;
        bool whole = false;
        try
        {
            Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
            whole = !response.hasContentLength() ||
                    static_cast<std::int64_t>(body.size()) == response.getContentLength64();
        }
        catch (const Poco::Exception&)
        {
        }
        EXPECT_NE(502, static_cast<int>(response.getStatus()));
        EXPECT_FALSE(whole) << "a drop stays a drop: " << body;
    }
}

TEST_F(DemoRoomSteps, TypingIntoAPasscodeBoxKeepsThePasscodeOutOfTheTranscript)
{
    StartScene();
    bool ok = false;
    std::string text = Play(demo::DemoPlayer::DefaultScript(), ok);
    ASSERT_TRUE(ok) << text;
    // The switch account popup's boxes are made in code: 252 the friend code, 251 the passcode.
    text = Play("tap SettingBtn\nwait-visible ChangeUserBtn\nframes 40\ntap ChangeUserBtn\nwait-visible LoginBtn\n"
                "frames 40\ntype tag:252 12345\ntype tag:251 s3cr3tcode\n",
                ok);
    EXPECT_TRUE(ok) << text;
    EXPECT_EQ(MissingInOrder(text, {"type: \"12345\" into tag:252", "type: 10 characters into tag:251 (a passcode)"}),
              "")
        << text;
    EXPECT_EQ(text.find("s3cr3tcode"), std::string::npos) << text;
}

} // namespace
