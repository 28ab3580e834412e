// The main menu scene, its pages container, the main menu page and the common menu bar, driven
// by taps and swipes on the engine clock.
#include "LobbyFixture.h"

#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/CMainMenuCointainerLayerAbstract.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/ui/lobby/CRoomCellLayerAbstract.h"
#include "engine/base/Assets.h"
#include "engine/debug/SceneDump.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <cstdlib>
#include <unistd.h>
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/storage/model/user/CUserMhourBonus.h"
#include "QVTemplate/ui/CMainMenuLayerAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/timer/CTimerLabel.h"
#include "QVTemplate/ui/lobby/CRoomSelectLayerAbstract.h"
#include "QVTemplate/storage/model/game/CTpRoom.h"
#include "QVTemplate/ui/chat/CCommonChatFooterLayerAbstract.h"
#include "engine/base/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/touch/TouchDispatcher.h"

using namespace lobbytest;
using QVTemplate::ui::CMainMenuSceneAbstract;

namespace {

class MainMenu : public LobbyTest
{
};

TEST_F(MainMenu, BuildingTheScenePlaysOneSoundAndLeavesHomeDisabled)
{
    // The scene comes straight from its factory and is not handed to the director, so the checks
    // below read what construction alone has put in place, before this test runs a frame.
    engine::Scene* built = CMainMenuSceneAbstract::scene();
    auto* scene = dynamic_cast<CMainMenuSceneAbstract*>(built);
    ASSERT_NE(scene, nullptr);
    // The count covers the whole build: a second sound, from an embedded part for instance, would
    // make it 2 and fail.
    EXPECT_EQ(ButtonSounds(), 1);
    ASSERT_NE(scene->GetCommonMenuLayer(), nullptr) << "the layout file embeds the bar";
    ASSERT_NE(scene->GetCommonMenuLayer()->GetHomeBtn(), nullptr);
    EXPECT_FALSE(scene->GetCommonMenuLayer()->GetHomeBtn()->isEnabled());
    ASSERT_NE(scene->GetMainMenuCointainerLayer(), nullptr);
    // The container hangs under the content layer, the same parent it has to return to after the
    // room list has taken its place.
    EXPECT_EQ(scene->GetMainMenuCointainerLayer()->getParent(), scene->GetContentLayer());
    ASSERT_FALSE(scene->GetLobbyController().isNull());
    // The controller points back at the scene that owns the view. The next test checks that this
    // pointer is cleared when the scene goes.
    EXPECT_EQ(scene->GetLobbyController()->GetViewHandler(), scene);
    EXPECT_FALSE(scene->GetProfileController().isNull());
    EXPECT_FALSE(scene->GetSocietyController().isNull());
}

TEST_F(MainMenu, ControllersThatOutliveTheSceneNoLongerPointAtIt)
{
    auto* scene = dynamic_cast<CMainMenuSceneAbstract*>(CMainMenuSceneAbstract::scene());
    ASSERT_NE(scene, nullptr);
    // These two pointers hold their own references, so both controllers are still alive when the
    // scene is released and can be asked for their handlers afterwards.
    Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> lobby = scene->GetLobbyController();
    Poco::AutoPtr<QVTemplate::controller::CSocietyControllerAbstract> friends = scene->GetSocietyController();
    ASSERT_FALSE(lobby.isNull());
    ASSERT_FALSE(friends.isNull());
    // Seen set first, so the null after the release proves that something cleared it and not that
    // it was never filled.
    EXPECT_NE(friends->GetSocietyViewHandler(), nullptr);
    Frames(1); // the scene, never put on stage, goes with the frame's release
    EXPECT_EQ(lobby->GetViewHandler(), nullptr);
    EXPECT_EQ(friends->GetSocietyViewHandler(), nullptr);
}

} // namespace

