// The game's details tab on its own layouts: the VIP label, the experience timer over the level's
// experience, and the close button that comes with renaming, driven over stand-ins of the profile
// popup and its controller.
#include "profile/ProfileFakes.h"
#include "profile/ProfileTestSupport.h"
#include "support/ScreenTest.h"

#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/profile/CPlayerProfileDetailsLayerAbstract.h"
#include "app/RegisterLoader.h"
#include "blackjack/ui/profile/CBJPlayerProfileDetailsLayer.h"
#include "blackjack/ui/widget/CBJProgressTimer.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Label.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

using blackjack::ui::CBJPlayerProfileDetailsLayer;
using QVTemplate::storage::CGetInfoUserFriendStatus;

// Tests the game's profile details tab without a real profile popup around it. SetUp runs
// RegisterLoader, then Details builds the tab through its factory for a player made by Player,
// connects it to the fake control and the fake popup, and puts it on the stage. The tests read the
// tab's members or press its buttons and look in the fakes for what reached them. Tests that build
// several tabs remove each one before the next.
class GameProfileDetailsTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
    }

    // The defaults make the plainest player: no VIP tier, level 1 and no experience. A test passes
    // only the values it is about.
    static QVTemplate::storage::CPlayerPtr Player(int vip = 0, int level = 1, long long exp = 0)
    {
        QVTemplate::storage::CPlayerPtr player(new QVTemplate::storage::CPlayer());
        player->SetPid(41);
        player->SetName("Nell");
        player->SetVip(vip);
        player->SetLvl(level);
        player->SetExp(exp);
        return player;
    }

    // The game's tab built through its factory, on the stage, over the fake popup and controller.
    CBJPlayerProfileDetailsLayer* Details(QVTemplate::storage::CPlayerPtr player, bool own,
                                          bool liked = false, bool showPlaying = true)
    {
        // Set before the tab is made, because the factory receives the control and whether the
        // player is the own one has to be settled by then.
        m_control.own = own;
        auto* tab =
            dynamic_cast<CBJPlayerProfileDetailsLayer*>(CBJPlayerProfileDetailsLayer::MakeLayerWithData(
                player, liked, CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND, &m_control, showPlaying));
        // A failed build or a tab of another class comes back as null without touching the stage,
        // so callers have to check the result.
        if (tab)
        {
            // The handler is set before the tab joins the scene and before frames run, so the tab
            // is never on stage without it.
            tab->SetHandler(&m_popup);
            Scene()->addChild(tab);
            Frames(2);
        }
        return tab;
    }

    // Tabs are given the addresses of both fakes, which is why these are fixture members and not
    // locals of Details: they have to outlive that call.
    profiletest::FakeControl m_control;
    profiletest::FakePopup m_popup;
};

TEST_F(GameProfileDetailsTest, TheDetailsLayoutsAreTheAppsFilesAndBindEveryMember)
{
    EXPECT_EQ(QVTemplate::ui::CPlayerProfileDetailsLayerAbstract::s_strSelfCCBPath,
              "ccb/PlayerProfileDetailsLayer.ccbi");
    EXPECT_EQ(QVTemplate::ui::CPlayerProfileDetailsLayerAbstract::s_strOtherPlayerCCBPath,
              "ccb/PlayerProfileOtherDetailsLayer.ccbi");
    // The checker returns a list of problems and each is reported as its own failure, so one run
    // shows everything wrong in both files.
    for (const std::string& path : {QVTemplate::ui::CPlayerProfileDetailsLayerAbstract::s_strSelfCCBPath,
                                    QVTemplate::ui::CPlayerProfileDetailsLayerAbstract::s_strOtherPlayerCCBPath})
    {
        SCOPED_TRACE(path);
        for (const std::string& problem : engine::LayoutChecker::check(path))
            ADD_FAILURE() << problem;
    }
    // Checking the files is not enough, so both looks are also built, which shows that the members
    // really bind to objects of the right kind.
    for (bool own : {true, false})
    {
        SCOPED_TRACE(own ? "own" : "other");
        CBJPlayerProfileDetailsLayer* tab = Details(Player(), own);
        ASSERT_NE(tab, nullptr);
        EXPECT_NE(tab->GetVIPLabel(), nullptr);
        EXPECT_NE(tab->GetExpProgressTimer(), nullptr);
        ASSERT_NE(tab->GetBJCloseBtn(), nullptr);
        EXPECT_FALSE(tab->GetBJCloseBtn()->isVisible());
        EXPECT_TRUE(MessageBoxTitles().empty()) << "every member is of its kind";
        tab->removeFromParentAndCleanup(true);
    }
}

