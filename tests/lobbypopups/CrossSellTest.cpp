// The cross-sell screens: the popup of one campaign (yes opens its link through the engine, the
// picture only from the service), the loading overlay with its Next button for each game mode,
// and the more-games popup with an engine that answers late or never.
#include "popups/PopupTest.h"

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVApp/XSEngine/XSEngine_android.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/controller/popup/CMoreGamePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CXSPopupControllerAbstract.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/CXSLoadingAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/picture/CUrlSprite.h"
#include "QVTemplate/ui/lobby/CRoomSelectLayerAbstract.h"
#include "QVTemplate/ui/popup/CMoreGamesPopupAbstract.h"
#include "QVTemplate/ui/popup/CXSPopupAbstract.h"
#include "app/Config.h"
#include "engine/base/Director.h"
#include "engine/media/Texture2D.h"
#include "testserver/CrossSellService.h"
#include "testserver/TestServer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace QVTemplate;
using controller::CXSPopupControllerAbstract;

namespace {

// Name and number go together, so 57 gives "Solitaire 57" and a check on the label tells which
// campaign is shown. The target app is 0 unless a test wants the icon of a known app.
XSECampaign Campaign(int id, const std::string& link, const std::string& picture, int targetApp = 0)
{
    XSECampaign c;
    c.camId = id;
    c.camName = "Solitaire " + std::to_string(id);
    c.camDesc = "Play solitaire with friends";
    c.link = link;
    c.tappImg = picture;
    c.tappId = targetApp;
    c.placeId = manager::CXSManager::kPopupPlace;
    return c;
}

class CrossSellTest : public popuptest::PopupTest
{
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        // Calls made while the base was setting up are dropped, so the counts start from nothing
        // in each test.
        s_system->Reset();
        s_analytics->Reset();
    }
    // Only the latest event is returned, so a check has to come before the next action sends
    // another.
    std::vector<std::string> Event() { return s_analytics->LastArgs("SendEvent"); }
    // The returned pointer keeps the controller alive after its popup has closed, which lets a
    // test ask it whether the popup is gone.
    Poco::AutoPtr<CXSPopupControllerAbstract> Show(const XSECampaign& campaign)
    {
        Poco::AutoPtr<CXSPopupControllerAbstract> popup = new CXSPopupControllerAbstract(campaign);
        Queue(popup.get());
        Settle();
        return popup;
    }
};

} // namespace

TEST_F(CrossSellTest, YesOpensTheCampaignsLinkCountsItAndCloses)
{
    struct Case
    {
        const char* link;
        bool opened;
    };
    // The web and store schemes are opened; script, file and intent links are not. A refused link
    // still closes the popup and still counts as a click, so only the number of opened addresses
    // differs between the cases.
    const Case cases[] = {
        {"https://play.example.com/solitaire", true},
        {"http://example.com/s", true},
        {"market://details?id=com.example.solitaire", true},
        {"javascript:alert(1)", false},
        {"file:///data/data/app/secret", false},
        {"intent://x#Intent;end", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.link);
        s_system->Reset();
        s_analytics->Reset();
        auto popup = Show(Campaign(57, c.link, "icons/solitaire.png"));
        ASSERT_NE(popup->GetPopup(), nullptr);
        // Opening the popup sends an event without a campaign; the click event further down names
        // campaign 57. The two differ in action and label, so neither can pass for the other.
        EXPECT_EQ(Event(), (std::vector<std::string>{"Xsell", "Open-Xsell-pop", "", "0"}));
        EXPECT_EQ(popup->GetPopup()->GetYesBtn()->GetNormalLabel()->getString(), "Solitaire 57");
        EXPECT_EQ(popup->GetPopup()->GetDescLabel()->getString(), "Play solitaire with friends");
        EXPECT_EQ(popup->GetPopup()->GetTitleLabel()->getString(), Config::s_strProjectName);
        ASSERT_TRUE(Tap(Tagged(CXSPopupControllerAbstract::eBUTTONTAG_YES)));
        Frames(1);
        // The controller lets go of its popup on closing, so null here means closed.
        EXPECT_EQ(popup->GetPopup(), nullptr) << "closed";
        EXPECT_EQ(Event(), (std::vector<std::string>{"Xsell", "Click-xsell-pop", "57", "0"}));
        EXPECT_EQ(s_system->Calls("OpenUrl"), c.opened ? 1 : 0);
        if (c.opened)
        {
            EXPECT_EQ(s_system->LastArgs("OpenUrl"), std::vector<std::string>{c.link});
        }
    }

    // No: closed, nothing opened, nothing more counted.
    s_system->Reset();
    auto popup = Show(Campaign(58, "https://example.com", ""));
    // Cleared after the popup is up, because showing it has already sent its own event. What is
    // counted from here on is the No button's doing, which must be nothing.
    s_analytics->Reset();
    ASSERT_TRUE(Tap(Tagged(CXSPopupControllerAbstract::eBUTTONTAG_NO)));
    Frames(1);
    EXPECT_EQ(popup->GetPopup(), nullptr);
    EXPECT_EQ(s_system->Calls("OpenUrl"), 0);
    EXPECT_EQ(s_analytics->Calls("SendEvent"), 0);
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
}

