// The profile tabs driven alone over stand-ins of their controller and popup: the details tab's
// two looks, renaming and buttons; the trophy grid lit or dimmed; the received-gifts grid.
#include "ProfileFakes.h"
#include "ProfileTestSupport.h"
#include "support/ScreenTest.h"

#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/model/user/CTpUserStat.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/timer/CProgressBarSprite.h"
#include "QVTemplate/ui/profile/CPlayerProfileDetailsLayerAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileGiftsLayerAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileTrophyLayerAbstract.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <cstdlib>
#include <ctime>

namespace
{

using QVTemplate::storage::CGetInfoUserFriendStatus;
using QVTemplate::ui::CPlayerProfileDetailsLayerAbstract;
using QVTemplate::ui::CPlayerProfileGiftsLayerAbstract;
using QVTemplate::ui::CPlayerProfileTrophyCellLayerAbstract;
using QVTemplate::ui::CPlayerProfileTrophyLayerAbstract;
typedef CGetInfoUserFriendStatus::EFriendStatus EFriendStatus;

// A null node, or one that isn't a label, gives "(no label)". An expectation of an empty text
// therefore fails when the label is absent from the layout, instead of passing by accident.
std::string TextOf(engine::Node* node)
{
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->getString() : "(no label)";
}

// Gives the key of the sprite's texture, which the tests below compare with an image path. A null
// node, a node that isn't a sprite and a sprite without a texture all give an empty string.
std::string TextureOf(engine::Node* node)
{
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "";
}

// Needs a CMenuItemImage: null or another kind of node counts as not enabled. An expectation of
// false thus also holds for a button that isn't there.
bool Enabled(engine::Node* node)
{
    auto* item = dynamic_cast<QVTemplate::ui::CMenuItemImage*>(node);
    return item && item->isEnabled();
}

// Null counts as not shown, so a negative expectation also holds for a name the layout doesn't
// have.
bool Shown(engine::Node* node)
{
    return node && node->isVisible();
}

// Googletest builds a new fixture for each test, so the fake controller and popup start out clean
// every time. Within one test they keep recording, which is why the table-driven tests either
// reset them per row or count over all rows on purpose.
class ProfileTabs : public screentest::ScreenTest
{
protected:
    // Makes a new record on every call. The default name "Rival" and the fixed title "Shark" are
    // texts that tests below expect in the labels, so changing them here changes those
    // expectations too.
    static QVTemplate::storage::CPlayerPtr Player(long long pid = 77, const std::string& name = "Rival")
    {
        QVTemplate::storage::CPlayerPtr player(new QVTemplate::storage::CPlayer());
        player->SetPid(pid);
        player->SetName(name);
        player->SetTitle("Shark");
        return player;
    }

    // The details tab on the stage with the fake controller and popup behind it.
    CPlayerProfileDetailsLayerAbstract*
    Details(QVTemplate::storage::CPlayerPtr player,
            EFriendStatus status = CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND, bool liked = false,
            bool showPlaying = true)
    {
        // The factory takes the liked flag before the friend status, the reverse of this helper's
        // own parameters.
        auto* tab = CPlayerProfileDetailsLayerAbstract::MakeLayerWithData(player, liked, status, &m_control,
                                                                          showPlaying);
        // A failed load leaves the stage untouched and returns null, so callers assert on the
        // result before using it.
        if (tab)
        {
            // The popup handler is set before the tab joins the scene, so it is already in place
            // when the tab enters the stage and its buttons can be pressed.
            tab->SetHandler(&m_popup);
            Scene()->addChild(tab);
            Frames(2);
        }
        return tab;
    }

    // Each pair is a level and the experience that level takes. The values go into the static data
    // of the shared core, not into the fixture, so they aren't undone when the fixture goes away.
    static void SetLevels(const std::vector<std::pair<int, long long>>& levels)
    {
        profiletest::SetLevels(*s_core->GetStaticDataProcessor(), levels);
    }

