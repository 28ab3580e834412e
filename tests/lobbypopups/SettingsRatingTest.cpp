// The settings popup on the settings manager (toggles, music, version, the buttons that open
// other screens or pages, the Facebook connection) and the rate-the-game prompt through the
// device's alert.
#include "popups/PopupTest.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/popup/CRatingPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/ui/CChangeUserPopupAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/CHelpPopupAbstract.h"
#include "QVTemplate/ui/popup/CRatingPopupAbstract.h"
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"
#include "app/Config.h"
#include "engine/media/SoundEngine.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"
#include "jvmharness/StandInScript.h"
#include "support/SeenRequests.h"

#include <string>
#include <vector>

using namespace QVTemplate;
using controller::CRatingPopupControllerAbstract;
using controller::CSettingsPopupControllerAbstract;
using ui::CSettingsPopupAbstract;

namespace {

// Drives the settings popup and the rating prompt through their controllers and checks what they
// stored, sent out and left on screen. A fixture clears the scripts that stand in for the device,
// analytics and Facebook; a test then queues a controller, presses a button or answers the alert,
// and reads the result from the user defaults, the scripts' call records or the open popups. The
// scripts outlive a single test, so a call count means something only when it follows a Reset().
// Work that ends on another side is waited for with AwaitIdle() or Pump() before it is judged.
const std::string kOff = "media/BJCommon/btn/no_word_btn/off.png";
// The pictures run opposite to the setting: a stored true goes with off.png and a stored false
// with on.png, for the normal and the pressed image alike.
const std::string kOn = "media/BJCommon/btn/no_word_btn/on.png";

// Gives one key when both images agree, so a single comparison covers the pair. When they differ
// it returns both keys joined by " | ", which matches neither constant and shows in the failure
// text which image was wrong.
std::string Shown(ui::CMenuItemImage* button)
{
    auto* normal = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    auto* selected = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
    auto key = [](engine::Sprite* s) { return s && s->getTexture() ? s->getTexture()->getKey() : "<none>"; };
    return key(normal) == key(selected) ? key(normal) : key(normal) + " | " + key(selected);
}

// Gives every settings test the same start: empty call records and the four toggles stored as
// true.
class SettingsPopupTest : public popuptest::PopupTest
{
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        // Made by the first test that runs and kept for the later ones, which only reset it.
        if (!s_facebook)
            s_facebook = new jvmharness::StandInScript("org/qvframework/qvfacebook/QVFBCpp2Java");
        s_facebook->Reset();
        s_system->Reset();
        s_analytics->Reset();
        // One test ends with vibration switched off, so the values are written afresh here instead
        // of being taken over from the test before. The toggle test's first expectation needs all
        // four to be true.
        for (int key : {QVFramework::eUSERDEFAULT_GAME_SPEED_HIGH, QVFramework::eUSERDEFAULT_MUSIC,
                        QVFramework::eUSERDEFAULT_SOUND_EFFECTS, QVFramework::eUSERDEFAULT_VIBRATION})
            s_core->GetUserDefault()->SetBool(key, true);
    }
    void TearDown() override
    {
        // Facebook work still under way has to end before the base class takes its part of the
        // fixture down.
        EXPECT_TRUE(s_facebook->AwaitIdle());
        PopupTest::TearDown();
        // The sound engine is a single shared instance and the music test leaves its track
        // playing, so it is silenced here for whatever runs next.
        engine::SoundEngine::getInstance()->stopBackgroundMusic();
    }
    // The AutoPtr takes over the new controller's first reference. Callers hold on to the returned
    // pointer, since they reach the popup through it.
    Poco::AutoPtr<CSettingsPopupControllerAbstract> Open()
    {
        Poco::AutoPtr<CSettingsPopupControllerAbstract> settings = new CSettingsPopupControllerAbstract();
        Queue(settings.get());
        Settle();
        return settings;
    }
    static bool Stored(int key)
    {
        // Starts as false, so a key that cannot be read would look like a setting that is off; the
        // expectation on the next line reports that case.
        bool value = false;
        EXPECT_TRUE(s_core->GetUserDefault()->GetBool(key, value));
        return value;
    }
    static int ButtonSounds()
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. The total covers every effect in the
        // list, so callers take it before and after a press and compare the difference.
        for (const std::string& e : Effects())
            n += e == popuptest::kButtonSound;
        return n;
    }
    // A bare node is enough for the press handler, which is told apart by tag. It lets a test send
    // a tag that no button in the popup carries.
    static engine::Node* Pressable(int tag)
    {
        engine::Node* node = engine::Node::create();
        node->setTag(tag);
        return node;
    }

    // Static so that it outlives the fixture object of each test, and so that the captureless
    // lambdas given to Pump() can read it.
    static jvmharness::StandInScript* s_facebook;
};
jvmharness::StandInScript* SettingsPopupTest::s_facebook = nullptr;

} // namespace

