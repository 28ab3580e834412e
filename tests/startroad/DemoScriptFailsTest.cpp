// Scripts whose expectations are wrong fail, each naming what was wrong: a touch nothing of the
// named node took, a check of a name no layout has, a popup the script did not name, the start-up
// road when the server answers its first log-in with an HTTP 500.
#include "RoadFixture.h"

#include "app/CAppHost.h"
#include "app/Config.h"
#include "demo/DemoPlayer.h"
#include "demo/DemoTap.h"

#include <fstream>
#include <memory>
#include <sstream>

using namespace roadtest;

namespace {

class DemoScriptFails : public RoadTest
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
        s_api->clearMisbehaviour();
        RoadTest::TearDown();
        m_tap.reset();
    }

    // Plays a script as the main job does with --fast; its transcript.
    std::string Play(const std::string& script, bool& ok)
    {
        std::ostringstream out;
        demo::DemoPlayer::Options options;
        options.fast = true;
        demo::DemoPlayer player(m_host, m_tap.get(), out, options);
        std::string error;
        ok = player.Load(script, error) && player.Run();
        return error.empty() ? out.str() : error;
    }

    static std::string TourFile(const std::string& name)
    {
        std::ifstream in(std::string(FELTHAVEN_DEMO_TOUR) + "/" + name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CAppHost m_host;
    std::unique_ptr<demo::DemoTap> m_tap;
    std::string m_direct;
};

TEST_F(DemoScriptFails, InTheLobbyEachWrongExpectationFailsNamingWhatWasWrong)
{
    StartScene();
    bool ok = false;
    std::string text = Play(demo::DemoPlayer::DefaultScript(), ok);
    ASSERT_TRUE(ok) << text;
    struct Case
    {
        const char* name;
        std::string script;
        bool holds;
        // Lines of the transcript, each in it. A popup is matched from its layout on: its class is
        // the game's own once an earlier test of the binary installed the game's screens.
        std::vector<std::string> said;
    } cases[] = { // in order: each case begins where the one before left the lobby
        {"a label under the settings popup takes no touch: the popup swallows it",
         "tap SettingBtn\nwait-visible VersionLabel\nframes 40\ntap VersionLabel\n",
         false,
         {"touch: VersionLabel (tag", "touch: VersionLabel taken by ", ", not by VersionLabel",
          "FAILED at line 4: tap VersionLabel"}},
        {"the popup's own close button takes its touch", "tap CloseButton\n", true,
         {"touch: CloseButton (tag -1) in SettingsPopup.ccbi", "popup closed: C"}},
        {"expect-hidden of a name no layout and no node has", "expect-hidden VersionLabl\n", false,
         {"expect-hidden: no layout and no node of the app is named VersionLabl", "FAILED at line 1: expect-hidden"}},
        {"expect-hidden of a name the settings layout binds, closed", "expect-hidden VersionLabel\n", true,
         {"VersionLabel does not show"}},
        {"a popup the step does not name", "tap SettingBtn\nclose-popups 1 DailyBonusPopup.ccbi\n", false,
         {" (SettingsPopup.ccbi, \"Settings\") came, not one of DailyBonusPopup.ccbi",
          "FAILED at line 2: close-popups"}},
        {"a popup that close-popups-until does not name comes before the one it waits for",
         "close-popups-until DailyBonusPopup.ccbi Connection Interupted\n", false,
         {" (SettingsPopup.ccbi, \"Settings\") came before \"Connection Interupted\", not one of "
          "DailyBonusPopup.ccbi",
          "FAILED at line 1: close-popups-until"}},
        {"close-popups-until with the popup it waits for on top", "close-popups-until none Settings\n", true,
         {"popup up: \"Settings\""}},
        // The settings popup the cases before left up, named by its title.
        {"the popup the step names", "close-popups 1 DailyBonusPopup.ccbi|Settings\n", true,
         {" (SettingsPopup.ccbi, \"Settings\")", "touch: CloseButton (tag -1) in SettingsPopup.ccbi"}},
    };
    for (const Case& c : cases)
    {
        text = Play(c.script, ok);
        EXPECT_EQ(ok, c.holds) << c.name << "\n" << text;
        for (const std::string& line : c.said)
            EXPECT_NE(text.find(line), std::string::npos) << c.name << ": no \"" << line << "\" in\n" << text;
    }
    EXPECT_EQ(demo::DemoPlayer::TopPopup(), nullptr);
}

TEST_F(DemoScriptFails, TheStartUpRoadFailsWhenItsFirstLogInIsAnsweredWithAnHttp500)
{
    // The tour's own start-up stretch, on a fresh device: the server's 500 brings the start-up's
    // "Network Unavailable", which the stretch does not expect there.
    testserver::GameApi::Misbehaviour fault;
    fault.kind = testserver::GameApi::Misbehaviour::kHttpError;
    fault.status = 500;
    fault.command = "user/login";
    fault.times = 1;
    s_api->misbehave(fault);
    StartScene();
    bool ok = true;
    const std::string text = Play(TourFile("00-startup.txt"), ok);
    EXPECT_FALSE(ok) << text;
    EXPECT_NE(text.find("request: user/login -> HTTP 500"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Network Unavailable\") came, where the step expects none"), std::string::npos) << text;
    EXPECT_NE(text.find("FAILED at line"), std::string::npos) << text;
}

TEST_F(DemoScriptFails, TheStartUpRoadOfAFreshDeviceSaysWhichWayItWent)
{
    StartScene();
    bool ok = false;
    const std::string text = Play(TourFile("00-startup.txt"), ok);
    EXPECT_TRUE(ok) << text;
    EXPECT_NE(text.find("if-device kept: the device is fresh, the steps to its end skipped"), std::string::npos) << text;
    EXPECT_NE(text.find("unless-scene CMainMenuSceneAbstract: the scene is CLoadingSceneAbstract, its steps run"),
              std::string::npos)
        << text;
}

} // namespace
