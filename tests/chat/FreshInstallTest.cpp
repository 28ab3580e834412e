// The lobby's chat footer on a fresh install: no chat key is stored yet in this process's store,
// so this binary holds this one test only.
#include "ChatSupport.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/ui/chat/CChatroomLayerAbstract.h"
#include "QVTemplate/ui/chat/CCommonChatFooterLayerAbstract.h"

namespace {

using namespace chattest;

// Adds nothing to the shared fixture; it gives the test a suite of its own.
class FreshInstallTest : public ChatScreenTest
{
};

TEST_F(FreshInstallTest, FooterJoinsThePublicRoomInTheBackgroundAndMarksUnreadLines)
{
    SignInAs("Ann");
    auto store = s_core->GetUserDefault();
    bool pressed = false;
    // The return value tells whether the key is stored at all, which is a different question from
    // the value put into pressed.
    ASSERT_FALSE(store->GetBool(QVFramework::eUSERDEFAULT_CHAT_BUTTON_PRESSED, pressed)) << "a fresh store";

    auto* footer = QVTemplate::ui::CreateChatFooterLayer();
    ASSERT_NE(footer, nullptr);
    Scene()->addChild(footer);
    auto room = footer->GetChatroomController();
    ASSERT_FALSE(room.isNull()) << "the public room's controller is made at once";
    EXPECT_FALSE(footer->GetNewMessageMark()->isVisible());
    ASSERT_TRUE(Until([&] { return room->IsJoined(); }));
    EXPECT_FALSE(room->IsShown());
    // Mode 1 is what the lobby's room is looked up with; a table's uses 0.
    EXPECT_EQ(Lookups().at(0)["rm_mode"].asInt(), 1);

    s_chat->say(1, "Bob", "77", "hello lobby");
    // The line arrives with the popup closed, so it counts as unread and the mark appears.
    ASSERT_TRUE(Until([&] { return footer->GetNewMessageMark()->isVisible(); }));

    ASSERT_TRUE(TapNamed("ChatBtn"));
    EXPECT_FALSE(footer->GetNewMessageMark()->isVisible());
    // The two start from different values, so they cannot compare equal merely because neither was
    // stored.
    long long received = 0, read = -1;
    store->GetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_RECEIVED, received);
    store->GetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_READ, read);
    EXPECT_EQ(read, received);
    ASSERT_TRUE(store->GetBool(QVFramework::eUSERDEFAULT_CHAT_BUTTON_PRESSED, pressed));
    EXPECT_TRUE(pressed);
    // No wait is needed, unlike on a first press without a room: the address is already known, so
    // the tap itself opens the popup.
    EXPECT_TRUE(room->IsShown()) << "the joined room's popup opens";
    EXPECT_EQ(room->GetChatroomLayer()->GetBasePriority(), -400);
    footer->removeFromParent();
}

} // namespace