TEST_F(CrossSellTest, ThePictureComesOnlyFromTheServiceAndKnownAppsShowTheirIcon)
{
    // Joins with exactly one slash, whether or not the configured address already ends in one, so
    // the comparison does not depend on how it is written.
    const std::string base = Config::s_strXSUrl + (Config::s_strXSUrl.back() == '/' ? "" : "/");
    struct Case
    {
        const char* path;
        const char* loaded;  // the path under the service, or nothing fetched
    };
    // A single leading slash is dropped: "/img/app105.png" becomes the base followed by
    // "img/app105.png". Two slashes would name another host and are refused, as are full
    // addresses, parent steps and backslashes.
    const Case cases[] = {
        {"icons/solitaire.png", "icons/solitaire.png"},
        {"solitaire.png", "solitaire.png"},
        {"/img/app105.png", "img/app105.png"},  // from the service's root, as the more-games cell reads it
        {"", nullptr},
        {"../../etc/passwd", nullptr},
        {"http://elsewhere.example/x.png", nullptr},
        {"//elsewhere.example/x.png", nullptr},
        {"icons\\x.png", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ui::CXSPopupAbstract::PictureUrl(c.path), c.loaded ? base + c.loaded : "");
    }
    // With no picture of its own, a campaign for app 105 gets the icon packed with the app, and
    // the texture's key shows which file that was.
    auto popup = Show(Campaign(60, "https://example.com", "", 105));
    ui::CUrlSprite* icon = popup->GetPopup()->GetIconSprite();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetUrl(), "") << "no address: nothing asked";
    ASSERT_NE(icon->getTexture(), nullptr);
    EXPECT_EQ(icon->getTexture()->getKey(), "media/common/icons/357x356/app_105.png");
    // Popups are queued, so the first has to go before the second campaign's popup can come up.
    CloseAll();
    popup = Show(Campaign(61, "https://example.com", "icons/poker.png"));
    EXPECT_EQ(popup->GetPopup()->GetIconSprite()->GetUrl(), base + "icons/poker.png");
}

namespace {

class CrossSellLoadingTest : public popuptest::PopupTest
{
protected:
    // Sets up what a campaign overlay needs: a fixed present time and a last showing at 0, far in
    // the past. The later test without a campaign shows what a recent time does.
    void SetUp() override
    {
        PopupTest::SetUp();
        s_system->Reset();
        SetWallClock(1800000000);
        s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_LAST_XS_LOADING_TS, 0);
    }
    void TearDown() override
    {
        // Whatever lobby came up, its popups close; the checks end on a plain scene again.
        CloseAll();
        // The plain scene takes over before the base tears down, so no lobby opened by a test is
        // still running then. The frame lets the replacement happen.
        scene = ui::CBaseScene::MakeScene<popuptest::CHeaderScene>();
        engine::Director::getInstance()->replaceScene(scene);
        Frames(1);
        PopupTest::TearDown();
    }
    // Null when the loading layer is missing or of another kind, so the tests check the result
    // before using it.
    static ui::CXSLoadingAbstract* Loading() { return dynamic_cast<ui::CXSLoadingAbstract*>(Scene()->GetLoadingLayer()); }
};

} // namespace