// Two taps per setting take it from true to false and back, with the store and the picture checked
// after each, so every case leaves its setting as it found it.
TEST_F(SettingsPopupTest, EachToggleWritesItsKeyAndSwapsItsPicture)
{
    auto settings = Open();
    CSettingsPopupAbstract* view = settings->GetPopup();
    ASSERT_NE(view, nullptr);
    struct Case
    {
        const char* name;
        ui::CMenuItemImage* button;
        int key;
    };
    // Each button is paired with its own key. A button wired to another setting's key would leave
    // Stored(c.key) at true after the first tap and fail there.
    const Case cases[] = {
        {"game speed", view->GetGameSpeedBtn(), QVFramework::eUSERDEFAULT_GAME_SPEED_HIGH},
        {"music", view->GetGameMusicBtn(), QVFramework::eUSERDEFAULT_MUSIC},
        {"sound effects", view->GetSoundEffectsBtn(), QVFramework::eUSERDEFAULT_SOUND_EFFECTS},
        {"vibration", view->GetVibrationBtn(), QVFramework::eUSERDEFAULT_VIBRATION},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(c.button), kOff) << "a setting that is on shows the off picture";
        ASSERT_TRUE(Tap(c.button));
        EXPECT_FALSE(Stored(c.key));
        EXPECT_EQ(Shown(c.button), kOn);
        ASSERT_TRUE(Tap(c.button));
        EXPECT_TRUE(Stored(c.key));
        EXPECT_EQ(Shown(c.button), kOff);
    }
}

TEST_F(SettingsPopupTest, TheMusicButtonStopsAndStartsTheLobbyMusic)
{
    engine::SoundEngine* sound = engine::SoundEngine::getInstance();
    // Started before the popup opens, and with a known track, so that the last check can ask for
    // the same file to come back and not just for some music.
    s_core->PlayBgMusic(1);
    // Without this the "stopped" expectation further down would also pass when no music had ever
    // started.
    ASSERT_TRUE(sound->isBackgroundMusicPlaying());
    auto settings = Open();
    ASSERT_TRUE(Tap(settings->GetPopup()->GetGameMusicBtn()));
    EXPECT_FALSE(sound->isBackgroundMusicPlaying()) << "stopped at once";
    ASSERT_TRUE(Tap(settings->GetPopup()->GetGameMusicBtn()));
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_EQ(sound->getBackgroundMusic(), s_core->GetSoundFile(1));
}

TEST_F(SettingsPopupTest, TheVersionLabelNamesTheAppsVersionAndBuild)
{
    // The device's version is read once per process.
    const std::string version = s_core->GetAppsManager()->GetAppsVersion();
    // An empty version could still match a label built from the same empty value, so the
    // comparison below would prove little.
    ASSERT_FALSE(version.empty());
    auto settings = Open();
    // The text around the version is fixed: a version of 1.2 has to read "Version 1.2 P R".
    EXPECT_EQ(settings->GetPopup()->GetVersionLabel()->getString(), "Version " + version + " P R");
}

