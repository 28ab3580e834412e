// The profile bar: its layout, the user's figures, the sale countdown and its two press areas.
#include "ProfileTestSupport.h"
#include "support/ScreenTest.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CProfileControllerAbstract.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/clip/CClipNode.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

namespace
{

using QVTemplate::ui::CProfileMenuLayerAbstract;

// Puts one bar for a signed-in user straight into the scene, without a lobby around it, so that
// the tests can call the bar's handlers directly.
class ProfileBar : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The clock is pinned because a sale is judged against the current time; the promotion
        // tests count their end times from this same number.
        SetWallClock(1700000000);
        m_user = new QVTemplate::storage::CUser();
        m_user->SetPid(SignIn());
        m_user->SetName("Ann");
        m_user->SetTitle("Rookie");
        s_core->GetAccountManager()->SetCurrentUser(m_user);
        m_bar = QVTemplate::ui::CreateProfileMenuLayer();
        ASSERT_NE(m_bar, nullptr);
        // The scene holds the bar from here on, and m_bar is only a plain pointer to it, usable as
        // long as the bar stays in the scene.
        Scene()->addChild(m_bar);
        Frames(1);
    }
    void TearDown() override
    {
        // The profile and store popups that a press may have queued are closed here, before the
        // base tear-down.
        profiletest::CloseEverything(Running(), Scene(), &Advance);
        ScreenTest::TearDown();
    }
    // Wraps one promotion in the list type the bar receives. The end is a wall-clock second, not a
    // duration.
    static QVTemplate::controller::IProfileViewHandler::CPromoInfoListPtr Promo(long long endTs)
    {
        QVTemplate::controller::IProfileViewHandler::CPromoInfoListPtr list(
            new std::vector<Poco::SharedPtr<QVTemplate::storage::CPromoInfo>>());
        Poco::SharedPtr<QVTemplate::storage::CPromoInfo> promo(new QVTemplate::storage::CPromoInfo());
        // The stored field is an int; the ends used here, up to 1700000060, lie below its limit of
        // 2147483647.
        promo->SetEndTs(static_cast<int>(endTs));
        list->push_back(promo);
        return list;
    }

    QVTemplate::storage::CUserPtr m_user;
    CProfileMenuLayerAbstract* m_bar = nullptr;
};

TEST_F(ProfileBar, TheProfileLayoutsPassTheChecker)
{
    for (const char* path : {"ccb/ProfileMenuLayer.ccbi", "ccb/PlayerProfileStatLayer.ccbi"})
    {
        SCOPED_TRACE(path);
        // Problems are added as single failures, so a fault in the first layout does not hide
        // those of the second.
        for (const std::string& problem : engine::LayoutChecker::check(path))
            ADD_FAILURE() << problem;
    }
}

TEST_F(ProfileBar, ShowsTheUsersFiguresWithChipsAbbreviatedFromTheChipBaseOn)
{
    struct Row
    {
        long long chips;
        int vip;
        std::string chipText;
        bool badge;
    };
    // The rows sit on both sides of two limits: 99999 chips are written out while 100000 become
    // "100K", and VIP level 1 has no badge while level 2 has one.
    const Row rows[] = {{99999, 1, "99,999", false}, {100000, 2, "100K", true}, {2500000, 3, "2.5M", true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.chips);
        m_user->SetChip(row.chips);
        m_user->SetVip(row.vip);
        // Gold stays the same in all rows and far above the chip limit, which shows that only
        // chips are abbreviated: it reads "1,234,567".
        m_user->SetGold(1234567);
        m_user->SetLike(4321);
        // Changing the user's record does not redraw anything in this test; the labels are read
        // after the bar has been told of the update.
        m_bar->OnUpdated(m_user);
        EXPECT_EQ(m_bar->GetChipLabel()->getString(), row.chipText);
        EXPECT_EQ(m_bar->GetGoldLabel()->getString(), "1,234,567");
        EXPECT_EQ(m_bar->GetLikeLabel()->getString(), "4,321");
        EXPECT_EQ(m_bar->GetNameNTitleLabel()->getString(), "Rookie - Ann");
        EXPECT_EQ(m_bar->GetVipSprite()->isVisible(), row.badge);
    }
}

// The controller keeps two separate references, a view handler and a registered bar. The same
// object is used for both here to show that setting one does not set the other.
TEST_F(ProfileBar, TheControllerKeepsTheViewHandlerAndUpdatesOnlyTheRegisteredBar)
{
    Poco::AutoPtr<QVTemplate::controller::CProfileControllerAbstract> controller =
        QVTemplate::controller::CreateProfileController();
    EXPECT_EQ(controller->GetViewHandler(), nullptr);
    EXPECT_EQ(controller->GetProfileMenuLayer(), nullptr);
    // The marker text would be overwritten by any refresh, so finding it unchanged proves that the
    // first update call reached no bar.
    m_bar->GetNameLabel()->setString("before");
    controller->SetViewHandler(m_bar);
    EXPECT_EQ(controller->GetViewHandler(), m_bar);
    controller->CallProfileMenuLayerUpdate();
    EXPECT_EQ(m_bar->GetNameLabel()->getString(), "before") << "a view handler is not a bar";
    controller->RegisterProfileMenuLayer(m_bar);
    controller->CallProfileMenuLayerUpdate();
    EXPECT_EQ(m_bar->GetNameLabel()->getString(), "Ann");
    EXPECT_EQ(controller->GetViewHandler(), m_bar);
    // Clearing the view handler must leave the registered bar in place, as the last check shows.
    controller->SetViewHandler(nullptr);
    EXPECT_EQ(controller->GetViewHandler(), nullptr);
    EXPECT_EQ(controller->GetProfileMenuLayer(), m_bar);
}