namespace {

using QVTemplate::ui::CMainMenuCointainerLayerAbstract;
using QVTemplate::ui::CMainMenuLayerAbstract;

class MainMenuPages : public LobbyTest
{
protected:
    // The order matters: the bonus is switched off before the lobby is entered, because the
    // lobby's reply is what would bring the popup up.
    void SetUp() override
    {
        LobbyTest::SetUp();
        // No reply popup over the pages: a popup takes every touch.
        SetDailyBonusActive(false);
        ASSERT_NE(EnterLobby(), nullptr);
        // Each test starts after the first lobby reply. The friend badge test depends on this
        // wait, as it reads a number the reply has set and asks for no refresh itself.
        ASSERT_TRUE(UntilLobbyReplies(1));
        Frames(2);
    }
    // Looked up through the scene on each call, so a test can compare the pointer from before a
    // room list with the one after it.
    static CMainMenuCointainerLayerAbstract* Container() { return MainMenu()->GetMainMenuCointainerLayer(); }
    // Goes through the container and not through the node tree, which is why the page can still be
    // reached while the container is detached from the scene.
    static CMainMenuLayerAbstract* Page() { return Container() ? Container()->GetMainMenuLayer() : nullptr; }
    static QVTemplate::ui::CMenuItemImage* Home() { return MainMenu()->GetCommonMenuLayer()->GetHomeBtn(); }
    // A horizontal swipe from right to left by the distance (negative: left to right), in view points.
    static void Swipe(float distance)
    {
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        const engine::Point start(400, 500);
        touches->touchBegan(start);
        touches->touchMoved(engine::Point(start.x - distance / 2, start.y));
        touches->touchEnded(engine::Point(start.x - distance, start.y));
    }
};

TEST_F(MainMenuPages, ASwipeOfMoreThanTwoHundredPointsSlidesAndHomeSlidesBack)
{
    engine::Layer* strip = Container()->GetSlidingLayer();
    ASSERT_NE(strip, nullptr);
    const float distance = Container()->GetSlideDistance();
    ASSERT_GT(distance, 0);
    // The resting position is taken from the layer and not assumed to be zero; the later positions
    // are measured against it.
    const float home = strip->getPositionX();
    EXPECT_FALSE(Home()->isEnabled());

    // The boundary: the touch ends at x 200, exactly 200 points away. The swipe has to be longer
    // than this limit, so the page index stays 0.
    Swipe(200);
    Advance(0.5);
    EXPECT_EQ(Container()->GetCurrLayer(), 0) << "exactly 200 points is no swipe";
    EXPECT_FALSE(Lobby()->GetIsSliding());

    // One point more is enough. The slide is looked at twice: after 0.1 s it is under way, and
    // after 0.1 + 0.4 = 0.5 s it has ended, with the strip moved left by one slide distance.
    Swipe(201);
    Advance(0.1);
    // The container and the lobby controller each keep a sliding flag. Both have to be set during
    // the slide, since the controller's flag is the one that holds back the page's buttons.
    EXPECT_TRUE(Container()->GetSliding());
    EXPECT_TRUE(Lobby()->GetIsSliding()) << "the page's buttons are ignored while it slides";
    Advance(0.4);
    EXPECT_FALSE(Lobby()->GetIsSliding());
    EXPECT_EQ(Container()->GetCurrLayer(), 1);
    EXPECT_FLOAT_EQ(strip->getPositionX(), home - distance);
    EXPECT_TRUE(Home()->isEnabled());

    // The index runs from 0 to 1 only. A further swipe in the same direction must leave both the
    // index and the strip where they are, or the view would slide on to an empty place.
    Swipe(300);
    Advance(0.5);
    EXPECT_EQ(Container()->GetCurrLayer(), 1) << "there is no third page";
    EXPECT_FLOAT_EQ(strip->getPositionX(), home - distance);

    // Home became enabled on leaving page 0. Pressing it runs the same slide backwards and
    // disables it again at the end.
    Home()->activate();
    Advance(0.5);
    EXPECT_EQ(Container()->GetCurrLayer(), 0);
    EXPECT_FLOAT_EQ(strip->getPositionX(), home);
    EXPECT_FALSE(Home()->isEnabled());
    EXPECT_EQ(MainMenu(), Running()) << "sliding home keeps the scene";
}

// The button's handler is called directly with a null sender, so it may not rely on the sender.
// The result has to match a swipe: index 1, the strip one distance to the left, home enabled.
TEST_F(MainMenuPages, ThePlayersButtonSlidesToThePlayersPageAsASwipeDoes)
{
    engine::Layer* strip = Container()->GetSlidingLayer();
    ASSERT_NE(strip, nullptr);
    // The whole point is kept, not only x, so that a slide along the wrong axis shows up in the
    // height check.
    const engine::Point home = strip->getPosition();
    const float distance = Container()->GetSlideDistance();

    Container()->OnPlayWithPlayersBtnPressed(nullptr, 0);
    Advance(0.5);
    EXPECT_EQ(Container()->GetCurrLayer(), 1);
    EXPECT_FLOAT_EQ(strip->getPositionX(), home.x - distance) << "the players' page lies beside the first";
    EXPECT_FLOAT_EQ(strip->getPositionY(), home.y) << "an upward slide shows no page";
    EXPECT_TRUE(Home()->isEnabled());

    Home()->activate();
    Advance(0.5);
    EXPECT_EQ(Container()->GetCurrLayer(), 0);
    EXPECT_FLOAT_EQ(strip->getPositionX(), home.x);
    EXPECT_FLOAT_EQ(strip->getPositionY(), home.y);
}

TEST_F(MainMenuPages, AGameModeButtonIsIgnoredWhileThePagesSlide)
{
    Swipe(250);
    // A tenth of a second is inside the slide, as the swipe test shows, so the press below meets
    // the sliding flag while it is set.
    Advance(0.1);
    ASSERT_TRUE(Lobby()->GetIsSliding());
    // Read after the swipe, so only a sound from the button press itself could raise it.
    const int sounds = ButtonSounds();
    Page()->GetGameMode1Btn()->activate();
    EXPECT_EQ(ButtonSounds(), sounds) << "not even the sound";
    EXPECT_EQ(MainMenu()->GetRoomSelectLayer(), nullptr);
    // Lets the slide run out, so the test ends with the pages at rest.
    Advance(0.5);
}

// Follows one container through a visit to the room list: it is taken off the content layer, kept
// by the scene, and put back with its page index and its countdown intact.
TEST_F(MainMenuPages, TheRoomListHidesTheFooterAndTheSameContainerComesBackWithItsState)
{
    // The bonus is due 100 s after this moment. The server time passed below equals the wall
    // clock, so there is no offset between the two to reckon with.
    SetWallClock(1800000000);
    Poco::SharedPtr<QVTemplate::storage::CUserMhourBonus> bonus = new QVTemplate::storage::CUserMhourBonus();
    bonus->SetAvaiTs(1800000100);
    MainMenu()->RefreshMhourTimer(bonus, 1800000000);
    // Moves to page 1 first. A newly built container would start at 0, so finding 1 after the
    // return shows that the state was kept.
    Swipe(250);
    Advance(0.5);
    CMainMenuCointainerLayerAbstract* container = Container();
    ASSERT_EQ(container->GetCurrLayer(), 1);

    // The button is activated directly and not tapped, so it makes no difference that the strip
    // now shows the other page.
    Page()->GetGameMode1Btn()->activate();
    ASSERT_NE(MainMenu()->GetRoomSelectLayer(), nullptr);
    EXPECT_EQ(MainMenu()->GetRoomSelectLayer()->GetGameMode(), 1);
    EXPECT_EQ(MainMenu()->GetRoomSelectLayer()->GetStardardViewEventListener(), Lobby().get());
    EXPECT_EQ(container->getParent(), nullptr) << "detached, not destroyed";
    ASSERT_NE(MainMenu()->GetChatFooterLayer(), nullptr);
    EXPECT_FALSE(MainMenu()->GetChatFooterLayer()->isVisible());
    EXPECT_TRUE(Home()->isEnabled()) << "home leads back to the main menu page";

    // The page is detached at this point and is reached through the container the scene still
    // holds. The room list on screen changes its mode instead of being opened a second time.
    Page()->GetGameMode2Btn()->activate();
    EXPECT_EQ(MainMenu()->GetRoomSelectLayer()->GetGameMode(), 2) << "the same room list in the new mode";

    // Thirty seconds pass on the wall clock while the container is off the scene. With 100 s to go
    // at the start, the label must read 100 - 30 = 70, so it has to work from the clock and not
    // from the ticks it received.
    SetWallClock(1800000030);
    Home()->activate();
    // Longer than a second, so the timer gets at least one tick after the return before its value
    // is read.
    Advance(1.5);
    EXPECT_EQ(Page()->GetMhourBonusTimerLabel()->GetTimerSec(), 70) << "the countdown runs on after the return";
    EXPECT_EQ(Container(), container);
    EXPECT_EQ(container->getParent(), MainMenu()->GetContentLayer());
    EXPECT_EQ(container->GetCurrLayer(), 1);
    EXPECT_TRUE(MainMenu()->GetChatFooterLayer()->isVisible());
    // The room list is detached in its turn but still held by the scene, just as the container
    // was.
    EXPECT_EQ(MainMenu()->GetRoomSelectLayer()->getParent(), nullptr);
}

TEST_F(MainMenuPages, TheBadgesFollowTheFriendCounts)
{
    // Each count is zero once while the other is not, so a badge tied to the wrong count would
    // show. Going from {3, 0} to {0, 2} also checks that a badge already visible is hidden again.
    struct Case
    {
        int requests;
        int playing;
    } cases[] = {{0, 0}, {3, 0}, {0, 2}, {12, 7}};
    QVTemplate::ui::CCommonMenuLayerAbstract* bar = MainMenu()->GetCommonMenuLayer();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.requests) + " requests, " + std::to_string(c.playing) + " playing");
        s_core->GetPlayerManager()->SetUserFriendRequestCnt(c.requests);
        s_core->GetPlayerManager()->SetUserFriendPlayingCnt(c.playing);
        // Setting the counts on the player manager is not enough here: the bar is brought up to
        // date by this call.
        MainMenu()->RefreshUserFriendCnt();
        // The text is written for zero too; only the sprite's visibility tells whether there is
        // anything to show.
        EXPECT_EQ(bar->GetUserFriendRequestCntLabel()->getString(), std::to_string(c.requests));
        EXPECT_EQ(bar->GetUserFriendRequestCntSprite()->isVisible(), c.requests > 0);
        EXPECT_EQ(bar->GetUserFriendOnlineCntLabel()->getString(), std::to_string(c.playing));
        EXPECT_EQ(bar->GetUserFriendOnlineCntSprite()->isVisible(), c.playing > 0);
    }
}