// The overlay has two stages. While loading it shows the bar; when loading is over it stays and
// offers Next, and only the tap leaves the scene. The target given at the start then decides which
// room list the new lobby opens with.
TEST_F(CrossSellLoadingTest, NextOpensAFreshLobbyInTheTargetsGameMode)
{
    struct Case
    {
        ELoadingNextBtnTo target;
        int mode; // of the room list shown, 0 for none
        const char* rules; // the sit-and-go rules queued, or not
    };
    const Case cases[] = {
        {eLOADING_NEXT_BTN_TO_GAME_MODE_1, 1, nullptr},
        {eLOADING_NEXT_BTN_TO_GAME_MODE_2, 2, nullptr}, // back from a table: no rules
        {eLOADING_NEXT_BTN_TO_GAME_MODE_3, 3, nullptr},
        {eLOADING_NEXT_BTN_TO_GAME_MODE_4, 4, nullptr},
        {eLOADING_NEXT_BTN_TO_NONE, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.target));
        // Each case starts from a plain scene, leaving a table.
        engine::Director::getInstance()->replaceScene(ui::CBaseScene::MakeScene<popuptest::CHeaderScene>());
        Frames(1);
        // Put back for each case, as the case before has just shown a campaign overlay and a
        // recent time leads to the plain one.
        s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_LAST_XS_LOADING_TS, 0);
        // The campaign is handed to the manager directly, so nothing here waits for a service.
        s_core->GetXSManager()->receiveXSCampaigns({Campaign(7, "https://example.com/seven", "icons/seven.png")}, 200,
                                                   false);
        ui::CBaseScene* leaving = Scene();
        leaving->ShowLoading(eLOADING_TYPE_XS, c.target);
        ui::CXSLoadingAbstract* loading = Loading();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->GetCampaign().camId, 7);
        EXPECT_TRUE(loading->GetLoadingBarLayer()->isVisible());
        EXPECT_FALSE(loading->GetLoadingDoneLayer()->isVisible());
        EXPECT_EQ(Named("DescLabel") ? NamedAs<ui::CLabel>("DescLabel")->getString() : "", "Solitaire 7");
        // With a campaign on show this does not take the overlay away; it only moves it from the
        // loading stage to the done stage.
        leaving->RemoveLoading();
        EXPECT_FALSE(loading->GetLoadingBarLayer()->isVisible());
        EXPECT_TRUE(loading->GetLoadingDoneLayer()->isVisible()) << "waits for Next";
        // Proof that the end of loading alone does not change the scene.
        EXPECT_EQ(Running(), leaving);
        Frames(2);
        ASSERT_TRUE(TapNamed("NextBtn"));
        Frames(2);
        auto* lobby = dynamic_cast<ui::CMainMenuSceneAbstract*>(Running());
        ASSERT_NE(lobby, nullptr) << "a fresh main menu";
        ui::CRoomSelectLayerAbstract* rooms = lobby->GetRoomSelectLayer();
        // Without a target the lobby stays on its main page, so no room list may have been made.
        if (c.mode == 0)
        {
            EXPECT_EQ(rooms, nullptr);
        }
        else
        {
            ASSERT_NE(rooms, nullptr);
            EXPECT_EQ(rooms->GetGameMode(), c.mode);
            EXPECT_FALSE(lobby->GetLobbyController()->GetIsBackFromInGame()) << "used up by the first list";
        }
        // Gives a queued popup the time to come up, so a count of zero means that none was queued
        // and not that the check came too soon.
        Advance(0.5);
        std::vector<std::string> titles;
        for (ui::CGenericPopup* p : PopupsOf<ui::CGenericPopup>())
            titles.push_back(p->GetTitleLabel() ? p->GetTitleLabel()->getString() : "");
        EXPECT_EQ(std::count(titles.begin(), titles.end(), std::string("Sit & Go")), 0);
        CloseAll();
    }
}

TEST_F(CrossSellLoadingTest, WithoutACampaignItLooksPlainAndGoesOnByItself)
{
    // The last campaign overlay was shown 60 s before the fixed present time. That is too recent
    // for another, so the overlay carries no campaign and its number is 0.
    s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_LAST_XS_LOADING_TS, 1800000000 - 60);
    Scene()->ShowLoading(eLOADING_TYPE_XS, eLOADING_NEXT_BTN_TO_GAME_MODE_1);
    ui::CXSLoadingAbstract* loading = Loading();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->GetCampaign().camId, 0);
    EXPECT_EQ(loading->GetLoadingBarLayer(), nullptr) << "the plain overlay's look";
    // There is no Next button to wait for in this form: ending the loading is enough to bring up
    // the lobby with the list for mode 1.
    Scene()->RemoveLoading();
    Frames(2);
    auto* lobby = dynamic_cast<ui::CMainMenuSceneAbstract*>(Running());
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->GetRoomSelectLayer(), nullptr);
    EXPECT_EQ(lobby->GetRoomSelectLayer()->GetGameMode(), 1);
}