TEST_F(GameProfileDetailsTest, TheVipLabelShowsFromTierTwoOnBothLooks)
{
    // The limit lies between 1 and 2. Tier 5 is there to show that the label follows a minimum
    // tier and not one exact value.
    const std::pair<int, bool> tiers[] = {{0, false}, {1, false}, {2, true}, {5, true}};
    for (bool own : {true, false})
        for (const auto& tier : tiers)
        {
            SCOPED_TRACE(std::string(own ? "own" : "other") + " tier " + std::to_string(tier.first));
            CBJPlayerProfileDetailsLayer* tab = Details(Player(tier.first), own);
            ASSERT_NE(tab, nullptr);
            ASSERT_NE(tab->GetVIPLabel(), nullptr);
            EXPECT_EQ(tab->GetVIPLabel()->isVisible(), tier.second);
            // The sprite goes with the label: a label shown without its sprite, or the other way
            // round, fails here.
            ASSERT_NE(tab->GetMember("VIPSprite"), nullptr);
            EXPECT_EQ(tab->GetMember("VIPSprite")->isVisible(), tier.second);
            tab->removeFromParentAndCleanup(true);
        }
}

TEST_F(GameProfileDetailsTest, TheExperienceTimerShowsTheShareOfTheLevelAndTheTemplatesBarIsHidden)
{
    profiletest::SetLevels(*s_core->GetStaticDataProcessor(), {{1, 1000}, {3, 200}, {4, 0}});
    struct Row
    {
        int level;
        long long exp;
        float percentage;
    };
    // Level 1 needs 1000, so 250 is 25 percent; level 3 needs 200, so 50 is also 25 percent and
    // 300 is held at 100 instead of 150. Level 4 needs 0 and level 9 is not in the table; both
    // must give 0 and not a division by zero.
    const Row rows[] = {{1, 250, 25.0f}, {3, 50, 25.0f}, {3, 300, 100.0f}, {4, 50, 0.0f}, {9, 50, 0.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "level " << row.level << " exp " << row.exp);
        CBJPlayerProfileDetailsLayer* tab = Details(Player(0, row.level, row.exp), false);
        ASSERT_NE(tab, nullptr);
        ASSERT_NE(tab->GetExpProgressTimer(), nullptr);
        EXPECT_FLOAT_EQ(tab->GetExpProgressTimer()->getPercentage(), row.percentage);
        ASSERT_NE(tab->GetMember("ExpProgressBarSprite"), nullptr);
        // The timer takes the place of the template's bar, which still exists as a member but must
        // stay hidden, or both would be drawn.
        EXPECT_FALSE(tab->GetMember("ExpProgressBarSprite")->isVisible());
        tab->removeFromParentAndCleanup(true);
    }
}

TEST_F(GameProfileDetailsTest, TheCloseButtonComesWithRenamingGoesWithSavingAndClosesThePopup)
{
    CBJPlayerProfileDetailsLayer* tab = Details(Player(), true);
    ASSERT_NE(tab, nullptr);
    engine::ControlButton* close = tab->GetBJCloseBtn();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isVisible());

    // The handlers are called directly with a null sender, so they must not rely on the button
    // that was pressed.
    tab->OnEditPlayerNamePressed(nullptr);
    EXPECT_TRUE(close->isVisible());
    tab->OnSavePlayerNamePressed(nullptr);
    EXPECT_FALSE(close->isVisible());
    // Saving passes exactly one rename to the control and leaves the profile open; closing is left
    // to the close button.
    EXPECT_EQ(m_control.Count("UpdateUserName"), 1);
    EXPECT_EQ(m_popup.closed, 0);

    // Saving has hidden the button, so renaming starts again to bring it back. This time it is
    // really tapped, after two frames on stage, which also checks that it is wired to its handler.
    tab->OnEditPlayerNamePressed(nullptr);
    Frames(2);
    ASSERT_TRUE(Tap(close));
    EXPECT_EQ(m_popup.closed, 1) << "the close button closes the profile";
    // The count is still the 1 from the earlier save, so closing in the middle of an edit drops
    // the edit.
    EXPECT_EQ(m_control.Count("UpdateUserName"), 1) << "closing renames nothing";
}

