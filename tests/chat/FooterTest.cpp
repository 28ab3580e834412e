// The lobby's chat footer once the chat button was never pressed.
#include "ChatSupport.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/ui/chat/CChatroomLayerAbstract.h"
#include "QVTemplate/ui/chat/CCommonChatFooterLayerAbstract.h"

namespace {

using namespace chattest;

class FooterTest : public ChatScreenTest
{
};

TEST_F(FooterTest, FirstPressMakesTheRoomThatOpensWhenItsAddressArrives)
{
    SignInAs("Ann");
    auto store = s_core->GetUserDefault();
    store->SetBool(QVFramework::eUSERDEFAULT_CHAT_BUTTON_PRESSED, false);
    store->SetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_RECEIVED, 900);
    store->SetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_READ, 0);

    auto* footer = QVTemplate::ui::CreateChatFooterLayer();
    Scene()->addChild(footer);
    EXPECT_TRUE(footer->GetChatroomController().isNull()) << "no room before the first press";
    EXPECT_TRUE(footer->GetNewMessageMark()->isVisible());
    Advance(1);
    EXPECT_TRUE(Lookups().empty());

    // Delivered by the last message the footer heard of: none yet, so 0 is stored as read.
    ASSERT_TRUE(TapNamed("ChatBtn"));
    long long read = -1;
    store->GetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_READ, read);
    EXPECT_EQ(read, 0);
    auto room = footer->GetChatroomController();
    ASSERT_FALSE(room.isNull());
    EXPECT_FALSE(room->GetServerInitCall());
    EXPECT_FALSE(room->IsShown()) << "the address has not arrived yet";
    ASSERT_TRUE(Until([&] { return room->IsShown(); })) << "the popup opens by itself";
    ASSERT_TRUE(Until([&] { return room->IsJoined(); }));
    footer->removeFromParent();
}

// The lobby's room looked up at the lobby's entry and refused: the chat button still opens the
// chat, asking for the room again.
TEST_F(FooterTest, APressAfterARefusedLookupAsksAgainAndOpensThePopup)
{
    SignInAs("Ann");
    s_core->GetUserDefault()->SetBool(QVFramework::eUSERDEFAULT_CHAT_BUTTON_PRESSED, true);
    testserver::GameApi::Misbehaviour m;
    m.kind = testserver::GameApi::Misbehaviour::kFailure;
    m.query = "chatroom_info";
    s_api->misbehave(m);
    auto* footer = QVTemplate::ui::CreateChatFooterLayer();
    Scene()->addChild(footer);
    auto room = footer->GetChatroomController();
    ASSERT_FALSE(room.isNull()) << "the room is looked up in the background";
    ASSERT_TRUE(Until([&] { return !room->IsLookingUp(); }));
    Advance(1);
    EXPECT_EQ(Asked(), 1u);
    ASSERT_FALSE(room->HasClient());

    ASSERT_TRUE(TapNamed("ChatBtn"));
    ASSERT_TRUE(Until([&] { return room->IsShown(); })) << "the touch asked again";
    EXPECT_EQ(Asked(), 2u);
    room->HideChatroom();
    footer->removeFromParent();
}

} // namespace
