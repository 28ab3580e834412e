/*
 * Tests the five seats and the table plate of the in-game view as they come out of the layout. The
 * fixture fills the game info with a room and the user's id, initialises the view and hands it to
 * the controller; Show then puts it on the running scene, which is when the seat timers are made
 * and the plate is filled. Tests feed players in through the view, which passes each to the seat
 * named by its position, and read the result from the layers. Profile taps and run-out timers end
 * up in the recording controller. The last tests cover the masking of profile pictures.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/invite/CInviteFriendToJoinGamePopupAbstract.h"
#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/storage/CBJTable.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/ui/layer/CBJTableLayer.h"
#include "blackjack/ui/widget/CBJProfilePicSprite.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"

#include <string>
#include <vector>

namespace
{

using namespace blackjack::ui;

// Replaces the profile popup and the time-out handling with lists of player ids, so tests can see
// who was reported and how often.
class SeatsController : public CBJInGameViewController
{
public:
    SeatsController() = default;
    void ShowProfilePopup(const long long& pid) override { profiles.push_back(pid); }
    void OnProgressTimerEnds(PlayerPtr player) override { timeouts.push_back(player->GetPlayerId()); }
    std::vector<long long> profiles;
    std::vector<long long> timeouts;
};

class SeatLayersTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
        // The same object as controller, kept under its own type so the lists can be read. This
        // raw pointer owns nothing; controller holds the reference.
        recording = new SeatsController();
        controller = CBJInGameViewControllerPtr(recording);
        room = new blackjack::storage::CBJRoom();
        room->GetMinBet() = 1000;
        controller->GetGameInfo()->SetRoom(room);
        // The seat of the player with id 77 counts as the user's own.
        controller->GetGameInfo()->SetCurrentPlayerId(77);
        view = new CBJInGameView();
        ASSERT_TRUE(view->Init(controller, room));
        view->autorelease();
        controller->SetInGameView(view);
    }
    void TearDown() override
    {
        controller->Shutdown();
        controller = CBJInGameViewControllerPtr();
        ScreenTest::TearDown();
    }
    void Show()
    {
        // The scene takes its reference before the frame empties the release pool, which holds the
        // one from SetUp.
        Running()->addChild(view);
        Frames(1);
    }
    static CBJInGameView::PlayerPtr Player(long long id, int seat, const std::string& name = "Player")
    {
        CBJInGameView::PlayerPtr player(new blackjack::storage::CBJPlayer());
        player->SetPlayerId(id);
        player->SetPosition(seat);
        player->SetName(name);
        player->SetChip(2500);
        return player;
    }
    // The index is not checked; the layout gives seats 0 to 4.
    CBJPlayerLayer* seat(int i) { return view->GetPlayerLayerList()[i]; }
    // Falls back to a text when there is no sprite or no texture, so a missing picture shows up as
    // a failed comparison instead of a crash.
    static std::string TextureOf(engine::Sprite* sprite)
    {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "<none>";
    }

    SeatsController* recording = nullptr;
    CBJInGameViewControllerPtr controller;
    Poco::AutoPtr<blackjack::storage::CBJRoom> room;
    CBJInGameView* view = nullptr;
};

TEST_F(SeatLayersTest, TheLayoutGivesFiveSeatsWithAllTheirPartsAndTheTablePlate)
{
    ASSERT_EQ(view->GetPlayerLayerList().size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        CBJPlayerLayer* layer = seat(i);
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->GetBackground(), nullptr);
        EXPECT_NE(layer->GetOwnSeatBackground(), nullptr);
        EXPECT_NE(layer->GetProfilePic(), nullptr);
        EXPECT_NE(layer->GetInviteButton(), nullptr);
        EXPECT_NE(layer->GetBalanceLabel(), nullptr);
        EXPECT_NE(layer->GetNameLabel(), nullptr);
        EXPECT_NE(layer->GetProfileHitZone(), nullptr);
        EXPECT_EQ(layer->GetTimer(), nullptr) << "made on the first entry";
    }
    ASSERT_NE(view->GetTableLayer(), nullptr);
    EXPECT_NE(view->GetTableLayer()->GetTableBg(), nullptr);
    EXPECT_NE(view->GetTableLayer()->GetMinBetBg(), nullptr);
    EXPECT_NE(view->GetTableLayer()->GetMinBetLabel(), nullptr);
    // The timers were null until now; entering the scene has to create one for each seat.
    Show();
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(seat(i)->GetTimer(), nullptr);
}

TEST_F(SeatLayersTest, NamesOverSevenCodePointsKeepThreeAtEachEnd)
{
    struct Case
    {
        std::string name;
        std::string shown;
    };
    const std::string kana = "\xe3\x81\x82"; // one code point, three bytes
    std::string eightKana;
    for (int i = 0; i < 8; ++i)
        eightKana += kana;
    // The limit counts code points, not bytes: seven letters stay whole, eight become three, dots
    // and three. The literal is split before the final "a" because a hex escape takes in every hex
    // digit that follows, and "a" is one.
    const Case cases[] = {
        {"ABCDEFGH", "ABC...FGH"},
        {"ABCDEFG", "ABCDEFG"},
        {"", ""},
        {eightKana, kana + kana + kana + "..." + kana + kana + kana},
        {"Jos\xc3\xa9 Mar\xc3\xad" "a", "Jos...r\xc3\xad" "a"},
        {"bad \xff\xfe name!", "bad \xff\xfe name!"}, // not UTF-8: shown whole
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CBJPlayerLayer::FormatName(c.name), c.shown);
    }
    // Six kana of three bytes each plus three dots make 21 bytes, so no character was cut in the
    // middle.
    EXPECT_EQ(CBJPlayerLayer::FormatName(eightKana).size(), 21u);
}

TEST_F(SeatLayersTest, ASeatedPlayerShowsHisNameAndChipsAndOnlyTheUsersSeatIsMarked)
{
    Show();
    seat(3)->GetProfilePic()->SetMaskImagePath(""); // so the picture it is given can be read back
    view->RefreshPlayerInfo(Player(77, 1, "Alexandria"));
    view->RefreshPlayerInfo(Player(12, 3, "Bob"));
    EXPECT_EQ(seat(1)->GetNameLabel()->getString(), "Ale...ria");
    // The expected text comes from the same formatter, so this checks which balance and format the
    // seat uses, not how the number is written.
    EXPECT_EQ(seat(1)->GetBalanceLabel()->getString(), CBJBaseLayer::FormatBalance(2500, 3));
    EXPECT_FALSE(seat(1)->GetInviteButton()->isVisible());
    EXPECT_TRUE(seat(1)->GetOwnSeatBackground()->isVisible());
    EXPECT_FALSE(seat(3)->GetOwnSeatBackground()->isVisible());
    EXPECT_EQ(TextureOf(seat(3)->GetProfilePic()), CBJPlayerLayer::DefaultPicture()) << "no picture id";
    EXPECT_TRUE(seat(0)->GetInviteButton()->isVisible());
    // Valid positions are 0 to 4. Neither this call nor the one with a null player may touch a
    // seat; they only have to return.
    view->RefreshPlayerInfo(Player(5, 7)); // no such seat
    view->RefreshPlayerInfo(CBJInGameView::PlayerPtr());
}

TEST_F(SeatLayersTest, APlayerWhoLeftEmptiesTheSeatAndTakesHisGiftAlong)
{
    Show();
    seat(2)->GetProfilePic()->SetMaskImagePath("");
    // The gift for seat 2 becomes a child of the view, tagged with the base plus the seat number,
    // and that tag is how it is looked up below.
    view->SendGift(0, {2}, 101, 3, 0);
    CBJInGameView::PlayerPtr player = Player(12, 2, "Bob");
    view->RefreshPlayerInfo(player);
    view->RefreshPlayerInfo(player);
    EXPECT_NE(view->getChildByTag(CBJInGameView::kGiftTagBase + 2), nullptr) << "a seated refresh keeps it";
    // Changes the same player object the seat already holds; the seat takes notice at the next
    // refresh.
    player->SetAsLeft();
    view->RefreshPlayerInfo(player);
    EXPECT_EQ(view->getChildByTag(CBJInGameView::kGiftTagBase + 2), nullptr);
    EXPECT_EQ(seat(2)->GetNameLabel()->getString(), "");
    EXPECT_EQ(seat(2)->GetBalanceLabel()->getString(), "");
    EXPECT_TRUE(seat(2)->GetInviteButton()->isVisible());
    EXPECT_TRUE(seat(2)->GetPlayer().isNull());
    EXPECT_EQ(TextureOf(seat(2)->GetProfilePic()), CBJPlayerLayer::DefaultPicture());
}

TEST_F(SeatLayersTest, ExactlyTheActiveSeatIsHighlighted)
{
    Show();
    view->SetPlayerActive(3);
    // Checks the flag and the picture for all the seats, so a highlight left on a second seat
    // would fail as well.
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(seat(i)->GetActive(), i == 3);
        EXPECT_EQ(TextureOf(seat(i)->GetBackground()),
                  i == 3 ? CBJPlayerLayer::kActiveBackground : CBJPlayerLayer::kInactiveBackground);
    }
    view->SetPlayerActive(-1);
    EXPECT_TRUE(seat(3)->GetActive()) << "no seat: nothing changes";
    view->SetPlayerInActive(3);
    EXPECT_FALSE(seat(3)->GetActive());
}

TEST_F(SeatLayersTest, TheTurnTimerRunsDownOnceAndItsEndIsThePlayersTimeOut)
{
    Show();
    view->RefreshPlayerInfo(Player(12, 1));
    view->RefreshPlayerInfo(Player(13, 4));
    // Can only be fetched after Show, since the ring does not exist before the first entry.
    engine::ProgressTimer* ring = seat(1)->GetTimer();
    view->StartTimer(1, 10);
    Advance(5);
    EXPECT_NEAR(ring->getPercentage(), 50, 2);
    view->StartTimer(1, 10); // a new turn: the earlier run must not end it early
    // The first run would have ended five seconds after the restart. At six seconds nothing may be
    // reported, and the new run has about 40 percent left, hence the bound of 30.
    Advance(6);
    EXPECT_TRUE(recording->timeouts.empty());
    EXPECT_GT(ring->getPercentage(), 30);
    // Together with the six seconds above this makes 10.5, just past the end of the ten-second
    // run.
    Advance(4.5);
    EXPECT_EQ(recording->timeouts, std::vector<long long>{12});
    EXPECT_NEAR(ring->getPercentage(), 0, 1e-3);

    view->StartTimer(4, 10);
    Advance(2);
    view->StopTimer(4);
    Frames(2);
    EXPECT_NEAR(seat(4)->GetTimer()->getPercentage(), 0, 1e-3) << "empty from the next frame";
    // Longer than the eight seconds that were left, so a run that had survived the stop would have
    // reported player 13 by now.
    Advance(10);
    EXPECT_EQ(recording->timeouts, std::vector<long long>{12}) << "a stopped ring reports nothing";

    view->RefreshPlayerInfo(CBJInGameView::PlayerPtr(new blackjack::storage::CBJPlayer())); // position 0 empty
    // A null player has no position by which the view could find a seat, so the layer is emptied
    // directly.
    seat(0)->RefreshPlayerInfo(CBJInGameView::PlayerPtr());
    view->StartTimer(0, 1);
    Advance(2);
    // The one entry is still that of player 12 from the first part.
    EXPECT_EQ(recording->timeouts.size(), 1u) << "an empty seat's timer reports nothing";
}

TEST_F(SeatLayersTest, GoingToTheBackgroundEmptiesTheRingsOnALaterTick)
{
    Show();
    view->RefreshPlayerInfo(Player(12, 1));
    view->StartTimer(1, 20);
    Advance(2);
    seat(1)->OnAppDidEnterBackground();
    // Two of twenty seconds have passed, so about 90 percent is left, and the callback itself must
    // not have changed that.
    EXPECT_GT(seat(1)->GetTimer()->getPercentage(), 50) << "not inside the callback";
    Pump([&] { return seat(1)->GetTimer()->getPercentage() < 1e-3; });
    // More than the remaining eighteen seconds: the run was dropped, not just hidden, so no
    // time-out follows.
    Advance(20);
    EXPECT_TRUE(recording->timeouts.empty());
}

TEST_F(SeatLayersTest, TappingAPictureOpensThatPlayersProfileButNotAnEmptySeats)
{
    Show();
    view->RefreshPlayerInfo(Player(12, 1));
    view->RefreshPlayerInfo(Player(0, 2));
    Frames(1);
    // Seat 1 holds player 12, seat 2 a player with id 0 and seat 3 nobody. All three zones accept
    // the tap, but only the first opens a profile, so id 0 is treated like an empty seat.
    for (int i : {1, 2, 3})
        EXPECT_TRUE(Tap(seat(i)->GetProfileHitZone())) << i;
    EXPECT_EQ(recording->profiles, std::vector<long long>{12});
}

TEST_F(SeatLayersTest, TheInviteButtonOpensTheInvitePopupAtOnce)
{
    SignIn();
    Show();
    Frames(1);
    // Triggers the item directly rather than through a touch, so this does not test whether the
    // button can be hit.
    seat(0)->GetInviteButton()->activate();
    Frames(1);
    bool found = false;
    // Looks only at direct children of the running scene, which is where the popup has to be
    // placed.
    for (engine::Node* child : Running()->getChildren())
        found = found || dynamic_cast<QVTemplate::ui::CInviteFriendToJoinGamePopupAbstract*>(child) != nullptr;
    EXPECT_TRUE(found);
    EXPECT_TRUE(seat(0)->GetInviteButton()->isVisible()) << "the seat stays empty";
}

TEST_F(SeatLayersTest, ThePlateShowsTheFeltOfTheStyleAndThePlainMinimumBet)
{
    // Has to be set before Show, because the plate takes its style and minimum bet when it first
    // enters the scene.
    Poco::SharedPtr<blackjack::storage::CBJTable> table(new blackjack::storage::CBJTable());
    table->SetTableStyle(static_cast<blackjack::storage::EBJTableStyle>(151003));
    controller->GetGameInfo()->SetTable(table);
    Show();
    CBJTableLayer* plate = view->GetTableLayer();
    EXPECT_EQ(plate->GetMinBetLabel()->getString(), "Min Bet 1000 Chips");
    EXPECT_EQ(TextureOf(plate->GetTableBg()), "media/BJInGame/4_in_game/table/151003.jpg");
    // The backing follows the text with 20 units to spare while its height stays at 37. Anchored
    // at the middle of its right edge, it grows to the left when the text gets longer.
    EXPECT_FLOAT_EQ(plate->GetMinBetBg()->getContentSize().width, plate->GetMinBetLabel()->getContentSize().width + 20);
    EXPECT_FLOAT_EQ(plate->GetMinBetBg()->getContentSize().height, 37);
    EXPECT_TRUE(plate->GetMinBetBg()->getAnchorPoint().nearly(engine::Point(1, 0.5f)));

    // GetMinBet hands out a reference, so this changes the room in place without telling the
    // plate. The new amount appears only once ClearTableInfo makes the plate read the room again.
    room->GetMinBet() = 25000;
    view->removeFromParentAndCleanup(false);
    Running()->addChild(view);
    Frames(1);
    EXPECT_EQ(plate->GetMinBetLabel()->getString(), "Min Bet 1000 Chips") << "a second entry changes nothing";
    view->ClearTableInfo();
    EXPECT_EQ(plate->GetMinBetLabel()->getString(), "Min Bet 25000 Chips");
}

TEST_F(SeatLayersTest, APlateWithoutATableKeepsItsLayoutPicture)
{
    CBJInGameView* bare = new CBJInGameView();
    // Without a controller the plate cannot reach any game info, so it shows 0 although the room
    // passed here has a minimum of 1000.
    ASSERT_TRUE(bare->Init(CBJInGameViewControllerPtr(), room));
    bare->autorelease();
    Running()->addChild(bare);
    Frames(1);
    EXPECT_EQ(bare->GetTableLayer()->GetMinBetLabel()->getString(), "Min Bet 0 Chips");
    EXPECT_EQ(TextureOf(bare->GetTableLayer()->GetTableBg()), "media/BJInGame/4_in_game/table/151000.jpg");
}

TEST_F(SeatLayersTest, AMaskedPictureIsCutByTheMasksAlphaAndAPlainOneIsLeftAlone)
{
    engine::Texture2D* wide = engine::TextureCache::getInstance()->addImage("media/BJInGame/4_in_game/num1_bg.png");
    ASSERT_NE(wide, nullptr);
    // The scaling check below relies on a picture that is wider than it is high.
    ASSERT_GT(wide->getContentSize().width, wide->getContentSize().height);
    CBJProfilePicSprite* plain = CBJProfilePicSprite::create();
    plain->setTexture(wide);
    EXPECT_EQ(plain->getTexture(), wide);
    EXPECT_FALSE(plain->isFlipY());

    CBJProfilePicSprite* masked = CBJProfilePicSprite::create();
    masked->SetMaskImagePath("media/BJInGame/4_in_game/pic_mask.png");
    masked->setTexture(wide);
    ASSERT_NE(masked->getTexture(), nullptr);
    EXPECT_NE(masked->getTexture(), wide);
    // A render texture holds its image upside down, so the sprite has to be flipped to show it
    // upright.
    EXPECT_TRUE(masked->isFlipY());
    EXPECT_FLOAT_EQ(masked->getTexture()->getContentSize().width, 70);

    // Calls the masking step on its own to see the state it leaves on both sprites. With the
    // height scaled to 70, the width becomes 70 times width over height, which is more than 70 for
    // a wide picture, so no part of the mask stays uncovered.
    engine::Sprite* picture = engine::Sprite::createWithTexture(wide);
    engine::Sprite* mask = engine::Sprite::create("media/BJInGame/4_in_game/pic_mask.png");
    engine::Texture2D* cut = CBJProfilePicSprite::CreateMaskedSprite(picture, mask);
    ASSERT_NE(cut, nullptr);
    // A wide picture is scaled by its height so that it covers the mask.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 70.0f / wide->getContentSize().height);
    // The two blend settings only work with the mask drawn first: it overwrites the target, alpha
    // included, and the picture is then multiplied by the alpha already there. Where the mask is
    // clear, nothing of the picture remains.
    EXPECT_EQ(mask->getBlendFunc().src, engine::kBlendOne);
    EXPECT_EQ(mask->getBlendFunc().dst, engine::kBlendZero);
    EXPECT_EQ(picture->getBlendFunc().src, engine::kBlendDstAlpha);
    EXPECT_EQ(picture->getBlendFunc().dst, engine::kBlendZero);
    EXPECT_TRUE(mask->getTexture()->isAliased());
    // The texture comes back with a reference that belongs to the caller, so it is given up here.
    cut->release();
}

TEST_F(SeatLayersTest, TheLayoutsMaskPropertyReachesTheSprite)
{
    // The test sets no path itself, so the value must have come in with the layout.
    CBJProfilePicSprite* pic = seat(0)->GetProfilePic();
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->GetMaskImagePath(), "media/BJInGame/4_in_game/pic_mask.png");
}

} // namespace