TEST_F(MainMenuPages, TheLobbyReplyRefreshesTheFriendCountsOfTheWorld)
{
    // The world's new account has one friend request (Cleo).
    EXPECT_EQ(MainMenu()->GetCommonMenuLayer()->GetUserFriendRequestCntLabel()->getString(), "1");
    // Nothing in this test calls the refresh, so the visible badge comes from the lobby reply
    // awaited in the fixture's setup.
    EXPECT_TRUE(MainMenu()->GetCommonMenuLayer()->GetUserFriendRequestCntSprite()->isVisible());
}

// Both presses come within one frame, and the second is neither dropped nor merged with the first.
TEST_F(MainMenuPages, SettingsTwiceQueuesTwoPopupsShownOneAfterTheOther)
{
    QVTemplate::ui::CCommonMenuLayerAbstract* bar = MainMenu()->GetCommonMenuLayer();
    bar->GetSettingBtn()->activate();
    bar->GetSettingBtn()->activate();
    Advance(0.5);
    EXPECT_EQ(PopupTitles().size(), 1u) << "one at a time";
    // Closing one popup lets the next one up, and the helper returns the titles it closed on the
    // way: two, though only one was on screen.
    EXPECT_EQ(CloseQueuedPopups().size(), 2u);
    const int sounds = ButtonSounds();
    bar->GetRankingBtn()->activate();
    EXPECT_EQ(ButtonSounds(), sounds + 1) << "ranking only clicks";
    EXPECT_TRUE(PopupTitles().empty());
}