TEST_F(SettingsPopupTest, TheOtherButtonsOpenTheirScreenOrPageAndUnknownTagsOnlyClick)
{
    struct Case
    {
        const char* name;
        int tag;
        const char* opened; // popup class shown at once, or null
        std::string url;    // page opened, or empty
        int events;         // analytics events sent
    };
    // Tags 100 and 110 lie on either side of the handled ones. They have to click like the rest
    // but open no popup, no page and send no event.
    const Case cases[] = {
        {"switch account", 105, "switch", "", 0},
        {"help", 107, "help", "", 0},
        {"rate", 108, nullptr, Config::s_strRateUsLink, 1},
        {"support", 109, nullptr, Config::s_strSupportLink, 0},
        {"below", 100, nullptr, "", 0},
        {"above", 110, nullptr, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto settings = Open();
        // Cleared after the popup is open, so that calls made while opening it do not count
        // towards the press.
        s_system->Reset();
        s_analytics->Reset();
        const int sounds = ButtonSounds();
        // Calls the handler directly instead of tapping, which works the same for tags with and
        // without a button.
        settings->OnButtonPressed(Pressable(c.tag), 0);
        Frames(1);
        EXPECT_EQ(ButtonSounds(), sounds + 1);
        // A null "opened" must not reach the std::string constructor, hence the inner choice of
        // "". Both popup classes are counted in every case, so "help" also proves that the account
        // switch stayed shut.
        EXPECT_EQ(PopupsOf<ui::CChangeUserPopupAbstract>().size(), std::string(c.opened ? c.opened : "") == "switch" ? 1u : 0u);
        EXPECT_EQ(PopupsOf<ui::CHelpPopupAbstract>().size(), std::string(c.opened ? c.opened : "") == "help" ? 1u : 0u);
        EXPECT_EQ(s_system->Calls("OpenUrl"), c.url.empty() ? 0 : 1);
        if (!c.url.empty())
        {
            EXPECT_EQ(s_system->LastArgs("OpenUrl"), std::vector<std::string>{c.url});
        }
        EXPECT_EQ(s_analytics->Calls("SendEvent"), c.events);
        if (c.events)
        {
            EXPECT_EQ(s_analytics->LastArgs("SendEvent"),
                      (std::vector<std::string>{"rategame", "rate-setting", "rate-BJ", "0"}));
        }
        EXPECT_NE(settings->GetPopup(), nullptr) << "the settings stay open";
        // The popup counts above are absolute, so nothing may stay open for the next case.
        CloseAll();
    }
}

TEST_F(SettingsPopupTest, FacebookLogsInLinksTheAccountAndSaysSo)
{
    s_facebook->Set("getActiveSessionState", "1"); // no open session
    auto settings = Open();
    // Requests sent while the popup opened are dropped, so the count of link requests below
    // belongs to the tap.
    s_api->clearSeen();
    ASSERT_TRUE(Tap(settings->GetPopup()->GetFacebookBtn()));
    // The message comes last, after the log-in and the server's reply, so waiting for it covers
    // the whole chain. Dump() is printed only if the wait fails.
    ASSERT_TRUE(Pump([] { return !MessageTitles().empty(); })) << Dump();
    EXPECT_EQ(MessageTitles(), std::vector<std::string>{"Facebook"});
    auto messages = PopupsOf<ui::CGenericPopup>();
    EXPECT_EQ(messages[0]->GetMessageLabel()->getString(), "Connect Success.");
    // With no open session there is nothing to log out of; a logout here would mean the
    // account-change path was taken.
    EXPECT_EQ(s_facebook->Calls("logout"), 0);
    EXPECT_EQ(seenrequests::CountCommand(s_api->seen(), "user/add_fb_friend"), 1);
    EXPECT_EQ(Overlays(), 0);
}

TEST_F(SettingsPopupTest, AFailedFacebookStepLeavesNoOverlayAndClaimsNoSuccess)
{
    struct Case
    {
        const char* name;
        bool loginFails;
        bool linkRefused;
    };
    const Case cases[] = {{"log-in refused", true, false}, {"link refused", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first case makes the log-in fail through values set on the script. They have to be
        // gone before the second, which needs the log-in to succeed so that it gets as far as the
        // link request.
        s_facebook->Reset();
        s_facebook->Set("getActiveSessionState", "1");
        if (c.loginFails)
        {
            s_facebook->Set("success", "0");
            s_facebook->Set("loginState", "1");
        }
        s_api->clearMisbehaviour();
        if (c.linkRefused)
        {
            testserver::GameApi::Misbehaviour m;
            m.kind = testserver::GameApi::Misbehaviour::kFailure;
            m.command = "user/add_fb_friend";
            m.errCode = 30001; // a code the shared policy has no popup for
            m.times = 1;
            s_api->misbehave(m);
        }
        auto settings = Open();
        s_api->clearSeen();
        ASSERT_TRUE(Tap(settings->GetPopup()->GetFacebookBtn()));
        // The stages are awaited in order, because "no overlay" is also true before the work has
        // begun. Waiting for that alone could pass too early.
        ASSERT_TRUE(Pump([] { return s_facebook->Calls("login") == 1; }));
        ASSERT_TRUE(s_facebook->AwaitIdle());
        if (c.linkRefused)
        {
            ASSERT_TRUE(Pump([] { return seenrequests::CountCommand(s_api->seen(), "user/add_fb_friend") == 1; }));
        }
        ASSERT_TRUE(Pump([&] { return Overlays() == 0; }));
        // An absent message can only be shown by giving it time to turn up, so thirty more frames
        // run before the check.
        Frames(30);
        EXPECT_EQ(Overlays(), 0);
        EXPECT_TRUE(MessageTitles().empty()) << "no \"Connect Success.\" for a failure";
        s_api->clearMisbehaviour();
        CloseAll();
    }
}

TEST_F(SettingsPopupTest, AlreadyConnectedOffersToChangeTheFacebookAccount)
{
    // The message is compared as a whole below, so the stored name is fixed first and does not
    // depend on an earlier test.
    s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_FB_NAME, "");
    auto settings = Open();
    // "No" goes first because it changes nothing, so the same open popup can be asked again. "Yes"
    // starts a log-in that is still running when the loop ends.
    for (int button : {controller::CGenericPopupController::kNo, controller::CGenericPopupController::kYes})
    {
        SCOPED_TRACE(button);
        // No session state is set after this, and with the script's own default the popup takes
        // the user as connected already.
        s_facebook->Reset();
        ASSERT_TRUE(Tap(settings->GetPopup()->GetFacebookBtn()));
        Settle();
        ASSERT_EQ(MessageTitles(), std::vector<std::string>{"Facebook"});
        auto* message = PopupsOf<ui::CGenericPopup>()[0];
        EXPECT_EQ(message->GetMessageLabel()->getString(),
                  "Connecting  \n Please log out of Facebook in order to change accounts.");
        ASSERT_TRUE(Tap(Tagged(button)));
        Frames(1);
        EXPECT_TRUE(MessageTitles().empty());
        // The calls are counted only once the script has gone quiet, so that neither a late logout
        // nor a late log-in is missed.
        ASSERT_TRUE(s_facebook->AwaitIdle());
        const bool change = button == controller::CGenericPopupController::kYes;
        EXPECT_EQ(s_facebook->Calls("logout"), change ? 1 : 0);
        EXPECT_EQ(s_facebook->Calls("login"), change ? 1 : 0);
    }
    // Let the new log-in run out before the next test.
    ASSERT_TRUE(Pump([] { return MessageTitles().size() == 1; }));
}

TEST_F(SettingsPopupTest, FromATableTheAccountSwitchIsHiddenAndTheRestWorks)
{
    Poco::AutoPtr<CSettingsPopupControllerAbstract> settings = new CSettingsPopupControllerAbstract();
    // Has to come before Queue(), since the popup is made from the controller while it is being
    // queued.
    settings->HideChangeUserBtn(true);
    Queue(settings.get());
    Settle();
    // The button is looked up by name and found, so it is hidden and not removed from the popup.
    EXPECT_FALSE(Named("ChangeUserBtn")->isVisible());
    ASSERT_TRUE(Tap(settings->GetPopup()->GetVibrationBtn()));
    EXPECT_FALSE(Stored(QVFramework::eUSERDEFAULT_VIBRATION));
}

namespace {

// Clears the device and analytics records for the prompt tests, which need no Facebook script.
class RatingPromptTest : public popuptest::PopupTest
{
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        s_system->Reset();
        s_analytics->Reset();
    }
    static int Status()
    {
        // No case expects -1, so a status that could not be read fails the comparison instead of
        // passing for a stored 0.
        int status = -1;
        s_core->GetUserDefault()->GetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, status);
        return status;
    }
};

} // namespace