    profiletest::FakeControl m_control;
    profiletest::FakePopup m_popup;
};

TEST_F(ProfileTabs, TheTabLayoutsPassTheChecker)
{
    for (const char* path :
         {"ccb/PlayerProfileDetailsLayer.ccbi", "ccb/PlayerProfileOtherDetailsLayer.ccbi",
          "ccb/PlayerProfileGiftsLayer.ccbi", "ccb/PlayerProfileGiftsCell.ccbi",
          "ccb/PlayerProfileTrophyLayer.ccbi", "ccb/PlayerProfileTrophyCell.ccbi",
          "ccb/PlayerProfileTrophyAllInOneLayer.ccbi", "ccb/PlayerProfileTrophyAllInOneLayerCell.ccbi"})
    {
        SCOPED_TRACE(path);
        // Every problem becomes a failure of its own and none stops the loop, so one run reports
        // all the broken layouts, each under its path.
        for (const std::string& problem : engine::LayoutChecker::check(path))
            ADD_FAILURE() << problem;
    }
}

TEST_F(ProfileTabs, DetailsShowTheVipLookAndTheFiguresInTheirFormats)
{
    struct Row
    {
        int vip;
        long long chips, gold;
        int likes;
        bool badge;
        std::string chipText, goldText, likeText;
    };
    // The rows sit on the edges of the rules. VIP 1 has no badge and VIP 2 has one. Chips are
    // written in full at 99,999 and shortened from 100,000 to "100K", while gold and likes stay in
    // full with separators, as 1,234,567 shows. The three billion chips don't fit in 32 bits.
    const Row rows[] = {
        {0, 99999, 1234567, 0, false, "99,999", "1,234,567", "0"},
        {1, 100000, 999, 1000, false, "100K", "999", "1,000"},
        {2, 2500000, 0, 12, true, "2.5M", "0", "12"},
        {5, 3000000000LL, 5000, 7, true, "3B", "5,000", "7"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.vip);
        QVTemplate::storage::CPlayerPtr player = Player();
        player->SetVip(row.vip);
        player->SetChip(row.chips);
        player->SetGold(row.gold);
        player->SetLike(row.likes);
        player->SetLvl(12);
        auto* tab = Details(player);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(Shown(tab->GetMember("VIPSprite")), row.badge);
        EXPECT_EQ(Shown(tab->GetMember("IsVipBgSprite")), row.badge);
        EXPECT_EQ(Shown(tab->GetMember("IsntVipBgSprite")), !row.badge);
        // Without the badge both labels close its gap: one and a half badge widths to the left.
        const float shift = row.badge ? 0.0f : 1.5f * tab->GetMember("VIPSprite")->getContentSize().width;
        // With a badge of zero width the shift would be zero too, and the two position checks
        // below could no longer tell the two looks apart.
        EXPECT_GT(tab->GetMember("VIPSprite")->getContentSize().width, 0.0f);
        // 260 and 320 are the labels' places when the badge is shown. If the badge were 40 wide, a
        // player without it would have them at 260 - 60 = 200 and 320 - 60 = 260.
        EXPECT_FLOAT_EQ(tab->GetMember("LevelCountLabel")->getPositionX(), 260.0f - shift);
        EXPECT_FLOAT_EQ(tab->GetMember("TitleNameLabel")->getPositionX(), 320.0f - shift);
        EXPECT_EQ(TextOf(tab->GetMember("ChipsCountLabel")), row.chipText);
        EXPECT_EQ(TextOf(tab->GetMember("GoldCountLabel")), row.goldText);
        EXPECT_EQ(TextOf(tab->GetMember("LikeCountLabel")), row.likeText);
        EXPECT_EQ(TextOf(tab->GetMember("LevelCountLabel")), "12");
        EXPECT_EQ(TextOf(tab->GetMember("TitleNameLabel")), "Shark");
        EXPECT_EQ(TextOf(tab->GetMember("PlayerNameLabel")), "Rival");
        EXPECT_EQ(TextOf(tab->GetMember("BiggestWinLabel")), "0") << "until the statistics arrive";
        EXPECT_FALSE(Enabled(tab->GetMember("ProfileTab")));
        // Leaves the stage empty for the next row, so two tabs never stand on it together. The
        // pointer must not be used after this.
        tab->removeFromParentAndCleanup(true);
    }
    // The fake controller isn't reset in the loop, so the four rows add up to four requests.
    EXPECT_EQ(m_control.Count("GetUserProfileStat"), 4) << "each tab asks on entering the stage";
}

TEST_F(ProfileTabs, TheLastVisitIsTheUtcCalendarDateWholeSixtyFourBitSeconds)
{
    // A device far east of Greenwich is already on the next day at 23:30 UTC.
    const char* previous = std::getenv("TZ");
    // The value is copied because the setenv below may invalidate the text that getenv returned.
    // After that, the pointer serves only to tell whether the variable was set at all.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "Asia/Tokyo", 1);
    // Makes the C library read the changed variable now, so that a conversion to local time would
    // really use Tokyo's clock.
    tzset();
    struct Row
    {
        long long seconds;
        std::string date;
    };
    // 1700004600 is 23:30 UTC on 14 November 2023, which is 08:30 on the 15th in Tokyo, so a
    // conversion by local time would give "15-11-2023". The last row lies beyond 2147483647, the
    // largest signed 32-bit second.
    const Row rows[] = {
        {0, "01-01-1970"}, {1700004600, "14-11-2023"}, {4102444800LL, "01-01-2100"}}; // past the 32-bit end
    for (const Row& row : rows)
        EXPECT_EQ(CPlayerProfileDetailsLayerAbstract::FormatUtcDate(row.seconds), row.date) << row.seconds;
    QVTemplate::storage::CPlayerPtr player = Player();
    // The record's time carries a fraction of a second. The label must show the same date as the
    // whole seconds do.
    player->SetLastLogin(1700004600.75);
    auto* tab = Details(player);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(TextOf(tab->GetMember("LastVisitLabel")), "14-11-2023");
    // The time zone belongs to the whole process, so it is put back for the tests that follow. A
    // variable that wasn't set before is removed again rather than left as an empty string.
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ProfileTabs, TheLevelBarIsTheShareOfTheLevelsExperienceAndEmptyForALevelWithoutAny)
{
    // Level 3 takes 200 experience and level 4 takes none. Level 9, used in a row below, isn't
    // given any figure here.
    SetLevels({{3, 200}, {4, 0}});
    struct Row
    {
        int level;
        long long exp;
        float percentage;
    };
    // 50 of 200 is 25 percent, and 300 of 200 is 150, so the bar's value isn't capped at 100.
    // Level 4 would mean dividing by zero and level 9 has no figure to divide by; both must give
    // an empty bar.
    const Row rows[] = {{3, 50, 25.0f}, {3, 300, 150.0f}, {4, 50, 0.0f}, {9, 50, 0.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "level " << row.level << " exp " << row.exp);
        QVTemplate::storage::CPlayerPtr player = Player();
        player->SetLvl(row.level);
        player->SetExp(row.exp);
        auto* tab = Details(player);
        ASSERT_NE(tab, nullptr);
        auto* bar = dynamic_cast<QVTemplate::ui::CProgressBarSprite*>(tab->GetMember("ExpProgressBarSprite"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->GetPercentage(), row.percentage);
        tab->removeFromParentAndCleanup(true);
    }
}

TEST_F(ProfileTabs, ThePlayingBlockOffersTheTableOnlyWhenEverythingAboutItIsKnown)
{
    struct Row
    {
        const char* what;
        bool showPlaying;
        long long tableId;
        bool canJoin;
        std::string roomName;
        long long buyIn;
        std::string roomLabel, buyInLabel;
        bool joinable;
    };
    // The first row meets every condition, and the rows that refuse the table each break one of
    // them. A buy-in of 0 is a real price and keeps the offer. A negative one withdraws it, yet
    // the room's name is still written to its label, so that row expects "Vegas" beside an empty
    // buy-in.
    const Row rows[] = {
        {"a known room", true, 7, true, "Vegas", 5000, "Vegas", "5K Buy In", true},
        {"a free room", true, 7, true, "Lounge", 0, "Lounge", "0 Buy In", true},
        {"opened without the offer", false, 7, true, "Vegas", 5000, "", "", false},
        {"seated nowhere", true, 0, true, "Vegas", 5000, "", "", false},
        {"too poor for the room", true, 7, false, "Vegas", 5000, "", "", false},
        {"a room without a name", true, 7, true, "", 5000, "", "", false},
        {"a negative buy-in", true, 7, true, "Vegas", -1, "Vegas", "", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A new fake per row drops the rooms recorded by the row before, which the exact
        // comparison of checkedRooms below relies on.
        m_control = profiletest::FakeControl();
        m_control.canJoin = row.canJoin;
        m_control.roomName = row.roomName;
        m_control.buyIn = row.buyIn;
        QVTemplate::storage::CPlayerPtr player = Player();
        QVTemplate::storage::CPlaying playing;
        playing.SetRoomId(3);
        playing.SetTableId(row.tableId);
        player->SetPlaying(playing);
        auto* tab = Details(player, CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND, false, row.showPlaying);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(TextOf(tab->GetMember("PlayingRoomLabel")), row.roomLabel);
        EXPECT_EQ(TextOf(tab->GetMember("PlayingBuyInLabel")), row.buyInLabel);
        EXPECT_EQ(Enabled(tab->GetJoinTableButton()), row.joinable);
        // These parts appear and vanish together with the offer to join. In the negative buy-in
        // row they are hidden although the room label has its text.
        for (const char* block : {"ChipSprite", "PlayingLabel", "PlayingBgSprite"})
            EXPECT_EQ(Shown(tab->GetMember(block)), row.joinable) << block;
        if (row.showPlaying && row.tableId > 0)
        {
            // The controller is asked exactly once, and about the room, 3, not the table, 7. Rows
            // without the offer or without a table leave this question open and aren't checked.
            EXPECT_EQ(m_control.checkedRooms, std::vector<int>{3});
        }
        tab->removeFromParentAndCleanup(true);
    }
}

TEST_F(ProfileTabs, AddFriendIsOfferedToStrangersOnlyAndGoneOnThePress)
{
    struct Row
    {
        EFriendStatus status;
        bool offered;
    };
    // An unknown status is treated like a stranger's and gets the button. A request still waiting
    // for its answer doesn't, just like an existing friendship.
    const Row rows[] = {{CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN, true},
                        {CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND, true},
                        {CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND, false},
                        {CGetInfoUserFriendStatus::eFRIENDSTATUS_AWAITING, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.status);
        auto* tab = Details(Player(), row.status);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->IsAddFriendShown(), row.offered);
        tab->removeFromParentAndCleanup(true);
    }
    auto* tab = Details(Player());
    ASSERT_TRUE(TapNamed("AddFriendButton"));
    EXPECT_EQ(m_control.Count("AddFriend"), 1);
    EXPECT_FALSE(tab->IsAddFriendShown()) << "disabled at once";
    // The result of the tap is ignored on purpose: the button is disabled by now, and what counts
    // is that the controller hears nothing more.
    TapNamed("AddFriendButton");
    EXPECT_EQ(m_control.Count("AddFriend"), 1) << "a second press sends nothing";
    // Stands for the controller's answer to a refused request, which brings the button back
    // without building a new tab.
    tab->SetAddFriendButtonToNormal();
    EXPECT_TRUE(tab->IsAddFriendShown()) << "a refusal offers it again";
}

TEST_F(ProfileTabs, ALikeHidesTheButtonAndCountsOneMoreUntilARefusalRestoresBoth)
{
    QVTemplate::storage::CPlayerPtr player = Player();
    // One more than 1999 changes every digit and moves to "2,000", so the raised count and its
    // separator are both visible in the label.
    player->SetLike(1999);
    auto* already = Details(player, CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND, true);
    ASSERT_NE(already, nullptr);
    EXPECT_FALSE(already->IsLikeShown()) << "liked before";
    already->removeFromParentAndCleanup(true);

    // The same record is shown again with the liked flag left at false: the flag given to the
    // factory decides about the button, not the record.
    auto* tab = Details(player);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->IsLikeShown());
    ASSERT_TRUE(TapNamed("LikeButton"));
    EXPECT_EQ(m_control.Count("GiveLike"), 1);
    EXPECT_FALSE(tab->IsLikeShown());
    EXPECT_EQ(TextOf(tab->GetMember("LikeCountLabel")), "2,000");
    // Only the label counts the like ahead of the answer. The record still holds the old number,
    // so the refusal below can bring back "1,999".
    EXPECT_EQ(player->GetLike(), 1999) << "the record keeps its count";
    tab->SetLikeButtonToNormal();
    EXPECT_TRUE(tab->IsLikeShown());
    EXPECT_EQ(TextOf(tab->GetMember("LikeCountLabel")), "1,999");
}

TEST_F(ProfileTabs, TheButtonsReachTheControllerAndThePopup)
{
    struct Row
    {
        bool own;
        const char* button;
        const char* call; // on the controller, or null
        int tab;          // switched to, or 0
        int closed;
    };
    // The own rows use the look for the user's own profile, the others the look for another
    // player. The popup's tab numbers are 2 for statistics, 3 for trophies and 4 for gifts.
    // Pressing the picture button is expected to reach neither the controller nor the popup.
    const Row rows[] = {
        {true, "GiveChipsButton", "GiveChips", 0, 0},  {true, "GiveGiftsButton", "GiveGifts", 0, 0},
        {true, "FacebookButton", "ConnectFB", 0, 0},   {true, "EditPicButton", nullptr, 0, 0},
        {false, "GiveChipsButton", "GiveChips", 0, 0}, {false, "GiveGiftsButton", "GiveGifts", 0, 0},
        {false, "StatTabButton", nullptr, 2, 0},       {false, "TrophyTabButton", nullptr, 3, 0},
        {false, "GiftsTabButton", nullptr, 4, 0},      {false, "CloseButton", nullptr, 0, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << (row.own ? "own " : "other ") << row.button);
        // Both fakes start anew for each row, since the checks compare their whole records with
        // what a single press should leave.
        m_control = profiletest::FakeControl();
        m_control.own = row.own;
        m_control.canJoin = false;
        m_popup = profiletest::FakePopup();
        QVTemplate::storage::CPlayerPtr player = Player();
        auto* tab = Details(player);
        ASSERT_NE(tab, nullptr);
        // Entering the stage already made the tab ask for its statistics. Those calls are dropped
        // here, so that only what the press causes is compared.
        m_control.calls.clear();
        ASSERT_TRUE(TapNamed(row.button));
        EXPECT_EQ(m_control.calls,
                  row.call ? std::vector<std::string>{row.call} : std::vector<std::string>{});
        // The player is compared only when the fake recorded exactly one, because a call need not
        // pass a player along.
        if (row.call && m_control.given.size() == 1)
        {
            EXPECT_EQ(m_control.given[0].get(), player.get()) << "for the shown player";
        }
        // A tab number of 0 in the row means that no switch at all may have been asked for, so the
        // expected list is empty.
        EXPECT_EQ(m_popup.tabs, row.tab ? std::vector<int>{row.tab} : std::vector<int>{});
        EXPECT_EQ(m_popup.closed, row.closed);
        tab->removeFromParentAndCleanup(true);
    }
}

TEST_F(ProfileTabs, TheOwnProfileShowsTheWholeFriendCodeAndTheMaskedPasscodeUntilTapped)
{
    m_control.own = true;
    m_control.passcode = "s3cret-Code";
    // The id is 1099511627781, wider than 32 bits. Cut down to 32 bits it would read 5, so the
    // friend code label shows whether the whole number gets through.
    const long long pid = (1LL << 40) + 5;
    auto* tab = Details(Player(pid, "Myself"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(TextOf(tab->GetMember("FriendCodeLabel")), "1099511627781");
    EXPECT_EQ(TextOf(tab->GetMember("PasscodeLabel")), CPlayerProfileDetailsLayerAbstract::s_strPasscodeMask);
    // Searches the dump of the whole screen, not just the passcode label, so a copy of the
    // passcode in any other dumped node fails too.
    EXPECT_EQ(Dump().find("s3cret-Code"), std::string::npos) << "nothing on screen shows it";
    EXPECT_FALSE(Shown(tab->GetMember("EditProfilePicSprite")));
    ASSERT_TRUE(TapNamed("PasscodeZone"));
    EXPECT_EQ(TextOf(tab->GetMember("PasscodeLabel")), "s3cret-Code");
    // The zone is a switch: a second tap hides the passcode again.
    ASSERT_TRUE(TapNamed("PasscodeZone"));
    EXPECT_EQ(TextOf(tab->GetMember("PasscodeLabel")), CPlayerProfileDetailsLayerAbstract::s_strPasscodeMask);
}

TEST_F(ProfileTabs, RenamingSendsTheTypedNameOnReturnOrSaveAndNothingWhenATabButtonLeavesIt)
{
    m_control.own = true;
    QVTemplate::storage::CPlayerPtr player = Player(5, "Old Name");
    auto* tab = Details(player);
    ASSERT_NE(tab, nullptr);
    auto* box = dynamic_cast<QVTemplate::ui::CEditBox*>(tab->GetMember("PlayerNameEditBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getInputMode(), 7);
    EXPECT_EQ(box->getReturnType(), 1);
    EXPECT_EQ(box->getText(), "Old Name");
    // While the name is only viewed, the edit box waits far off the screen at x 5000. The check
    // therefore goes by its position and says nothing about its visible flag. The state is read
    // afresh at each call.
    auto viewing = [&]
    {
        return !tab->IsRenaming() && Shown(tab->GetMember("PlayerNameLabel")) &&
               Shown(tab->GetMember("EditPlayerNameButton")) &&
               !Shown(tab->GetMember("SavePlayerNameButton")) && box->getPosition().x == 5000.0f;
    };
    // The opposite state: the label and the edit button make way for the save button, and the box
    // moves to exactly where the label stands.
    auto editing = [&]
    {
        return tab->IsRenaming() && !Shown(tab->GetMember("PlayerNameLabel")) &&
               !Shown(tab->GetMember("EditPlayerNameButton")) &&
               Shown(tab->GetMember("SavePlayerNameButton")) && Shown(box) &&
               box->getPosition() == tab->GetMember("PlayerNameLabel")->getPosition();
    };
    EXPECT_FALSE(Shown(tab->GetMember("SavePlayerNameButton")));

    struct Row
    {
        const char* how;
        std::string typed;
        std::function<void()> finish;
        std::vector<std::string> sent;
        std::string shown;
    };
    // The rows run in order on one tab. Leaving through a tab button drops "Lost" and shows "Old
    // Name" again. The return key sends the name with its outer spaces, and the save button sends
    // even an empty name; in both cases the label takes the typed text at once, without waiting
    // for an answer.
    const Row rows[] = {
        {"a tab button", "Lost", [&] { ASSERT_TRUE(TapNamed("StatTabButton")); }, {}, "Old Name"},
        {"the return key",
         "  New One ",
         [&]
         {
             // The box has to be in editing before its return key is pressed, as it would be with
             // a real keyboard.
             box->beginEditing();
             box->pressReturn();
         },
         {"  New One "},
         "  New One "},
        {"the save button", "", [&] { ASSERT_TRUE(TapNamed("SavePlayerNameButton")); }, {""}, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.how);
        // Only the names are cleared between the rows. The popup's record keeps growing and is
        // compared once after the loop.
        m_control.names.clear();
        ASSERT_TRUE(TapNamed("EditPlayerNameButton"));
        EXPECT_TRUE(editing());
        box->setText(row.typed);
        row.finish();
        EXPECT_TRUE(viewing());
        EXPECT_EQ(m_control.names, row.sent) << "sent as typed: the controller judges it";
        EXPECT_EQ(TextOf(tab->GetMember("PlayerNameLabel")), row.shown);
    }
    // One entry for all three rows: the tab button still switches to the statistics after ending
    // the renaming, while return and save don't touch the popup.
    EXPECT_EQ(m_popup.tabs, std::vector<int>{2});
    // A refreshed record puts its name back in the label and the box.
    player->SetName("Server Name");
    tab->UpdateData();
    EXPECT_EQ(TextOf(tab->GetMember("PlayerNameLabel")), "Server Name");
    EXPECT_EQ(box->getText(), "Server Name");
}

TEST_F(ProfileTabs, TheStatisticsShowTheBiggestWinAndTheFacebookLinkRefreshesTheUser)
{
    m_control.own = true;
    auto* tab = Details(Player(5, "Before"));
    ASSERT_NE(tab, nullptr);
    // The statistics are made from an empty JSON value, so the biggest win set below is the only
    // figure the test supplies.
    Poco::SharedPtr<QVTemplate::storage::CTpUserStat> stat(
        new QVTemplate::storage::CTpUserStat(Json::Value()));
    stat->SetWinBiggestChipsCount(1234567);
    tab->UpdateStat(QVTemplate::storage::CGeneralStat(), stat);
    EXPECT_EQ(TextOf(tab->GetMember("BiggestWinLabel")), "1,234,567");

    // The controller must hold the new user before the tab is told of the link, because that call
    // passes no user and the tab fetches it from there.
    m_control.currentUser = new QVTemplate::storage::CUser();
    m_control.currentUser->SetName("Linked");
    m_control.currentUser->SetPicFbid("4");
    tab->UpdateDataAfterConnectFB();
    EXPECT_EQ(TextOf(tab->GetMember("PlayerNameLabel")), "Linked");
    // The tab now holds the controller's very object and not the record it was opened with, so
    // later changes to that user are seen by both.
    EXPECT_EQ(tab->GetPlayer().get(), m_control.currentUser.get());
}

// ---- trophies ----

QVTemplate::ui::IProfilePopupControlHandler::TrophyList Trophies(const std::vector<std::pair<int, int>>& rows)
{
    // Each pair is a trophy's id and the size of its reward. The order of the pairs is kept, and
    // the texts follow the id: 2 becomes "Trophy 2" and "Do thing 2".
    QVTemplate::ui::IProfilePopupControlHandler::TrophyList list(
        new std::vector<Poco::SharedPtr<QVTemplate::storage::CTrophy>>());
    for (const auto& row : rows)
    {
        Poco::SharedPtr<QVTemplate::storage::CTrophy> trophy(new QVTemplate::storage::CTrophy());
        trophy->SetTid(row.first);
        trophy->SetName("Trophy " + std::to_string(row.first));
        trophy->SetDesc("Do thing " + std::to_string(row.first));
        trophy->GetMHourReward()->SetRewardQuantity(row.second);
        list->push_back(trophy);
    }
    return list;
}

// The row a grid cell holds.
template <class T = CPlayerProfileTrophyCellLayerAbstract> T* RowAt(engine::TableView* grid, unsigned index)
{
    // Gives null for a null grid, for an index the grid has no cell for, and for a cell whose
    // tagged child isn't of the type asked for, so callers assert before they look inside.
    engine::TableViewCell* cell = grid ? grid->cellAtIndex(index) : nullptr;
    return cell ? dynamic_cast<T*>(
                      cell->getChildByTag(QVTemplate::ui::CPlayerProfileGridTabLayer::kCellLayerTag))
                : nullptr;
}

TEST_F(ProfileTabs, TrophiesAreLitWhenEarnedAndDimmedOtherwiseInTheStaticOrder)
{
    // The ids are deliberately out of numeric order. A grid sorted by id or by what was earned
    // would put other trophies in the rows than the checks expect.
    m_control.trophies = Trophies({{2, 500}, {1, 0}, {3, 25}});
    auto* tab = CPlayerProfileTrophyLayerAbstract::MakeLayerWithData(Player(), &m_control);
    ASSERT_NE(tab, nullptr);
    tab->SetHandler(&m_popup);
    Scene()->addChild(tab);
    Frames(2);
    EXPECT_EQ(m_control.Count("GetUserTrophyList"), 1);
    EXPECT_EQ(tab->GetGridView(), nullptr) << "no grid before the earned list";
    EXPECT_FALSE(tab->GetOwnTab()->isEnabled());
    EXPECT_TRUE(tab->GetOwnTab()->isSelected());

    const std::string folder = "media/BJCommon/common";
    struct Row
    {
        std::vector<int> earned;
        std::vector<bool> lit; // per row, in the static order 2, 1, 3
    };
    // An empty earned list still builds the grid, with all three rows dimmed. In the last row the
    // earned ids come as 3, 1 while the grid keeps its order of 2, 1, 3, so its second and third
    // rows light up.
    const Row rows[] = {
        {{}, {false, false, false}},
        {{2, 99, 2}, {true, false, false}}, // unknown ids change nothing, a repeat counts once
        {{3, 1}, {false, true, true}},
    };
    engine::TableView* grid = nullptr;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.earned.size());
        tab->RefreshTrophyList(row.earned);
        Frames(1);
        // The grid first exists after the first list. It is remembered once, so that the later
        // rounds can prove it wasn't replaced.
        if (!grid)
            grid = tab->GetGridView();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(tab->GetGridView(), grid) << "later lists reload the same grid";
        for (unsigned i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            CPlayerProfileTrophyCellLayerAbstract* cell = RowAt(grid, i);
            ASSERT_NE(cell, nullptr);
            const int tid = (*m_control.trophies)[i]->GetTid();
            const bool lit = row.lit[i];
            EXPECT_EQ(Shown(cell->GetMember("NormalBgSprite")), lit);
            EXPECT_EQ(Shown(cell->GetMember("DimBgSprite")), !lit);
            // Trophy 2 uses "/trophy/2/2.png" when it is earned and "/trophy/2/2_dim.png" when it
            // isn't, both under the common folder.
            EXPECT_EQ(TextureOf(cell->GetMember("ItemSprite")), folder + "/trophy/" + std::to_string(tid) +
                                                                    "/" + std::to_string(tid) +
                                                                    (lit ? "" : "_dim") + ".png");
            EXPECT_EQ(TextureOf(cell->GetMember("ChipSprite")),
                      folder + (lit ? "/icon/small_clip.png" : "/icon/clip_icon.png"));
            const engine::Color3B name = cell->GetMember("TrophyNameLabel")->getColor();
            const engine::Color3B chips = cell->GetMember("ChipsDescLabel")->getColor();
            EXPECT_EQ(name, lit ? engine::Color3B(255, 255, 255) : engine::Color3B(78, 72, 68));
            EXPECT_EQ(chips, lit ? engine::Color3B(255, 214, 0) : engine::Color3B(137, 133, 130));
            EXPECT_EQ(TextOf(cell->GetMember("TrophyNameLabel")), "Trophy " + std::to_string(tid));
        }
    }
    // After the last round trophy 2 is dimmed, yet its reward is still written out: the amount
    // doesn't depend on having earned it. A reward of 0 is shown as well.
    EXPECT_EQ(TextOf(RowAt(grid, 0)->GetMember("ChipsDescLabel")), "+ 500");
    EXPECT_EQ(TextOf(RowAt(grid, 1)->GetMember("ChipsDescLabel")), "+ 0");
    EXPECT_EQ(engine::NodeFinder::allOf<engine::TableView>(tab).size(), 1u);
}

TEST_F(ProfileTabs, WithoutTrophiesNoGridIsBuiltButTheEarnedListIsKept)
{
    // The list exists but is empty, which is a different case from the controller having no list.
    m_control.trophies = Trophies({});
    auto* tab = CPlayerProfileTrophyLayerAbstract::MakeLayerWithData(Player(), &m_control);
    ASSERT_NE(tab, nullptr);
    Scene()->addChild(tab);
    Frames(1);
    tab->RefreshTrophyList({4, 5});
    EXPECT_EQ(tab->GetGridView(), nullptr);
    EXPECT_EQ(tab->GetEarned(), (std::vector<int>{4, 5}));
}

// ---- received gifts ----

QVTemplate::storage::CUserGiftListPtr Gifts(int count, int iid = 101)
{
    // All the gifts are of the same item. The senders differ by index: gift 0 comes from player
    // 1000, named "Sender 0", and so on.
    QVTemplate::storage::CUserGiftListPtr list(new QVTemplate::storage::CUserGiftList());
    for (int i = 0; i < count; ++i)
    {
        Poco::SharedPtr<QVTemplate::storage::CUserGift> gift(new QVTemplate::storage::CUserGift());
        gift->SetIid(iid);
        gift->SetFrmPid(1000 + i);
        gift->SetFrmName("Sender " + std::to_string(i));
        list->push_back(gift);
    }
    return list;
}

CPlayerProfileGiftsLayerAbstract::ItemMapPtr Items()
{
    CPlayerProfileGiftsLayerAbstract::ItemMapPtr items(
        new std::map<int, Poco::SharedPtr<QVTemplate::storage::CItem>>());
    // Only item 101 is known here, so a gift with any other item id is one the tab can't look up.
    Poco::SharedPtr<QVTemplate::storage::CItem> rose(new QVTemplate::storage::CItem());
    rose->SetIid(101);
    rose->SetName("Rose");
    (*items)[101] = rose;
    return items;
}

TEST_F(ProfileTabs, ReceivedGiftsFillAGridTwoToALineAndAnEmptiedListShowsNoRows)
{
    auto* tab = CPlayerProfileGiftsLayerAbstract::MakeLayerWithData(Player(), &m_control);
    ASSERT_NE(tab, nullptr);
    tab->SetHandler(&m_popup);
    Scene()->addChild(tab);
    Frames(2);
    EXPECT_EQ(m_control.Count("GetUserGiftList"), 1);

    // An empty first list must not create a grid. Later in this test an empty list meets a grid
    // that already exists, and there the grid stays.
    tab->RefreshGiftsList(Gifts(0), Items());
    EXPECT_EQ(tab->GetGridView(), nullptr) << "no gifts, no grid";

    tab->RefreshGiftsList(Gifts(10), Items());
    engine::TableView* grid = tab->GetGridView();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getColumns(), 2u) << "a row is half the list's width";
    EXPECT_EQ(grid->getContainerSize().height, 5 * 130.0f) << "ten gifts on five lines";
    auto* first = RowAt<QVTemplate::ui::CPlayerProfileGiftsCellLayerAbstract>(grid, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSenderNameLabel()->getString(), "Sender 0");
    EXPECT_EQ(first->GetGiftsNameLabel()->getString(), "Rose");
    EXPECT_EQ(TextureOf(first->GetGiftPicSprite()), "media/BJCommon/common/gift/101/101_1.png");
    EXPECT_EQ(grid->cellAtIndex(1)->getPosition().y, grid->cellAtIndex(0)->getPosition().y)
        << "side by side, filled from the top";

    // Fourteen gifts make seven lines of 130, so the same grid grows from 650 to 910 in height.
    tab->RefreshGiftsList(Gifts(14), Items());
    EXPECT_EQ(tab->GetGridView(), grid);
    EXPECT_EQ(grid->getContainerSize().height, 7 * 130.0f);

    // Emptied after a fill: the grid must not ask for rows the list no longer has.
    tab->RefreshGiftsList(Gifts(0), Items());
    // The frames give the grid the chance to lay itself out with the emptied list before its cells
    // are counted.
    Frames(2);
    EXPECT_EQ(tab->GetGridView(), grid);
    EXPECT_TRUE(grid->getCellsInUse().empty());
    EXPECT_EQ(tab->numberOfCellsInTableView(grid), 0u);
}

TEST_F(ProfileTabs, AGiftRowOpensItsSendersProfileAndAnUnknownItemStillGetsARow)
{
    auto* tab = CPlayerProfileGiftsLayerAbstract::MakeLayerWithData(Player(), &m_control);
    ASSERT_NE(tab, nullptr);
    tab->SetHandler(&m_popup);
    Scene()->addChild(tab);
    Frames(2);
    // Item 42 isn't in the map from Items(), so all three rows have an item without a name.
    QVTemplate::storage::CUserGiftListPtr gifts = Gifts(3, 42);
    (*gifts)[2]->SetFrmPid((1LL << 40) + 2);
    tab->RefreshGiftsList(gifts, Items());
    engine::TableView* grid = tab->GetGridView();
    ASSERT_NE(grid, nullptr);
    auto* unknown = RowAt<QVTemplate::ui::CPlayerProfileGiftsCellLayerAbstract>(grid, 0);
    ASSERT_NE(unknown, nullptr);
    // The row is still built: the name stays empty, while the picture's path needs only the item's
    // id.
    EXPECT_EQ(unknown->GetGiftsNameLabel()->getString(), "");
    EXPECT_EQ(unknown->GiftImagePath(42), "media/BJCommon/common/gift/42/42_1.png");

    // The touch is handed straight to the tab instead of being tapped on screen. The third
    // sender's id needs more than 32 bits; cut short it would arrive as 2, so the comparison
    // proves it is passed on whole.
    tab->tableCellTouched(grid, grid->cellAtIndex(2));
    EXPECT_EQ(m_control.pids, std::vector<unsigned long long>{(1ULL << 40) + 2});

    ASSERT_TRUE(TapNamed("SendGiftButton"));
    EXPECT_EQ(m_control.Count("GiveGifts"), 1);
    ASSERT_TRUE(TapNamed("TrophyTabButton"));
    // The fake popup records the switch to the trophies without taking this tab off the stage, so
    // its close button can still be pressed.
    ASSERT_TRUE(TapNamed("CloseButton"));
    EXPECT_EQ(m_popup.tabs, std::vector<int>{3});
    EXPECT_EQ(m_popup.closed, 1);
}

} // namespace
