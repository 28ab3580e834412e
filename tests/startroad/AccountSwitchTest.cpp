// Switching account by friend code and passcode: the entries are checked before anything is
// sent, a good pair signs the other account in and opens a fresh main menu, and the passcode
// never reaches a log.
#include "RoadFixture.h"

#include "QVTemplate/controller/startup/CChangeUserPopupControllerAbstract.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/ui/CChangeUserPopupAbstract.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "app/Config.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "android/ConsoleLog.h"
#include "engine/nodes/NodeFinder.h"

using namespace roadtest;
using QVTemplate::controller::CChangeUserPopupControllerAbstract;
using QVTemplate::ui::CChangeUserPopupAbstract;

namespace {

// Starts each test signed in, with the switch popup already open, so a test only has to fill the
// boxes and tap the button.
class AccountSwitch : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        SignIn();
        controller = new CChangeUserPopupControllerAbstract();
        QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(controller, new QVTemplate::storage::CBaseInfo());
        // The popup is given two frames to come up before the check that the controller has a
        // view.
        Frames(2);
        ASSERT_NE(View(), nullptr);
    }
    void TearDown() override
    {
        // Drops the fixture's reference before the base class takes the app down, so the
        // controller is not held past it.
        controller = nullptr;
        RoadTest::TearDown();
    }
    CChangeUserPopupAbstract* View() { return controller->GetPopup(); }
    // Fills both boxes the way a user does, friend code first and then passcode, ending each with
    // the return key. It can be called repeatedly on the same popup.
    void Enter(const std::string& friendCode, const std::string& passcode)
    {
        for (auto entry : {std::make_pair(View()->GetFriendCodeBox(), friendCode),
                           std::make_pair(View()->GetPasscodeBox(), passcode)})
        {
            ASSERT_NE(entry.first, nullptr);
            // Cleared first, so the text of a previous table row cannot mix with the new entry; an
            // empty string therefore really leaves the box empty.
            entry.first->setText("");
            entry.first->typeText(entry.second);
            entry.first->pressReturn();
        }
    }
    std::string Message() { return View()->GetSystemMessageLabel()->getString(); }
    bool MessageShown() { return View()->GetSystemMessageLabel()->isVisible(); }
    // The pid and passcode of another account on the server.
    static std::pair<long long, std::string> OtherAccount(const std::string& facebookId = std::string())
    {
        // The server's world is shared with its own threads, so the new player is registered and
        // edited under the world's lock. The lock also covers the counter below, and the pair is
        // returned by value, leaving no reference to the player outside it.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // Lives across tests, so each call registers a new guest: the first gets "switch-target-1"
        // with passcode "pass-1-secret", the second "switch-target-2" with "pass-2-secret".
        static int n = 0;
        testserver::GameApiPlayer& p = s_api->world().registerGuest("switch-target-" + std::to_string(++n));
        p.passcode = "pass-" + std::to_string(n) + "-secret";
        p.facebookId = facebookId;
        return {p.pid, p.passcode};
    }

    Poco::AutoPtr<CChangeUserPopupControllerAbstract> controller;
};