TEST_F(ProfileBar, OnlyAPromotionEndingLaterIsASale)
{
    struct Row
    {
        long long endOffset;
        bool sale;
    };
    // Offsets in seconds from the pinned clock. The end must lie strictly later: 60 is a sale,
    // while 0, a promotion ending this very second, already is not.
    const Row rows[] = {{60, true}, {0, false}, {-5, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.endOffset);
        m_bar->OnShopPromoUpdated(Promo(1700000000 + row.endOffset));
        EXPECT_EQ(m_bar->GetOnSaleLayer()->isVisible(), row.sale);
        // The sale layer and the plain buy layer take each other's place, so exactly one of them
        // shows in every row.
        EXPECT_EQ(m_bar->GetBuyChipLayer()->isVisible(), !row.sale);
    }
    m_bar->OnShopPromoUpdated(nullptr);
    EXPECT_TRUE(m_bar->GetBuyChipLayer()->isVisible()) << "no list: the plain shop button";

    m_bar->OnShopPromoUpdated(Promo(1700000000 + 60));
    // The countdown's end is reported by hand and the clock does not move, so the switch back must
    // come from the call and not from comparing times again.
    m_bar->TimeIsUp();
    EXPECT_FALSE(m_bar->GetOnSaleLayer()->isVisible());
    EXPECT_TRUE(m_bar->GetBuyChipLayer()->isVisible());
}

TEST_F(ProfileBar, TheUsersAreaQueuesTheOwnProfileAndTheShopAreaTheStore)
{
    int made = 0;
    // The hook takes a plain function, so the lambda below may not capture anything. A static
    // pointer can be used without a capture and leads it to the counter of this run.
    static int* s_made = nullptr;
    s_made = &made;
    auto counting = [](QVTemplate::storage::CPlayerPtr player, bool liked,
                       QVTemplate::storage::CGetInfoUserFriendStatus::EFriendStatus status,
                       const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                       bool showPlaying)
    {
        ++*s_made;
        // These are the arguments for a profile opened from the bar: not yet liked, no friend
        // status, no table, and the playing state shown.
        EXPECT_FALSE(liked);
        EXPECT_EQ(status, QVTemplate::storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
        EXPECT_TRUE(identity.isNull());
        EXPECT_TRUE(showPlaying);
        return QVTemplate::controller::CreateProfilePopupController(player, liked, status, identity,
                                                                    showPlaying);
    };
    // The hook is swapped only around the two presses and put back before any check can end the
    // test early, because it is shared by the whole process.
    QVTemplate::controller::CProfilePopupControllerAbstract::s_fpProfilePopupController = counting;
    m_bar->OnProfileMenuAreaPressed(nullptr, 0);
    m_bar->OnProfileMenuAreaPressed(nullptr, 0);
    QVTemplate::controller::CProfilePopupControllerAbstract::s_fpProfilePopupController =
        &QVTemplate::controller::CreateProfilePopupController;
    // Each press makes its controller at once, although only one popup can show at a time.
    EXPECT_EQ(made, 2);
    Advance(0.5);
    auto shown = engine::NodeFinder::allOf<QVTemplate::ui::CProfilePopupAbstract>(Running());
    ASSERT_EQ(shown.size(), 1u) << "the second waits for the first";
    ASSERT_NE(shown[0]->GetPlayerProfileDetailsLayer(), nullptr);
    // The first popup must show the signed-in user, recognised by the id and not by the name.
    EXPECT_EQ(shown[0]->GetPlayerProfileDetailsLayer()->GetPlayer()->GetPid(), m_user->GetPid());
    shown[0]->ClosePopup();
    // Enough time for the closed popup to go and for the waiting one to come up and scale in.
    Advance(0.5);
    EXPECT_EQ(engine::NodeFinder::allOf<QVTemplate::ui::CProfilePopupAbstract>(Running()).size(), 1u)
        << "then the second shows";

    // Counted as a difference, because other steps, the profile popups included, may have sent
    // events before. The press on the shop area must add exactly one.
    const int events = s_analytics->Calls("SendEvent");
    m_bar->OnBuyChipsBtnPressed(nullptr, 0);
    EXPECT_EQ(s_analytics->Calls("SendEvent"), events + 1);
}

} // namespace
