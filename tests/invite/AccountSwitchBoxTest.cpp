// The account-switch popup's boxes made in code, and the server's limit on passcode guesses.
#include "support/ScreenFixtures.h"

#include "QVTemplate/controller/startup/CChangeUserPopupControllerAbstract.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/ui/CChangeUserPopupAbstract.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "testserver/GameApiWorld.h"

namespace {

using QVTemplate::controller::CChangeUserPopupControllerAbstract;
using QVTemplate::ui::CChangeUserPopupAbstract;

class AccountSwitchBoxTest : public screentest::PoppedNowTest<CChangeUserPopupControllerAbstract>
{
protected:
    CChangeUserPopupAbstract* View() { return controller->GetPopup(); }
    // Enters text the way a player does. The box is emptied first, so repeated logins in one test
    // do not depend on what the last one left, and return is pressed to finish the entry.
    void Enter(QVTemplate::ui::CEditBox* box, const std::string& text)
    {
        box->beginEditing();
        box->setText("");
        box->typeText(text);
        box->pressReturn();
    }
};

TEST_F(AccountSwitchBoxTest, BoxesAreMadeInCodeWithTheirSettings)
{
    // The expected positions in the table are design coordinates; the scene's offset is added to
    // both axes before they are compared.
    const engine::Point offset = Scene()->GetOffsetPos();
    struct Case
    {
        QVTemplate::ui::CEditBox* box;
        int tag;
        int mode;
        bool password;
        engine::Point at;
    } cases[] = {
        {View()->GetPasscodeBox(), 251, 6, true, engine::Point(319, 550)},
        {View()->GetFriendCodeBox(), 252, 2, false, engine::Point(319, 390)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        ASSERT_NE(c.box, nullptr);
        EXPECT_EQ(c.box->getTag(), c.tag);
        EXPECT_EQ(c.box->getInputMode(), c.mode);
        // Compares two truth values, so it also fails if the friend code box is hidden like a
        // password.
        EXPECT_EQ(c.box->getInputFlag() == CChangeUserPopupAbstract::kInputFlagPassword, c.password);
        EXPECT_EQ(c.box->getReturnType(), 1);
        EXPECT_EQ(c.box->getMaxLength(), 50);
        EXPECT_EQ(c.box->getFontSize(), 24);
        EXPECT_EQ(c.box->getNativeFieldSize(), engine::Size(460, 50));
        EXPECT_EQ(c.box->getNativeFieldPosition(), engine::Point(c.at.x + offset.x, c.at.y + offset.y));
        EXPECT_EQ(c.box->getDelegate(), View());
    }
    EXPECT_EQ(Named("PasscodeEditBox"), nullptr) << "the layout's boxes are gone";
    EXPECT_EQ(Named("FriendCodeEditBox"), nullptr);
    EXPECT_FALSE(View()->GetSystemMessageLabel()->isVisible());
}

TEST_F(AccountSwitchBoxTest, TheServerStopsPasscodeGuessingPerPlayer)
{
    long long pid = 0;
    std::string passcode;
    {
        // The lock is held while the guest is set up, and the pid and passcode are copied out,
        // because p refers to an object inside the shared world.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        testserver::GameApiPlayer& p = s_api->world().registerGuest("guess-target");
        p.passcode = "right-one";
        pid = p.pid;
        passcode = p.passcode;
    }
    // An ASSERT inside this lambda leaves only the lambda, so the test goes on after a failed
    // login step.
    auto login = [&](const std::string& code) {
        Enter(View()->GetFriendCodeBox(), std::to_string(pid));
        Enter(View()->GetPasscodeBox(), code);
        // Taken before the tap, so the wait needs a request newer than this login, and then no
        // loading left, before the message is read.
        const size_t before = s_api->seen().size();
        ASSERT_TRUE(TapNamed("LoginBtn"));
        ASSERT_TRUE(Pump([&] { return s_api->seen().size() > before && Scene()->GetLoadingCount() == 0; }));
    };
    // Uses up exactly the allowed number of wrong guesses, taken from the server's own constant so
    // the test follows if the limit changes.
    for (int i = 0; i < testserver::GameApiPlayer::kPasscodeAttempts; ++i)
        login("wrong-" + std::to_string(i));
    EXPECT_EQ(View()->GetSystemMessageLabel()->getString(), "Incorrect Passcode / Friend Code");
    // Now the passcode is right, so only the limit can explain the refusal. The text is the same
    // as for a wrong one, which tells a guesser nothing.
    login(passcode);
    EXPECT_EQ(View()->GetSystemMessageLabel()->getString(), "Incorrect Passcode / Friend Code")
        << "the right passcode after too many wrong ones is refused too";
    // The popup is still there, a second sign that no login went through.
    EXPECT_NE(controller->GetPopup(), nullptr);
}

} // namespace