// An empty box gives the "Missing" text, whichever of the two it is, while a friend code that is
// not a plain number gives the "Incorrect" one. The last row is 2^64, one more than an unsigned
// 64-bit number can hold.
TEST_F(AccountSwitch, EntriesThatCannotBeAnAccountShowTheirMessageWithoutARequest)
{
    struct Case
    {
        const char* name;
        std::string friendCode, passcode;
        const char* message;
    } cases[] = {
        {"letters in the friend code", "12a", "pass", "Incorrect Passcode / Friend Code"},
        {"no passcode", "123", "", "Missing Passcode / Friend Code"},
        {"no friend code", "", "pass", "Missing Passcode / Friend Code"},
        {"a sign", "+123", "pass", "Incorrect Passcode / Friend Code"},
        {"past 64 bits", "18446744073709551616", "pass", "Incorrect Passcode / Friend Code"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The seen list is emptied for each row, so the final check speaks of this row's tap
        // alone.
        s_api->clearSeen();
        Enter(c.friendCode, c.passcode);
        ASSERT_TRUE(TapNamed("LoginBtn"));
        Frames(2);
        EXPECT_EQ(Message(), c.message);
        EXPECT_TRUE(MessageShown());
        EXPECT_EQ(Scene()->GetLoadingCount(), 0) << "the overlay is gone again";
        EXPECT_TRUE(s_api->seen().empty());
    }
}

// The limits are exact: 18446744073709551615 (2^64 - 1) parses and the next number does not.
// 4294967297 is 2^32 + 1, which a parser cut to 32 bits would turn into 1. Blanks on either side,
// a sign and an empty text are refused rather than skipped.
TEST_F(AccountSwitch, ParsesTheWholeTextAsAnUnsigned64BitNumber)
{
    struct Case
    {
        const char* text;
        bool ok;
        unsigned long long value;
    } cases[] = {
        {"0", true, 0},
        {"4294967297", true, 4294967297ULL},
        {"18446744073709551615", true, 18446744073709551615ULL},
        {"18446744073709551616", false, 0},
        {"99999999999999999999", false, 0},
        {" 12", false, 0},
        {"12 ", false, 0},
        {"-1", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases)
    {
        // Seven is none of the expected values, so a parser that reports success without writing
        // its result is caught.
        unsigned long long v = 7;
        EXPECT_EQ(CChangeUserPopupControllerAbstract::ParseFriendCode(c.text, v), c.ok) << "'" << c.text << "'";
        // After a failed parse the output is not looked at, so the test leaves its content open.
        if (c.ok)
        {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// Follows a whole switch from typing to the new lobby, with both outputs captured so that the
// passcode can be searched for in them afterwards.
TEST_F(AccountSwitch, AGoodPairSignsTheOtherAccountInAndOpensAFreshMainMenu)
{
    const auto other = OtherAccount();
    // Capturing starts before the boxes are filled, so anything printed while typing is searched
    // as well as what the log-in prints.
    android::LogCapture::Enable(true);
    android::LogCapture::Clear();
    ::testing::internal::CaptureStdout();
    Enter(std::to_string(other.first), other.second);
    ASSERT_TRUE(TapNamed("LoginBtn"));
    // The result is kept rather than asserted here, so that stdout is restored first and a failed
    // wait can still print its dump.
    const bool reached = Until([] { return SceneName() == "CMainMenuSceneAbstract"; });
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reached) << Dump();
    EXPECT_EQ(Count("user/login"), 1);
    // Read through a snapshot: the main menu's user info may be writing the record on a worker.
    EXPECT_EQ(QVTemplate::storage::CGetInfoUserInfo::Snapshot(s_core->GetAccountManager()->GetCurrentUser())->GetPid(),
              other.first)
        << "64-bit ids stay 64-bit";
    EXPECT_EQ(s_facebook->Calls("logout"), 1) << "the previous account's Facebook session is closed";
    EXPECT_EQ(s_facebook->Calls("login"), 0) << "the new account has no Facebook link";
    EXPECT_EQ(out.find(other.second), std::string::npos) << "the passcode is never printed";
    EXPECT_EQ(android::LogCapture::Text().find(other.second), std::string::npos) << "nor logged";
    android::LogCapture::Enable(false);
}

// Differs from the unlinked case only in the Facebook id stored with the target account: the old
// session is still closed once, and now one log-in follows.
TEST_F(AccountSwitch, ALinkedAccountLogsInToFacebookAgain)
{
    const auto other = OtherAccount("1000777");
    Enter(std::to_string(other.first), other.second);
    ASSERT_TRUE(TapNamed("LoginBtn"));
    ASSERT_TRUE(Until([] { return SceneName() == "CMainMenuSceneAbstract"; })) << Dump();
    EXPECT_EQ(s_facebook->Calls("logout"), 1);
    EXPECT_EQ(s_facebook->Calls("login"), 1);
}

TEST_F(AccountSwitch, AWrongPasscodeKeepsThePopupWithItsMessage)
{
    const auto other = OtherAccount();
    Enter(std::to_string(other.first), "not-the-passcode");
    ASSERT_TRUE(TapNamed("LoginBtn"));
    // The refusal comes back from the server, so the test waits for the message instead of
    // counting frames.
    ASSERT_TRUE(Until([&] { return MessageShown(); })) << Dump();
    EXPECT_EQ(Message(), "Incorrect Passcode / Friend Code");
    // Unlike the malformed entries, this pair is well formed and does reach the server, exactly
    // once.
    EXPECT_EQ(Count("user/login"), 1);
    EXPECT_EQ(SceneName(), "CBaseScene");
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    // A completion of another operation changes nothing.
    View()->GetSystemMessageLabel()->setVisible(false);
    // The label was hidden just before, so a controller that reacted to this completion would be
    // seen showing it again.
    controller->OnTaskCompleted(0, 3, nullptr);
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(SceneName(), "CBaseScene");
    View()->Close();
    Frames(2);
}

// The log-in goes through (the device now holds the other account's id and token) but the
// account read after it does not: the user is told the connection failed, not the code, and the
// app starts over as the account the device holds, whose lobby then shows it.
class AccountSwitchReadRefused : public AccountSwitch,
                                 public ::testing::WithParamInterface<testserver::GameApi::Misbehaviour::Kind>
{
};

// Runs once for each kind of fault. It follows the failed read to the connection popup, confirms
// it, walks through the guest start-up and then compares three places: the stored id, the current
// user and the name on screen.
TEST_P(AccountSwitchReadRefused, StartsOverAsTheAccountTheDeviceHolds)
{
    typedef testserver::GameApi::Misbehaviour M;
    {
        const M::Kind kind = GetParam();
        const auto other = OtherAccount();
        M m;
        m.kind = kind;
        // Matching on this query lets the log-in itself succeed, which is what leaves the device
        // with the new account's keys.
        m.query = "user_passcode"; // the read after the log-in
        s_api->misbehave(m);
        Enter(std::to_string(other.first), other.second);
        ASSERT_TRUE(TapNamed("LoginBtn"));
        // Searches the running scene anew on each call, so the wait and the later count both see
        // the popups present at that moment.
        auto popups = [] { return engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()); };
        ASSERT_TRUE(Until([&] { return !popups().empty(); })) << Dump();
        // Extra frames give a second popup time to appear before the check that there is exactly
        // one.
        Frames(20);
        ASSERT_EQ(popups().size(), 1u);
        QVTemplate::ui::CGenericPopup* popup = popups().front();
        EXPECT_EQ(popup->GetTitleLabel()->getString(), Config::s_strMsgPopupInternetErrTitle);
        EXPECT_EQ(popup->GetOkButton()->GetNormalLabel()->getString(), Config::s_strMsgPopupInternetErrBtn);
        // The controller may have no view left by now, so the pointer is tested before its
        // visibility; either state counts as gone.
        EXPECT_FALSE(View() && View()->isVisible()) << "the switch popup has gone, with no word of a wrong code";
        EXPECT_EQ(Scene()->GetLoadingCount(), 0);
        long long held = 0;
        // Read from the device's storage rather than from the current user, because the restart
        // depends on what was stored.
        s_core->GetUserDefault()->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, held);
        EXPECT_EQ(held, other.first) << "the stored keys are the new account's";

        ASSERT_TRUE(Tap(popup->GetOkButton()));
        // A guest's start-up: the log-in choice, "Play as Guest", its Facebook offer closed.
        ASSERT_TRUE(Until([] { return Visible("GuestBtn"); })) << Dump();
        ASSERT_TRUE(TapNamed("GuestBtn"));
        ASSERT_TRUE(Until([] { return Visible("CloseBtn"); })) << Dump();
        Frames(2); // the popup's items take its priority a frame after it enters
        ASSERT_TRUE(TapNamed("CloseBtn"));
        ASSERT_TRUE(Until([] { return SceneName() == "CMainMenuSceneAbstract"; })) << Dump();
        // The lobby gets some frames to settle before its user and its profile bar are read.
        Frames(20);
        QVTemplate::storage::CUserPtr shown =
            QVTemplate::storage::CGetInfoUserInfo::Snapshot(s_core->GetAccountManager()->GetCurrentUser());
        EXPECT_EQ(shown->GetPid(), other.first) << "the lobby's account is the one the device holds";
        // Read a second time to show that the restart kept the stored id and did not replace it
        // with a new guest's.
        s_core->GetUserDefault()->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, held);
        EXPECT_EQ(held, other.first);
        std::string name;
        {
            // The name is copied out under the world's lock, so the comparison with the label
            // needs neither the lock nor the player record.
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            name = s_api->world().findByPid(other.first)->name;
        }
        EXPECT_EQ(Text("NameLabel"), name) << "the profile bar names it";
    }
}

// The same expectations must hold whether the server answers with a failure or with an HTTP error.
INSTANTIATE_TEST_SUITE_P(Faults, AccountSwitchReadRefused,
                         ::testing::Values(testserver::GameApi::Misbehaviour::kFailure,
                                           testserver::GameApi::Misbehaviour::kHttpError),
                         [](const ::testing::TestParamInfo<testserver::GameApi::Misbehaviour::Kind>& info) {
                             // Gives each run a readable suffix, so a failing case is listed as
                             // Refused or Http500 instead of by its index.
                             return info.param == testserver::GameApi::Misbehaviour::kFailure ? std::string("Refused")
                                                                                             : std::string("Http500");
                         });

} // namespace
