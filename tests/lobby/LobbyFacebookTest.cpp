// The lobby's Facebook link: a confirmed "FacebookConnect" popup logs in, reads the user's
// Facebook id and links it with the game server; the token goes only into that request.
#include "LobbyFixture.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "engine/nodes/NodeFinder.h"
#include "jvmharness/StandInScript.h"
#include "support/SeenRequests.h"

using namespace lobbytest;

namespace {

// Starts each test in a lobby whose own request is already answered and cleared from the seen
// list, so Count covers just what the test sets off. A script stands in for the Java side of the
// Facebook link and is shared by the tests.
class LobbyFacebook : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // Built by the first test and kept for the later ones; Reset below clears what the
        // previous test left in it.
        if (!s_facebook)
            s_facebook = new jvmharness::StandInScript("org/qvframework/qvfacebook/QVFBCpp2Java");
        s_facebook->Reset();
        ASSERT_NE(EnterLobby(), nullptr);
        ASSERT_TRUE(UntilLobbyReplies(1));
        s_api->clearSeen();
    }
    void TearDown() override
    {
        // The script has to finish before the base tears the screen down, so that no call is still
        // running when the next test begins.
        EXPECT_TRUE(s_facebook->AwaitIdle());
        LobbyTest::TearDown();
    }
    static std::string Key(int key)
    {
        std::string v;
        s_core->GetUserDefault()->GetString(key, v);
        return v;
    }
    static int Count(const std::string& command) { return seenrequests::CountCommand(s_api->seen(), command); }
    // Tells two cases apart: "(none)" means no popup has this title, an empty string means there
    // is one without a message label.
    static std::string MessageOf(const std::string& title)
    {
        for (auto* popup : engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()))
            if (popup->GetTitleLabel() && popup->GetTitleLabel()->getString() == title)
                return popup->GetMessageLabel() ? popup->GetMessageLabel()->getString() : "";
        return "(none)";
    }

    static jvmharness::StandInScript* s_facebook;
};

jvmharness::StandInScript* LobbyFacebook::s_facebook = nullptr;

TEST_F(LobbyFacebook, AConfirmedConnectLinksTheAccountWithTheTokenKeptOutOfEveryOutput)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Capturing has begun by now, so whatever the login, the user info and the link print is
    // covered. 303 is the one button that confirms.
    Lobby()->OnPopupEvent("FacebookConnect", 303);
    const bool linked = Pump([] { return MessageOf("Facebook") != "(none)"; });
    ASSERT_TRUE(s_facebook->AwaitIdle());
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(linked) << Dump();
    EXPECT_EQ(MessageOf("Facebook"), "Connect Success.");
    EXPECT_EQ(Count("user/add_fb_friend"), 1);
    EXPECT_EQ(Scene()->GetLoadingCount(), 0) << "the overlay of the link is gone";

    const std::string token = Key(QVFramework::eUSERDEFAULT_FB_TOKEN);
    // An empty token would be found in any string, which would make the searches below
    // meaningless.
    ASSERT_FALSE(token.empty());
    bool sent = false;
    for (const testserver::GameApi::Seen& s : s_api->seen())
        for (const auto& field : s.fields)
            sent = sent || field.second.find(token) != std::string::npos;
    EXPECT_TRUE(sent) << "the token goes to the link request";
    EXPECT_EQ(out.find(token), std::string::npos);
    EXPECT_EQ(err.find(token), std::string::npos);
    // Proves that the capture worked: the id's line is there, so the token's absence is not just
    // empty output.
    EXPECT_NE(out.find("GetUserDefault Fbid: " + Key(QVFramework::eUSERDEFAULT_FB_ID)), std::string::npos);
}

TEST_F(LobbyFacebook, OtherPopupEventsStartNothing)
{
    // Two rows have the right tag with another button; the other two have the right button with a
    // tag that does not match exactly.
    struct Case
    {
        const char* tag;
        int button;
    } cases[] = {{"FacebookConnect", 301}, {"FacebookConnect", 302}, {"facebookconnect", 303}, {"", 303}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.button));
        Lobby()->OnPopupEvent(c.tag, c.button);
    }
    // Gives a login started by mistake time to reach the script before its calls are counted.
    Frames(10);
    ASSERT_TRUE(s_facebook->AwaitIdle());
    EXPECT_EQ(s_facebook->Calls("login"), 0);
}

TEST_F(LobbyFacebook, AFailedUserInfoRemovesTheOverlayAndLinksNothing)
{
    // Makes the script answer with a failure. The flow still gets as far as asking for the user
    // info, which is waited for next.
    s_facebook->Set("success", "0");
    Lobby()->OnPopupEvent("FacebookConnect", 303);
    ASSERT_TRUE(Pump([] { return s_facebook->Calls("getUserInfo") == 1; }));
    ASSERT_TRUE(s_facebook->AwaitIdle());
    ASSERT_TRUE(Pump([] { return Scene()->GetLoadingCount() == 0; })) << "the overlay of the link is removed";
    // Further frames after the overlay is gone, so a link request sent late would still be caught.
    Frames(30);
    EXPECT_EQ(Count("user/add_fb_friend"), 0);
    EXPECT_EQ(MessageOf("Facebook"), "(none)");
}

} // namespace
