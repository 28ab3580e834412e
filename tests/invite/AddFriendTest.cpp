// Adding a friend by friend code against the test server: the local checks, the request and
// the three failure texts, all in the popup's one message line.
#include "support/ScreenFixtures.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/invite/CAddFriendPopupControllerAbstract.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/invite/CAddFriendPopupAbstract.h"

namespace {

using QVTemplate::controller::CAddFriendPopupControllerAbstract;

class AddFriendTest : public screentest::PoppedNowTest<CAddFriendPopupControllerAbstract>
{
protected:
    QVTemplate::ui::CAddFriendPopupAbstract* View() { return controller->GetPopup(); }
    // With pressReturn false the text stays typed but not returned, the state in which the popup
    // must go on using its earlier code.
    void Type(const std::string& code, bool pressReturn = true)
    {
        QVTemplate::ui::CEditBox* box = View()->GetEditBox();
        box->beginEditing();
        box->setText("");
        box->typeText(code);
        if (pressReturn)
            box->pressReturn();
    }
    std::string Message() { return View()->GetErrMsgLabel()->getString(); }
    // A running total over what the server has seen, so callers compare it with an earlier reading
    // instead of expecting a fixed number.
    size_t Requests()
    {
        size_t n = 0;
        for (const auto& s : s_api->seen())
            n += s.command == "user/add_friend";
        return n;
    }
    // Presses add and waits for the reply when one is sent.
    void Add()
    {
        const size_t before = Requests();
        ASSERT_TRUE(TapNamed("AddFriendBtn"));
        // A code refused by the local checks sends nothing and starts no loading, so this wait
        // ends at once. For a sent code it ends when the request is seen, and the next wait lasts
        // until the loading is over.
        Pump([&] { return Requests() > before || Scene()->GetLoadingCount() == 0; });
        Pump([&] { return Scene()->GetLoadingCount() == 0; });
    }
    long long OtherPlayer()
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // Static, so each call registers a guest under a new name, in later tests too, and no
        // target is already a friend from an earlier one.
        static int n = 0;
        return s_api->world().registerGuest("add-friend-target-" + std::to_string(++n)).pid;
    }
};

TEST_F(AddFriendTest, TheBoxIsMadeInCodeAsANumericFieldAtItsPlace)
{
    QVTemplate::ui::CEditBox* box = View()->GetEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getInputMode(), 2);
    EXPECT_EQ(box->getReturnType(), 1);
    EXPECT_EQ(box->getMaxLength(), 20);
    EXPECT_EQ(box->getFontSize(), 12);
    EXPECT_EQ(box->getNativeFieldSize().width, 310);
    const engine::Point offset = Scene()->GetOffsetPos();
    // Design coordinates plus the scene's offset, so the check holds for a scene that is shifted.
    EXPECT_EQ(box->getNativeFieldPosition(), engine::Point(246 + offset.x, 450 + offset.y));
    EXPECT_EQ(Named("PlayerIdEditBox"), nullptr) << "the layout's box is gone";
    EXPECT_EQ(Message(), "");
}

TEST_F(AddFriendTest, EachCodeEndsInItsMessage)
{
    const long long other = OtherPlayer();
    struct Case
    {
        const char* name;
        std::string code;
        bool sent;
        const char* message;
    } cases[] = {
        {"nothing stored yet", "", false, "Missing Friend Code"},
        {"a letter", "12a", false, "Incorrect Friend Code"},
        {"past 64 bits", "18446744073709551616", false, "Incorrect Friend Code"},
        {"nobody's code", "999", true, "Unable to find friend, please try again."},
        {"one's own code", std::to_string(me), true, "Unable to find friend, please try again."},
        {"another player", std::to_string(other), true, "Friend request sent."},
    };
    // The first row must stay first: it needs a popup in which no code has been stored yet. The
    // number past 64 bits is 2 to the power of 64, one more than the largest unsigned value,
    // 18446744073709551615.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // For the empty code the box is not touched at all, so the row tests a popup that never
        // got an entry.
        if (!c.code.empty())
            Type(c.code);
        // Read after the typing, so the difference counts only what pressing add has sent.
        const size_t before = Requests();
        Add();
        EXPECT_EQ(Requests() - before, c.sent ? 1u : 0u);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Scene()->GetLoadingCount(), 0);
        EXPECT_NE(controller->GetPopup(), nullptr) << "the popup stays open";
    }
}

TEST_F(AddFriendTest, FriendsAlreadyAndTransportFailuresHaveTheirOwnTexts)
{
    const long long other = OtherPlayer();
    {
        // The friendship is written into the world on both sides under its lock, so the server
        // finds it in place when the request comes.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->social(me).friends.push_back(other);
        s_world->social(other).friends.push_back(me);
    }
    Type(std::to_string(other));
    Add();
    EXPECT_EQ(Message(), "You are friends already.");

    testserver::GameApi::Misbehaviour drop;
    drop.kind = testserver::GameApi::Misbehaviour::kDrop;
    drop.command = "user/add_friend";
    drop.times = -1;
    s_api->misbehave(drop);
    // Nothing is typed again: the code from the last return is still stored, so the same request
    // goes out and meets the dropped connection.
    Add();
    EXPECT_EQ(Message(), "Invalid friend code, please try again.");
    // The transport failure is shown only in the popup's own line, without a message box on top.
    EXPECT_TRUE(MessageBoxTitles().empty());
    // Ends the dropping, so later requests through s_api are answered again.
    s_api->clearMisbehaviour();
}

TEST_F(AddFriendTest, AddSendsTheCodeStoredAtTheLastReturn)
{
    const long long other = OtherPlayer();
    Type(std::to_string(other), false);
    Add();
    EXPECT_EQ(Message(), "Missing Friend Code") << "typed but the keyboard has not returned";
    // The text is still in the box, so return alone stores the other player's code.
    View()->GetEditBox()->pressReturn();
    // Types a bad code without return. If add read the box directly, the message would be the one
    // for an incorrect code.
    Type("12a", false);
    Add();
    EXPECT_EQ(Message(), "Friend request sent.") << "the code of the last return";
}

} // namespace