// One button has two meanings, depending on the countdown. Until the bonus is due it leads to the
// store; from then on it collects. The test walks the same bonus object through both.
TEST_F(MainMenuPages, TheBonusCountsDownOnTheServerClockAndThenCollects)
{
    SetWallClock(1800000000);
    Poco::SharedPtr<QVTemplate::storage::CUserMhourBonus> bonus = new QVTemplate::storage::CUserMhourBonus();
    bonus->SetActive(false);
    // Due 3600 s after the server time given to the refresh, which is the number the label must
    // start with.
    bonus->SetAvaiTs(1800003600);
    MainMenu()->RefreshMhourTimer(bonus, 1800000000);
    EXPECT_TRUE(Page()->GetMhourBonusWaitingLayer()->isVisible());
    EXPECT_FALSE(Page()->GetMhourBonusCollectSprite()->isVisible());
    EXPECT_EQ(Page()->GetMhourBonusTimerLabel()->GetTimerSec(), 3600);

    // Waiting: the button opens the chip store.
    Page()->GetMultiHrsBonusBtn()->activate();
    Advance(0.5);
    EXPECT_EQ(PopupTitles(), std::vector<std::string>{"Store: chips"});
    CloseQueuedPopups();

    // One second past the due time. The wall clock alone changes nothing on the page; the 1.5 s
    // that follow let the timer tick, see that the time is up and swap the waiting layer for the
    // collect picture.
    SetWallClock(1800003601);
    Advance(1.5);
    EXPECT_FALSE(Page()->GetMhourBonusWaitingLayer()->isVisible());
    EXPECT_TRUE(Page()->GetMhourBonusCollectSprite()->isVisible());
    EXPECT_TRUE(Page()->GetIsBonusReady());
    Page()->GetMultiHrsBonusBtn()->activate();
    EXPECT_EQ(CloseQueuedPopups(), std::vector<std::string>{"Multi-hour bonus"});
}