// Each case sets the status, raises the prompt, answers it and checks two analytics events: one
// for showing it and one for the answer.
TEST_F(RatingPromptTest, TheAnswerIsStoredAndCountedUnderTheActionThatRaisedThePrompt)
{
    struct Case
    {
        const char* name;
        int status;
        int answer;
        const char* action;
        const char* label;
        int stored;
        bool opensStore;
    };
    // The starting status picks the action: 1 gives "rate-level3" and 2 gives "rate-followup". The
    // answer picks the new status: 1 stores 3, 2 stores 0, and both 0 and 7 store 4. Only answer 1
    // opens the store page.
    const Case cases[] = {
        {"first prompt, rated", 1, 1, "rate-level3", "rate-BJ", 3, true},
        {"follow-up, rated", 2, 1, "rate-followup", "rate-BJ", 3, true},
        {"first prompt, later", 1, 2, "rate-level3", "remind-later", 0, false},
        {"follow-up, no thanks", 2, 0, "rate-followup", "Never", 4, false},
        {"an unknown answer counts as no thanks", 1, 7, "rate-level3", "Never", 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Written before the controller exists, because the prompt's action follows from the
        // status stored at that time.
        s_core->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, c.status);
        s_system->Reset();
        s_analytics->Reset();
        Poco::AutoPtr<CRatingPopupControllerAbstract> rating = new CRatingPopupControllerAbstract();
        Queue(rating.get());
        ASSERT_EQ(PopupsOf<ui::CRatingPopupAbstract>().size(), 1u);
        EXPECT_FALSE(PopupsOf<ui::CRatingPopupAbstract>()[0]->isVisible()) << "the prompt draws nothing itself";
        const std::vector<std::string> alert = s_system->LastArgs("CreateAlertView");
        // Guards the iterator arithmetic below, which would run past the end of a shorter list.
        // Further arguments are allowed and not compared.
        ASSERT_GE(alert.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(alert.begin(), alert.begin() + 5),
                  (std::vector<std::string>{"Rate Felthaven", "", "Rate Felthaven", "Remind me later", "No, thanks"}));
        // This event goes out as the prompt appears, before any answer, and is why the total
        // further down is 2.
        EXPECT_EQ(s_analytics->LastArgs("SendEvent"),
                  (std::vector<std::string>{"rategame", c.action, "rategame-pop", "0"}));

        s_system->Act("answerAlert", std::to_string(c.answer));
        // The script first has to deliver the answer; the popup then closes as frames run, which
        // is what Pump() is for.
        ASSERT_TRUE(s_system->AwaitIdle());
        ASSERT_TRUE(Pump([] { return PopupsOf<ui::CRatingPopupAbstract>().empty(); }));
        EXPECT_EQ(Status(), c.stored);
        EXPECT_EQ(s_analytics->Calls("SendEvent"), 2);
        EXPECT_EQ(s_analytics->LastArgs("SendEvent"), (std::vector<std::string>{"rategame", c.action, c.label, "0"}));
        EXPECT_EQ(s_system->Calls("OpenUrl"), c.opensStore ? 1 : 0);
        if (c.opensStore)
        {
            EXPECT_EQ(s_system->LastArgs("OpenUrl"), std::vector<std::string>{Config::s_strRateUsLink});
        }
    }
}
