// The friends scene on the real core: the ranked list with the user in it, rows opening profiles
// (the own one without a request), the request popup raised once when requests wait, the badge
// refreshed when it closes, and the friends button off on this screen.
#include "support/ScreenFixtures.h"
#include "support/SeenRequests.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/controller/CSocietyControllerAbstract.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/society/CSocietyPopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/CSocietySceneAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"
#include "QVTemplate/ui/society/CFriendRequestPopupAbstract.h"
#include "QVTemplate/ui/society/CFriendListLayerAbstract.h"
#include "engine/base/Director.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Sprite.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <cstddef>
#include <mutex>

namespace
{

using QVTemplate::ui::CFriendListCellLayerAbstract;
using QVTemplate::ui::CFriendListLayerAbstract;
using QVTemplate::ui::CSocietySceneAbstract;
using screentest::Queued;

std::string TextOf(engine::Node* node)
{
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->getString() : "(no label)";
}

class FriendsScreen : public screentest::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_pid = SignIn();
        m_user = new QVTemplate::storage::CUser();
        m_user->SetPid(m_pid);
        m_user->SetName("Myself");
        s_core->GetAccountManager()->SetCurrentUser(m_user);
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        m_friends = {s_world->npc(0), s_world->npc(1), s_world->npc(2), Guest("friends-4")};
        s_world->social(m_pid).friends = m_friends;
        s_world->social(m_pid).requests.clear();
    }

    // Another player of the world; call with the world's lock held.
    static long long Guest(const std::string& device) { return s_api->world().registerGuest(device).pid; }

    // The friends scene running, its friend list answered.
    static CSocietySceneAbstract* Enter()
    {
        return SceneTest::Enter<CSocietySceneAbstract>(
            [](CSocietySceneAbstract* s) { return s->GetFriendListLayer()->GetListView() != nullptr; });
    }

    static CFriendListCellLayerAbstract* RowAt(engine::TableView* list, unsigned index)
    {
        engine::TableViewCell* cell = list ? list->cellAtIndex(index) : nullptr;
        return cell ? dynamic_cast<CFriendListCellLayerAbstract*>(cell->getChildByTag(2)) : nullptr;
    }
    // Taps the middle of a row (a cell node has no size of its own).
    static void TapRow(engine::TableView* list, unsigned index)
    {
        engine::TableViewCell* cell = list->cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        engine::Director::getInstance()->getTouchDispatcher()->tap(cell->getWorldCenter() +
                                                                   engine::Point(300, 55));
    }
    static std::vector<long long> ShownProfiles()
    {
        std::vector<long long> out;
        for (auto* p : engine::NodeFinder::allOf<QVTemplate::ui::CProfilePopupAbstract>(Running()))
            if (p->GetPlayerProfileDetailsLayer())
                out.push_back(p->GetPlayerProfileDetailsLayer()->GetPlayer()->GetPid());
        return out;
    }

    long long m_pid = 0;
    std::vector<long long> m_friends;
    QVTemplate::storage::CUserPtr m_user;
};

TEST_F(FriendsScreen, TheLayoutsPassTheChecker)
{
    screentest::ExpectLayoutsPass({"ccb/FriendListLayer.ccbi", "ccb/FriendListCell.ccbi"});
}

TEST_F(FriendsScreen, TheListRanksTheUserAndFriendsWithStarsThenNumbers)
{
    CSocietySceneAbstract* scene = Enter();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(seenrequests::CountQuery(s_api->seen(), "user_friend_list"), 1)
        << "asked once, on the first frame";
    engine::TableView* list = scene->GetFriendListLayer()->GetListView();
    ASSERT_EQ(scene->GetFriendListLayer()->GetList()->size(), 5u) << "the user and four friends";
    EXPECT_EQ((*scene->GetFriendListLayer()->GetList())[0].GetPid(), m_pid) << "in the server's order";
    struct Row
    {
        unsigned index;
        std::string star, number;
    };
    const Row rows[] = {{0, CFriendListCellLayerAbstract::StarImagePath(1), ""},
                        {1, CFriendListCellLayerAbstract::StarImagePath(2), ""},
                        {2, CFriendListCellLayerAbstract::StarImagePath(3), ""},
                        {3, "", "4"},
                        {4, "", "5"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.index);
        CFriendListCellLayerAbstract* cell = RowAt(list, row.index);
        ASSERT_NE(cell, nullptr);
        auto* rank = dynamic_cast<engine::Sprite*>(cell->GetMember("UserRankBg"));
        ASSERT_NE(rank, nullptr);
        const std::string texture = rank->getTexture() ? rank->getTexture()->getKey() : "";
        if (row.star.empty())
            EXPECT_EQ(texture.find("star_"), std::string::npos) << "the layout's own image";
        else
            EXPECT_EQ(texture, row.star);
        EXPECT_EQ(TextOf(cell->GetMember("LabelUserRank")), row.number);
    }
}