TEST_F(GameProfileDetailsTest, TheOwnNameBoxIsWhiteAndTakesThirteenCharacters)
{
    CBJPlayerProfileDetailsLayer* tab = Details(Player(), true);
    ASSERT_NE(tab, nullptr);
    auto* box = dynamic_cast<engine::EditBox*>(tab->GetMember("PlayerNameEditBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMaxLength(), 13);
    const engine::Color3B font = box->getFontColor();
    // The channels are gathered into vectors of int so that one comparison covers all three.
    EXPECT_EQ(std::vector<int>({font.r, font.g, font.b}), std::vector<int>({255, 255, 255}));
}

TEST_F(GameProfileDetailsTest, AnotherPlayersLikeAndTableButtonsShowTheirStateAndTheTableAlwaysShows)
{
    struct Row
    {
        const char* what;
        bool liked;
        bool showPlaying; // what the opener asked; the game's tab shows the table anyway
        long long tableId;
        std::string roomName;
        long long buyIn;
        // In each row selected is the opposite of enabled, for both buttons: a button that cannot
        // be pressed is drawn in its selected look.
        bool likeEnabled, likeSelected;
        bool joinEnabled, joinSelected;
        std::string roomLabel, buyInLabel;
    };
    // With table id 0 both labels stay empty even though the control offers "Vegas" and 5000. At
    // table 7 the same 5000 reads "5K". A room that is not in the list gives an empty name but a
    // buy-in of "0", not an empty text.
    const Row rows[] = {
        {"not liked, seated nowhere", false, true, 0, "Vegas", 5000, true, false, false, true, "", ""},
        {"liked, seated nowhere", true, true, 0, "Vegas", 5000, false, true, false, true, "", ""},
        {"at a table", false, true, 7, "Vegas", 5000, true, false, true, false, "Vegas", "5K"},
        {"at a table, opened without the offer", false, false, 7, "Vegas", 5000, true, false, true, false,
         "Vegas", "5K"},
        {"at a table of a room not in the list", false, true, 7, "", 0, true, false, true, false, "", "0"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A fresh fake clears what the row before left in it. This has to come before Details,
        // which writes the own flag into the same object.
        m_control = profiletest::FakeControl();
        m_control.roomName = row.roomName;
        m_control.buyIn = row.buyIn;
        QVTemplate::storage::CPlayerPtr player = Player();
        QVTemplate::storage::CPlaying playing;
        playing.SetRoomId(3);
        playing.SetTableId(row.tableId);
        player->SetPlaying(playing);
        CBJPlayerProfileDetailsLayer* tab = Details(player, false, row.liked, row.showPlaying);
        ASSERT_NE(tab, nullptr);
        // Holds for the row that passes false as well: the game's tab overrides what its opener
        // asked for.
        EXPECT_TRUE(tab->GetShowPlaying());
        auto* like = dynamic_cast<engine::MenuItem*>(tab->GetMember("LikeButton"));
        ASSERT_NE(like, nullptr);
        EXPECT_TRUE(like->isVisible()) << "a liked player's button stays in sight";
        EXPECT_EQ(like->isEnabled(), row.likeEnabled);
        EXPECT_EQ(like->isSelected(), row.likeSelected);
        engine::MenuItem* join = tab->GetJoinTableButton();
        ASSERT_NE(join, nullptr);
        EXPECT_EQ(join->isEnabled(), row.joinEnabled);
        EXPECT_EQ(join->isSelected(), row.joinSelected);
        auto text = [tab](const char* name)
        {
            auto* label = dynamic_cast<engine::Label*>(tab->GetMember(name));
            // Several rows expect an empty text, so a missing label must not read as empty; "?"
            // makes it fail the comparison.
            return label ? label->getString() : std::string("?");
        };
        EXPECT_EQ(text("PlayingRoomLabel"), row.roomLabel);
        EXPECT_EQ(text("PlayingBuyInLabel"), row.buyInLabel) << "the buy-in alone";
        // Visibility of the table block is checked only for players at a table; for the others the
        // test fixes just the button's state and the empty texts.
        if (row.joinEnabled)
        {
            EXPECT_TRUE(join->isVisible());
            for (const char* block : {"ChipSprite", "PlayingLabel", "PlayingBgSprite"})
            {
                ASSERT_NE(tab->GetMember(block), nullptr) << block;
                EXPECT_TRUE(tab->GetMember(block)->isVisible()) << block;
            }
        }
        tab->removeFromParentAndCleanup(true);
    }
}

} // namespace