// The picture is a link of its own: tapping it opens the campaign's address but neither ends the
// loading nor changes the scene.
TEST_F(CrossSellLoadingTest, ThePictureOpensTheCampaign)
{
    // The campaign has no picture path, and the zone over the icon still takes the tap.
    s_core->GetXSManager()->receiveXSCampaigns({Campaign(8, "https://example.com/eight", "")}, 200, false);
    Scene()->ShowLoading(eLOADING_TYPE_XS, eLOADING_NEXT_BTN_TO_GAME_MODE_1);
    Frames(2);
    ASSERT_TRUE(TapNamed("IconZone"));
    EXPECT_EQ(s_system->LastArgs("OpenUrl"), std::vector<std::string>{"https://example.com/eight"});
    EXPECT_EQ(Running(), Scene()) << "still loading";
    Scene()->RemoveLoading();
    ASSERT_TRUE(TapNamed("NextBtn"));
    Frames(2);
}

namespace {

// The more-games popup against a cross-sell service that holds its answer: the task's wait for
// the engine ends when the test says the wait's time is up.
class MoreGamesTest : public popuptest::PopupTest
{
protected:
    // The service is installed before the server starts, and the engine is pointed at it last,
    // when the address can answer.
    static void SetUpTestSuite()
    {
        PopupTest::SetUpTestSuite();
        s_xsServer = new testserver::TestServer();
        s_xs = &s_xsServer->install<testserver::CrossSellService>("/xs");
        s_xsServer->start();
        // The process's engine (shared by every facade) pointed at this suite's service.
        XSEngineWrap::_instance->initWithAppId(Config::s_strXSAppId, Config::s_strXSSecretKey, s_xsServer->url("/xs"),
                                               "1.0");
    }
    static void TearDownTestSuite()
    {
        // The engine outlives this suite, so it gets its usual address back before the server is
        // deleted; otherwise later requests would go to a server that is gone.
        XSEngineWrap::_instance->initWithAppId(Config::s_strXSAppId, Config::s_strXSSecretKey, Config::s_strXSUrl, "1.0");
        delete s_xsServer;
        s_xsServer = nullptr;
        PopupTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        PopupTest::SetUp();
        m_timeUp = false;
    }
    // The task's wait for the engine ends when the test passes the wait's time.
    void DriveTheWait()
    {
        // The replacement ignores both the condition and the test for an answer: it returns when
        // the test says that time is up, however long that takes in real time.
        s_core->GetXSManager()->SetMoreGamesWaiter(
            [this](std::unique_lock<std::mutex>& lock, std::condition_variable&, const std::function<bool()>& answered) {
                // The task's lock is held on entry. It is given up during the wait, so an answer
                // arriving meanwhile can take it, and taken again below because the caller expects
                // to hold it on return.
                lock.unlock();
                {
                    std::unique_lock<std::mutex> clock(m_clockMutex);
                    // The flag is checked before sleeping and after each wake-up, so a signal sent
                    // before the wait began is not missed and a stray wake-up does not end it.
                    m_clock.wait(clock, [&] { return m_timeUp.load(); });
                }
                lock.lock();
                (void)answered;
            });
    }
    // The order avoids a hang: first the waiting task is let go, then the held answer, and only
    // then does the base tear down. The usual waiter comes back last, which matters because the
    // replacement points at this fixture.
    void TearDown() override
    {
        PassTheWait();
        s_xs->release("/r/list.php");
        PopupTest::TearDown();
        s_core->GetXSManager()->SetMoreGamesWaiter(task::CGetMoreGameTask::Waiter());
    }
    void PassTheWait()
    {
        {
            // The flag changes under the mutex that the waiter uses. Without it the change could
            // fall between the waiter's check and its sleep, and the signal would be lost.
            std::lock_guard<std::mutex> clock(m_clockMutex);
            m_timeUp = true;
        }
        m_clock.notify_all();
    }