TEST_F(FriendsScreen, RowsOpenProfilesAndTheUsersOwnAtOnceWithoutARequest)
{
    CSocietySceneAbstract* scene = Enter();
    ASSERT_NE(scene, nullptr);
    engine::TableView* list = scene->GetFriendListLayer()->GetListView();
    s_api->clearSeen();
    TapRow(list, 0);
    EXPECT_EQ(scene->GetLoadingCount(), 0);
    Advance(0.5);
    EXPECT_EQ(ShownProfiles(), std::vector<long long>{m_pid});
    Frames(5);
    EXPECT_EQ(seenrequests::CountQuery(s_api->seen(), "user_info"), 0) << "no player lookup for the own row";
    for (auto* p : engine::NodeFinder::allOf<QVTemplate::ui::CProfilePopupAbstract>(Running()))
        p->ClosePopup();
    Advance(0.5);

    TapRow(list, 2);
    EXPECT_EQ(scene->GetLoadingCount(), 1) << "another player is looked up first";
    ASSERT_TRUE(Pump(
        [&]
        {
            Advance(0.1);
            return ShownProfiles() == std::vector<long long>{m_friends[1]};
        }));
    // The profile's own requests come and go; nothing of the lookup stays up.
    EXPECT_TRUE(Pump([&] { return scene->GetLoadingCount() == 0; }));
}

TEST_F(FriendsScreen, WaitingRequestsRaiseOneRequestPopupAndItsCloseRefreshesTheBadge)
{
    struct Row
    {
        std::vector<long long> requests;
        size_t popups;
    };
    for (const Row& row : {Row{{}, 0u}, Row{{1}, 1u}})
    {
        SCOPED_TRACE(row.popups);
        std::vector<long long> requests;
        {
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            if (!row.requests.empty())
                requests = {Guest("asking-1"), Guest("asking-2")};
            s_world->social(m_pid).requests = requests;
        }
        QVTemplate::controller::CPopupQueueController::ResetInstance();
        CSocietySceneAbstract* scene = Enter();
        ASSERT_NE(scene, nullptr);
        // Until the server has answered and, when a popup is due, the reply has queued it.
        ASSERT_TRUE(Pump(
            [&]
            {
                Advance(0.05);
                return seenrequests::CountQuery(s_api->seen(), "user_friend_request_list") > 0 &&
                       Queued<QVTemplate::controller::CSocietyPopupControllerAbstract>().size() == row.popups;
            }));
        Frames(5);
        auto queued = Queued<QVTemplate::controller::CSocietyPopupControllerAbstract>();
        EXPECT_EQ(queued.size(), row.popups);
        ASSERT_NE(scene->GetCommonMenuLayer(), nullptr);
        EXPECT_FALSE(scene->GetCommonMenuLayer()->GetFriendBtn()->isEnabled())
            << "this is the friends screen";
        if (queued.empty())
            continue;
        EXPECT_EQ(queued[0]->GetRequests()->size(), 2u);
        Advance(0.5);
        ASSERT_NE(queued[0]->GetPopup(), nullptr);
        // The popup as the screen raised it: its row and close buttons reach the popup's controller.
        Frames(2);
        s_api->clearSeen();
        ASSERT_TRUE(TapNamed("AcceptButton"));
        ASSERT_TRUE(Pump([&] { return scene->GetLoadingCount() == 0; }));
        EXPECT_EQ(seenrequests::CountCommand(s_api->seen(), "user/add_friend"), 1);
        EXPECT_EQ(queued[0]->GetRequests()->size(), 1u);
        s_core->GetPlayerManager()->SetUserFriendRequestCnt(7);
        Frames(2);
        ASSERT_TRUE(TapNamed("CloseButton"));
        EXPECT_EQ(queued[0]->GetPopup(), nullptr);
        EXPECT_EQ(scene->GetCommonMenuLayer()->GetUserFriendRequestCntLabel()->getString(), "7");
        s_api->clearSeen();
    }
}

// The request list's reply can reach the render thread in the frame that still has the scene
// switch pending (the screen asks for it from Init, before it runs): its popup must come up on the
// friends screen, not on the scene that leaves in that frame.
TEST_F(FriendsScreen, ARequestReplyBeforeTheSceneSwitchRaisesThePopupOnTheFriendsScreen)
{
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->social(m_pid).requests = {Guest("asking-early")};
    }
    using QVTemplate::task::GLDispatcher;
    ASSERT_TRUE(Pump([] { return GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }));
    QVTemplate::controller::CPopupQueueController::ResetInstance();
    engine::Scene* before = Running();
    auto* scene = dynamic_cast<CSocietySceneAbstract*>(CSocietySceneAbstract::scene());
    ASSERT_NE(scene, nullptr);
    scene->retain();
    // No tick until the reply waits for the render thread.
    ASSERT_TRUE(Pump([] { return GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; }));
    engine::Director::getInstance()->replaceScene(scene);
    scene->release();
    // One frame long enough for the dispatcher's tick: the reply, then the switch.
    engine::Director::getInstance()->step(GLDispatcher::kTickInterval);
    ASSERT_EQ(Running(), scene);
    ASSERT_NE(Running(), before);
    Frames(2);
    Advance(0.5);
    auto popups = engine::NodeFinder::allOf<QVTemplate::ui::CFriendRequestPopupAbstract>(Running());
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(TextOf(popups[0]->GetFriendNoLabel()), "1");
}