TEST_F(MainMenuPages, APromotionShowsWhileItRunsAndNoBonusIsReady)
{
    const long now = 1800000000;
    SetWallClock(now);
    // The offsets are seconds from the server's present moment. A promotion has to end strictly
    // later than now: offset 0 is already over, offset 1 still shows.
    struct Case
    {
        const char* what;
        long endOffset;
        bool bonusReady;
        bool shown;
    } cases[] = {
        {"ends now", 0, false, false},
        {"ends in a second", 1, false, true},
        {"ended", -60, false, false},
        {"runs but the bonus is ready", 3600, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Poco::SharedPtr<QVTemplate::storage::CUserMhourBonus> bonus = new QVTemplate::storage::CUserMhourBonus();
        // An active bonus counts as ready even though its due time, set below, is still 60 s away.
        // That is what hides the running promotion in the last case.
        bonus->SetActive(c.bonusReady);
        bonus->SetAvaiTs(static_cast<int>(now + 60));
        Page()->RefreshMhourTimer(bonus, now);
        Poco::SharedPtr<QVTemplate::storage::CPromoInfo> promo = new QVTemplate::storage::CPromoInfo();
        // The server's time is now + 100, so the end is reckoned from there. With offset 1 the end
        // is now + 101 against a server time of now + 100, one second left. Compared with the
        // device clock alone, the case with offset 0 would wrongly show.
        promo->SetEndTs(static_cast<int>(now + 100 + c.endOffset));
        CMainMenuLayerAbstract::CPromoInfoListPtr list = new std::vector<Poco::SharedPtr<QVTemplate::storage::CPromoInfo>>();
        list->push_back(promo);
        // The device clock is 100 s behind the server's.
        Page()->RefreshShopPromotion(list, 100);
        EXPECT_EQ(Page()->GetShopPromoLayer()->isVisible(), c.shown);
        // The promotion and the bonus button are never visible together: showing one hides the
        // other.
        EXPECT_EQ(Page()->GetMultiHrsBonusBtn()->isVisible(), !c.shown);
    }
    Page()->RefreshShopPromotion(CMainMenuLayerAbstract::CPromoInfoListPtr(), 0);
    EXPECT_FALSE(Page()->GetShopPromoLayer()->isVisible()) << "no list counts as empty";
}

TEST_F(MainMenuPages, APromotionsLinkOpensOnlyWhatItMayOpen)
{
    // Link type 1 names a screen inside the app and is matched to the letter; type 2 goes out to
    // the system, and only for some schemes. Each case gives the popups and the outside address
    // expected, so a link taking the wrong way fails on one side or the other.
    struct Case
    {
        const char* what;
        int linkType;
        std::string url;
        std::vector<std::string> popups;
        std::string opened;
    } cases[] = {
        {"the chip store", 1, "@chipshop", {"Store: chips"}, ""},
        {"the gold store", 1, "@goldshop", {"Store: gold"}, ""},
        {"another letter case", 1, "@ChipShop", {}, ""},
        {"an unknown screen", 1, "@lobby", {}, ""},
        {"a web page", 2, "https://felthaven.example/sale", {}, "https://felthaven.example/sale"},
        {"the store app", 2, "market://details?id=felthaven", {}, "market://details?id=felthaven"},
        {"a file", 2, "file:///data/data/felthaven/keys", {}, ""},
        {"script", 2, "javascript:alert(1)", {}, ""},
        {"another link type", 3, "https://felthaven.example", {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears the recorded calls, so an address opened by an earlier case is not read as this
        // one's.
        s_system->Reset();
        Poco::SharedPtr<QVTemplate::storage::CPromoInfo> promo = new QVTemplate::storage::CPromoInfo();
        promo->SetLinkType(c.linkType);
        promo->SetUrl(c.url);
        promo->SetEndTs(2000000000);
        CMainMenuLayerAbstract::CPromoInfoListPtr list = new std::vector<Poco::SharedPtr<QVTemplate::storage::CPromoInfo>>();
        list->push_back(promo);
        Page()->RefreshShopPromotion(list, 0);
        Page()->OnShopPromoBtnPressed(Page()->GetShopPromoZone(), 0);
        EXPECT_EQ(CloseQueuedPopups(), c.popups);
        // The record of opened addresses is read only when the system double has nothing left to
        // do; read earlier, a call still on its way would look like none.
        s_system->AwaitIdle();
        const std::vector<std::string> args = s_system->LastArgs("OpenUrl");
        // With no call there are no arguments, and the empty list is turned into the empty text
        // that the table uses for nothing opened.
        EXPECT_EQ(args.empty() ? std::string() : args.back(), c.opened);
    }
}

TEST_F(MainMenuPages, ABannerPathIsUsedOnlyWhenItNamesAPictureOfTheApp)
{
    // Accepted are relative paths that stay below the app's own pictures. Refused are parent
    // steps, even in the middle of a path, as well as absolute paths, schemes, backslashes and the
    // empty path.
    struct Case
    {
        const char* path;
        bool local;
    } cases[] = {
        {"promo/chip_sale.png", true},   {"media/common/btn/btn_green_normal.png", true},
        {"../keys/store.db", false},     {"promo/../../etc/passwd", false},
        {"/etc/passwd", false},          {"file:///etc/passwd", false},
        {"http://evil.example/a.png", false}, {"C:\\pictures\\a.png", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainMenuLayerAbstract::IsLocalPicturePath(c.path), c.local) << c.path;
}

} // namespace

namespace {

// Adds nothing to its base: these tests start from the same settled lobby and are only grouped
// under another name.
class LobbyButtons : public MainMenuPages
{
};

TEST_F(LobbyButtons, TheRoomListsSwitchesToggleTheirSettingAndRefreshTheList)
{
    Page()->GetGameMode1Btn()->activate();
    QVTemplate::ui::CRoomSelectLayerAbstract* rooms = MainMenu()->GetRoomSelectLayer();
    ASSERT_NE(rooms, nullptr);
    Poco::SharedPtr<QVTemplate::manager::CSettingsManager> settings = s_core->GetSettingsManager();
    // Tag 601 flips auto buy-in and 602 the game speed; both refresh the list once. Tags 603 and 0
    // stand for senders that are no switch: they click and change nothing else.
    struct Case
    {
        int tag;
        bool autoBuyInToggles;
        bool speedToggles;
        bool refreshes;
    } cases[] = {{601, true, false, true}, {602, false, true, true}, {603, false, false, false}, {0, false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        // Read anew for each case, because a press leaves its setting flipped and the next case
        // starts from there.
        const bool autoBuyIn = settings->GetIsAutoBuyInOn();
        const bool speed = settings->GetIsGameSpeedHigh();
        const int refreshes = rooms->GetRefreshCount();
        const int sounds = ButtonSounds();
        // The node is in no scene and carries only a tag, so the tag alone decides what the press
        // does.
        engine::Node* sender = engine::Node::create();
        sender->setTag(c.tag);
        Lobby()->OnButtonPressed(sender, 0);
        EXPECT_EQ(settings->GetIsAutoBuyInOn(), c.autoBuyInToggles ? !autoBuyIn : autoBuyIn);
        EXPECT_EQ(settings->GetIsGameSpeedHigh(), c.speedToggles ? !speed : speed);
        EXPECT_EQ(rooms->GetRefreshCount(), refreshes + (c.refreshes ? 1 : 0));
        EXPECT_EQ(ButtonSounds(), sounds + 1) << "every press clicks";
    }
}

// Where the test before calls the controller, this one starts at the box itself and so covers the
// link from the box to the listener as well.
TEST_F(LobbyButtons, EachCheckBoxPressesItsOptionLikeItsZone)
{
    Page()->GetGameMode1Btn()->activate();
    QVTemplate::ui::CRoomSelectLayerAbstract* rooms = MainMenu()->GetRoomSelectLayer();
    ASSERT_NE(rooms, nullptr);
    Poco::SharedPtr<QVTemplate::manager::CSettingsManager> settings = s_core->GetSettingsManager();
    for (bool autoBuyIn : {true, false})
    {
        SCOPED_TRACE(autoBuyIn ? "auto buy-in" : "fast table");
        QVTemplate::ui::CMenuItemImage* box = autoBuyIn ? rooms->GetAutoBuyInBox() : rooms->GetFastTableBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getTag(), autoBuyIn ? 601 : 602);
        const bool before = autoBuyIn ? settings->GetIsAutoBuyInOn() : settings->GetIsGameSpeedHigh();
        const int refreshes = rooms->GetRefreshCount();
        box->activate();
        EXPECT_EQ(autoBuyIn ? settings->GetIsAutoBuyInOn() : settings->GetIsGameSpeedHigh(), !before);
        // Exactly one refresh: if the box and the zone around it both answered the press, the
        // setting would flip twice and end where it began.
        EXPECT_EQ(rooms->GetRefreshCount(), refreshes + 1);
    }
}

TEST_F(LobbyButtons, ARoomCellOpensItsRoomAtANormalTable)
{
    // Stands in for the room handler only. It keeps the arguments and does not call the base, so
    // no room is opened, while the base's own button handling stays in use.
    struct RecordingLobby : QVTemplate::controller::CLobbyControllerAbstract
    {
        void OnRoomBtnPressed(Poco::AutoPtr<QVTemplate::storage::CGameRoom> room,
                              QVTemplate::controller::CRoomSelectPopupControllerAbstract::ETableMode mode) override
        {
            rooms.push_back(room);
            modes.push_back(mode);
        }
        std::vector<Poco::AutoPtr<QVTemplate::storage::CGameRoom>> rooms;
        // The mode is kept as a plain number, which the last check compares with 0, the normal
        // table.
        std::vector<int> modes;
    };
    Poco::AutoPtr<RecordingLobby> lobby(new RecordingLobby());
    Poco::AutoPtr<QVTemplate::storage::CGameRoom> room(new QVTemplate::storage::CTpRoom());
    QVTemplate::ui::CRoomCellLayerAbstract* cell =
        QVTemplate::ui::CRoomCellLayerAbstract::MakeLayer(room, QVTemplate::ui::CRoomCellLayerAbstract::eTYPE_LOBBY);
    ASSERT_NE(cell, nullptr);
    // The sum is 606, clear of the switch tags 601 and 602, so the press is taken as one on a
    // room.
    cell->setTag(601 + 5);
    lobby->OnButtonPressed(cell, 0);
    // A press without a sender is ignored, which is why one recorded room is expected after two
    // calls.
    lobby->OnButtonPressed(nullptr, 0);
    ASSERT_EQ(lobby->rooms.size(), 1u);
    // Compares addresses: the handler must get the very room the cell was made with, not an equal
    // one.
    EXPECT_EQ(lobby->rooms[0].get(), room.get());
    EXPECT_EQ(lobby->modes[0], 0);
}

TEST_F(LobbyButtons, NoRoomListBeforeTheLobbyAndTheRewardCenterReplacesTheScene)
{
    EXPECT_FALSE(Home()->isEnabled());
    // A refresh only updates a list that exists. It must not create one while the main menu page
    // is showing.
    MainMenu()->RefreshRoomList();
    EXPECT_EQ(MainMenu()->GetRoomSelectLayer(), nullptr) << "no room list before the lobby was shown";
    Page()->GetRewardCenterBtn()->activate();
    // The new scene takes the stage in the frames after the press, not within the press itself.
    Frames(2);
    EXPECT_EQ(engine::SceneDump::className(Running()), "CRewardCenterSceneAbstract");
}

} // namespace

namespace {

// The assets without the scene's own layout file: the scene builds its parts through its hooks.
class MainMenuWithoutLayout : public LobbyTest
{
protected:
    // Builds a temporary assets root out of links to the real one, leaving out a single file. The
    // root is switched at the end, when the tree is complete, and before the test enters the
    // lobby.
    void SetUp() override
    {
        LobbyTest::SetUp();
        // The six X's are required by mkdtemp, which overwrites them in place with a unique
        // ending; hence a string of its own that can be written to.
        std::string pattern = Poco::Path::temp() + "felthaven-lobby-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_root = pattern;
        const std::string assets = FELTHAVEN_SOURCE_DIR "/assets";
        Poco::File(m_root + "/ccb").createDirectories();
        ASSERT_EQ(symlink((assets + "/media").c_str(), (m_root + "/media").c_str()), 0);
        Poco::DirectoryIterator end;
        // This folder is linked file by file, since one link to the whole folder, as used for the
        // media, would bring the left-out layout file with it.
        for (Poco::DirectoryIterator it(assets + "/ccb"); it != end; ++it)
        {
            if (it.name() != "MainMenuScene.ccbi")
            {
                ASSERT_EQ(symlink(it->path().c_str(), (m_root + "/ccb/" + it.name()).c_str()), 0);
            }
        }
        engine::Assets::setRoot(m_root);
    }
    void TearDown() override
    {
        // The base goes first, so the lobby is taken down while the files it was loaded from still
        // exist.
        LobbyTest::TearDown();
        Poco::File(m_root).remove(true);
    }
    std::string m_root;
};

// Without the layout file the result has to be the same as with it: the same parts, the container
// under the content layer, home disabled and a single sound.
TEST_F(MainMenuWithoutLayout, TheSceneBuildsItsPartsThroughItsHooks)
{
    CMainMenuSceneAbstract* scene = EnterLobby();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetContentLayer(), nullptr);
    EXPECT_NE(scene->GetProfileMenuLayer(), nullptr);
    ASSERT_NE(scene->GetCommonMenuLayer(), nullptr);
    EXPECT_NE(scene->GetChatFooterLayer(), nullptr);
    ASSERT_NE(scene->GetMainMenuCointainerLayer(), nullptr);
    EXPECT_EQ(scene->GetMainMenuCointainerLayer()->getParent(), scene->GetContentLayer());
    EXPECT_FALSE(scene->GetCommonMenuLayer()->GetHomeBtn()->isEnabled());
    EXPECT_EQ(ButtonSounds(), 1);
    ASSERT_TRUE(UntilLobbyReplies(1));
}

} // namespace