    std::mutex m_clockMutex;
    std::condition_variable m_clock;
    std::atomic<bool> m_timeUp{false};
    static testserver::TestServer* s_xsServer;
    static testserver::CrossSellService* s_xs;
};
testserver::TestServer* MoreGamesTest::s_xsServer = nullptr;
testserver::CrossSellService* MoreGamesTest::s_xs = nullptr;

} // namespace

TEST_F(MoreGamesTest, AnEngineThatAnswersLateOrNeverLeavesNoOverlayOnceTheWaitIsOver)
{
    for (bool late : {true, false})
    {
        SCOPED_TRACE(late ? "late" : "never");
        // The round before has ended its wait by setting this flag, so it has to be lowered or the
        // next wait would return at once.
        m_timeUp = false;
        DriveTheWait();
        Json::Value list(Json::arrayValue);
        Json::Value game;
        game["cam_id"] = "31";
        game["cam_name"] = "Poker";
        game["place_id"] = "1";
        list.append(game);
        // The held answer does contain a game. An empty list in the popup is therefore due to the
        // wait running out, not to a service with nothing to offer.
        s_xs->setList(1, list);
        s_xs->hold("/r/list.php");
        // The service keeps counting from one round to the next, so a new request is recognised by
        // a rise over this number.
        const std::size_t asked = s_xs->count("/r/list.php");

        Poco::AutoPtr<controller::CMoreGamePopupControllerAbstract> more = new controller::CMoreGamePopupControllerAbstract();
        Queue(more.get());
        EXPECT_EQ(Overlays(), 1);
        // After 0.4 s the half second is not over and no request may have gone out; the next 0.2 s
        // bring the total to 0.6 s and let it go.
        Advance(0.4);
        EXPECT_EQ(s_xs->count("/r/list.php"), asked) << "the popup asks half a second after it is built";
        Advance(0.2);
        ASSERT_TRUE(Pump([&] { return s_xs->count("/r/list.php") > asked; })) << "the engine asked the service";
        // Sixty frames pass with the answer held, and the overlay must still be there: frames
        // alone do not end the wait.
        Frames(60);
        EXPECT_EQ(Overlays(), 1) << "still waiting for the engine";

        PassTheWait();
        ASSERT_TRUE(Pump([&] { return Overlays() == 0; })) << "one tick after the wait";
        ASSERT_NE(more->GetPopup(), nullptr);
        EXPECT_TRUE(more->GetPopup()->GetCampaigns().empty());

        // In the late round the answer arrives after the popup has given up on it. The replies are
        // awaited and thirty more frames run, so there is time for a change to show if one were
        // made.
        if (late)
        {
            s_xs->release("/r/list.php");
            ASSERT_TRUE(XSEngineWrap::_instance->waitForReplies(5000));
            Frames(30);
            EXPECT_TRUE(more->GetPopup()->GetCampaigns().empty()) << "the late answer changes nothing";
            EXPECT_EQ(Overlays(), 0);
        }
        CloseAll();
        // In the other round the answer has been held up to here. It is let go after the checks,
        // so that no request of this round is still open when the next begins.
        s_xs->release("/r/list.php");
        ASSERT_TRUE(XSEngineWrap::_instance->waitForReplies(5000));
    }
}

// The wait is not replaced and the service holds nothing back, so this is the ordinary path: the
// overlay goes because the answer came.
TEST_F(MoreGamesTest, AnAnswerWithinTheWaitFillsTheList)
{
    Json::Value list(Json::arrayValue);
    for (const char* name : {"Poker", "Slots"})
    {
        Json::Value game;
        // The numbers are sent as text, as in the test above, and the campaign list has to be
        // filled from that.
        game["cam_id"] = name == std::string("Poker") ? "31" : "32";
        game["cam_name"] = name;
        game["place_id"] = "1";
        list.append(game);
    }
    s_xs->setList(1, list);
    Poco::AutoPtr<controller::CMoreGamePopupControllerAbstract> more = new controller::CMoreGamePopupControllerAbstract();
    Queue(more.get());
    // Just past the half second that the popup waits before asking.
    Advance(0.6);
    ASSERT_TRUE(Pump([&] { return Overlays() == 0; }));
    ASSERT_NE(more->GetPopup(), nullptr);
    ASSERT_EQ(more->GetPopup()->GetCampaigns().size(), 2u);
    // The first game sent is also the first in the popup, so the service's order is kept.
    EXPECT_EQ(more->GetPopup()->GetCampaigns()[0].camName, "Poker");
}