TEST_F(FriendsScreen, AFriendsRowShowsTheVipBadgeFromTierTwoAndItsFigures)
{
    struct Row
    {
        int vip;
        bool badge;
    };
    for (const Row& row : {Row{0, false}, Row{1, false}, Row{2, true}})
    {
        QVTemplate::storage::CPlayer player;
        player.SetName("Friend");
        player.SetVip(row.vip);
        player.SetLvl(17);
        player.SetChip(1500000);
        player.SetGold(9876);
        CFriendListCellLayerAbstract* cell = CFriendListCellLayerAbstract::MakeLayer(player, 6);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetMember("VIPStatus")->isVisible(), row.badge) << row.vip;
        EXPECT_EQ(TextOf(cell->GetMember("LabelUserLv")), "17");
        EXPECT_EQ(TextOf(cell->GetMember("LabelUserChip")), "1.5M");
        EXPECT_EQ(TextOf(cell->GetMember("LabelUserGold")), "9,876");
        EXPECT_EQ(TextOf(cell->GetMember("LabelUserRank")), "7");
    }
}

// A friends controller that is made in one fixed place, so the next one made there after it went
// has its address.
alignas(std::max_align_t) unsigned char g_societySlot[sizeof(QVTemplate::controller::CSocietyControllerAbstract)];

class SlotSociety : public QVTemplate::controller::CSocietyControllerAbstract
{
public:
    static void* operator new(std::size_t size)
    {
        if (s_used || size > sizeof(g_societySlot))
            return ::operator new(size);
        s_used = true;
        return g_societySlot;
    }
    static void operator delete(void* p)
    {
        if (p == g_societySlot)
            s_used = false;
        else
            ::operator delete(p);
    }
    static bool InSlot(const void* p) { return p == g_societySlot; }
    static bool s_used;
};
static_assert(sizeof(SlotSociety) == sizeof(QVTemplate::controller::CSocietyControllerAbstract), "one slot fits");
bool SlotSociety::s_used = false;

// The friends screen asks Facebook for a log-in and goes before the answer; another friends
// controller is made at its address, with or without a Facebook request of its own on the way
// later. The first one's answer reaches neither: nobody asks for the Facebook user or links.
TEST_F(FriendsScreen, TheFacebookAnswerOfAFriendsScreenThatWentReachesNoControllerAfterIt)
{
    for (bool nextRegistersAgain : {false, true})
    {
        SCOPED_TRACE(nextRegistersAgain ? "the next one is a manager handler anew" : "the next one only exists");
        jvmharness::StandInScript fb("org/qvframework/qvfacebook/QVFBCpp2Java");
        fb.Reset();
        fb.Set("getAccessToken", ""); // not logged in
        fb.Set("silent", "true");     // the answer comes when the test sends it
        Poco::AutoPtr<QVTemplate::controller::CSocietyControllerAbstract> first(new SlotSociety());
        ASSERT_TRUE(SlotSociety::InSlot(first.get()));
        first->LoginWithFb();
        ASSERT_EQ(fb.Calls("login"), 1);
        const std::string session = fb.LastArgs("login").at(0);
        fb.Set("getAccessToken", "a-session-token");
        first = nullptr;
        ASSERT_FALSE(SlotSociety::s_used) << "the first controller is gone";

        Poco::AutoPtr<QVTemplate::controller::CSocietyControllerAbstract> next(new SlotSociety());
        ASSERT_TRUE(SlotSociety::InSlot(next.get())) << "made at the first one's address";
        if (nextRegistersAgain)
        {
            // The slot holds it under a registration it has since given up and taken anew.
            s_core->GetFbManager()->SetIManagerHandle(next.get());
            s_core->GetMessageManager()->UnRegManagerHandler(next.get());
            s_core->GetMessageManager()->RegManagerHandler(next.get());
        }
        fb.Act("answerSessionRaw", session + ",1,3");
        ASSERT_TRUE(fb.AwaitIdle());
        Advance(1.5);
        EXPECT_EQ(fb.Calls("getUserInfo"), 0);
        EXPECT_EQ(Scene() ? Scene()->GetLoadingCount() : 0, 0);
        s_core->GetFbManager()->UnSetImanagerHandler(next.get());
        next = nullptr;
        fb.Reset();
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_FB_TOKEN, "");
    }
}

} // namespace
